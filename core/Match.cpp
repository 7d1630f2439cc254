#include "core/Match.h"

#include "core/Field.h"

namespace zel {

void TMatch::SetPlayerNames(const std::string& text1, const std::string& text2) {
    S.PlayerName1 = DefaultPlayerName1;
    S.PlayerName2 = DefaultPlayerName2;
    if (!text1.empty()) S.PlayerName1 = text1;
    if (!text2.empty()) S.PlayerName2 = text2;
}

void TMatch::StartMatch() {
    DealField(S.Grid, Rng);
    if (Observer) Observer->OnFieldChanged();
    S.Energy1 = StartEnergy;
    S.Energy2 = StartEnergy;
    EnergyChanged();
    S.RipsLeft = 1;
    RipsLeftChanged();
    S.CurrentSide = 0;
    S.Phase = tpHandover;
    if (Observer) Observer->OnMatchStarted();
}

void TMatch::AcknowledgeHandover() {
    if (S.Phase == tpHandover) S.Phase = tpAwaitDraw;
}

void TMatch::BeginDraw() {
    if (S.Phase == tpAwaitDraw) S.Phase = tpDrawing;
}

void TMatch::DrawTick() {
    S.RipsLeft = DrawRipCount();
    RipsLeftChanged();
}

void TMatch::EndDraw() {
    if (S.Phase == tpDrawing || S.Phase == tpAwaitDraw) S.Phase = tpRipping;
}

bool TMatch::CanStartRip(int col, int row) const {
    if (S.Phase != tpRipping || S.RipsLeft <= 0) return false;
    if (col < 0 || col >= FieldCols || row < 0 || row >= FieldRows) return false;
    return IsPlain(S.Grid[CellIndex(col, row)]);
}

bool TMatch::BeginRip(int col, int row) {
    if (!CanStartRip(col, row)) return false;
    S.Phase = tpRipRunning;
    return true;
}

void TMatch::AbandonRip() {
    if (S.Phase == tpRipRunning) S.Phase = tpRipping;
}

void TMatch::ChargeCell(TTileKind kind) {
    if (IsPlain(kind)) {
        (S.CurrentSide == 0 ? S.Energy1 : S.Energy2) -= TileCost;
        EnergyChanged();
    } else if (kind == tkFly) {
        S.Energy2 -= InsectCost;
        EnergyChanged();
        if (Observer) Observer->OnInsectKilled(S.CurrentSide == 1);
    } else if (kind == tkRoach) {
        S.Energy1 -= InsectCost;
        EnergyChanged();
        if (Observer) Observer->OnInsectKilled(S.CurrentSide == 0);
    }
}

void TMatch::SettleField() {
    DropTiles(S.Grid);
    CloseEmptyColumns(S.Grid);
    if (Observer) Observer->OnFieldChanged();
}

void TMatch::CompleteRip(int col, int row) {
    const TTargetList targets = RipTargets(S.Grid, col, row);
    S.Grid[CellIndex(col, row)] = tkEmpty;
    ChargeCell(tkAll);
    for (const TCell& t : targets) {
        TTileKind& cell = S.Grid[CellIndex(t.Col, t.Row)];
        ChargeCell(cell);
        cell = tkEmpty;
    }
    SettleField();
    CheckFieldExhausted(S.Grid, S.Energy1, S.Energy2);
    if (S.RipsLeft > 0) --S.RipsLeft;
    RipsLeftChanged();
    EnergyChanged();
    if (IsMatchOver(S.Energy1, S.Energy2)) {
        S.Phase = tpMatchOver;
        const TMatchOutcome outcome = DecideOutcome(S.Energy1, S.Energy2);
        if (Observer) Observer->OnMatchOver(outcome);
        return;
    }
    if (S.RipsLeft > 0) {
        S.Phase = tpRipping;
        return;
    }
    PassTurn();
}

void TMatch::PassTurn() {
    S.RipsLeft = 1;
    RipsLeftChanged();
    S.CurrentSide = 1 - S.CurrentSide;
    S.Phase = tpHandover;
    if (Observer) Observer->OnTurnPassed(S.CurrentSide);
}

} // namespace zel
