// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Match.h"

#include "core/Field.h"

namespace zel {

// Runs a match as a phase machine: StartMatch deals and waits at tpHandover, the draw steps lead
// to tpRipping, and each rip goes from BeginRip to CompleteRip until the turn passes or the match
// ends. Phase steps such as BeginDraw ignore a call made in another phase, while CompleteRip
// relies on BeginRip having checked the cell. The observer is called in the middle of a step, so
// the order of the reports is part of the behaviour.
void TMatch::SetPlayerNames(const std::string& text1, const std::string& text2) {
    S.PlayerName[sdRoaches] = text1.empty() ? DefaultPlayerName1 : text1;
    S.PlayerName[sdFlies] = text2.empty() ? DefaultPlayerName2 : text2;
}

void TMatch::StartMatch(IRandomSource& deal) {
    // Counted before anything else, so snapshots of the former match are refused as rrOtherMatch.
    ++Deals;
    RipsMade = 0;
    DealField(S.Grid, deal);
    if (Observer) Observer->OnFieldChanged();
    S.Energy.fill(StartEnergy);
    EnergyChanged();
    S.RipsLeft = 1;
    RipsLeftChanged();
    S.CurrentSide = sdRoaches;
    S.Phase = tpHandover;
    if (Observer) Observer->OnMatchStarted();
}

void TMatch::AcknowledgeHandover() {
    if (S.Phase == tpHandover) S.Phase = tpAwaitDraw;
    RipsMade = 0;
}

void TMatch::BeginDraw() {
    if (S.Phase == tpAwaitDraw) S.Phase = tpDrawing;
}

void TMatch::DrawTick() {
    S.RipsLeft = DrawRipCount();
    RipsLeftChanged();
}

void TMatch::EndDraw() {
    // tpAwaitDraw counts too, so a draw can end without BeginDraw; RipsLeft then keeps the value
    // it had.
    if (S.Phase == tpDrawing || S.Phase == tpAwaitDraw) S.Phase = tpRipping;
}

void TMatch::EndDrawAt(int count) {
    if (S.Phase != tpDrawing && S.Phase != tpAwaitDraw) return;
    S.RipsLeft = count < 1 ? 1 : (count > MaxRipsPerTurn ? MaxRipsPerTurn : count);
    RipsLeftChanged();
    EndDraw();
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
        // Energy may fall below zero here, as 4 less an insect gives -6; the end test clamps it.
        S.Energy[S.CurrentSide] -= TileCost;
        EnergyChanged();
    } else if (kind == tkFly || kind == tkRoach) {
        // An insect costs its owner, whoever tore it.
        const TSide owner = OwnerOf(kind);
        S.Energy[owner] -= InsectCost;
        EnergyChanged();
        if (Observer) Observer->OnInsectKilled(owner == S.CurrentSide);
    }
}

void TMatch::SettleField() {
    DropTiles(S.Grid);
    CloseEmptyColumns(S.Grid);
    if (Observer) Observer->OnFieldChanged();
}

void TMatch::CompleteRip(int col, int row) {
    // Has to come before the clicked cell is emptied, because the targets follow from its kind.
    const TTargetList targets = RipTargets(S.Grid, col, row);
    S.Grid[CellIndex(col, row)] = tkEmpty;
    // Plain kinds all cost the same, so tkAll stands in for whatever was clicked.
    ChargeCell(tkAll);
    for (const TCell& t : targets) {
        TTileKind& cell = S.Grid[CellIndex(t.Col, t.Row)];
        // An empty target charges nothing. With roaches to move, a tkAll beside two plain tiles, a
        // fly and a hole costs roaches 3 and flies 10.
        ChargeCell(cell);
        cell = tkEmpty;
    }
    SettleField();
    // Needs the settled field and must precede the end test, since it may set energies to zero.
    CheckFieldExhausted(S.Grid, S.Energy[sdRoaches], S.Energy[sdFlies]);
    if (S.RipsLeft > 0) --S.RipsLeft;
    ++RipsMade;
    RipsLeftChanged();
    EnergyChanged();
    // Tested before the rips left, so a decided match ends at once even with rips remaining.
    if (IsMatchOver(S.Energy[sdRoaches], S.Energy[sdFlies])) {
        S.Phase = tpMatchOver;
        const TMatchOutcome outcome = DecideOutcome(S.Energy[sdRoaches], S.Energy[sdFlies]);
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
    RipsMade = 0;
    S.RipsLeft = 1;
    RipsLeftChanged();
    S.CurrentSide = Opponent(S.CurrentSide);
    S.Phase = tpHandover;
    if (Observer) Observer->OnTurnPassed(S.CurrentSide);
}

TRestoreRefusal TMatch::RestoreRefusal(const TMatchSnapshot& snapshot) const {
    if (Deals == 0) return rrNoMatch;
    if (snapshot.Match != Deals) return rrOtherMatch;
    if (snapshot.State.Phase != tpHandover && snapshot.State.Phase != tpAwaitDraw)
        return rrNotTurnStart;
    switch (S.Phase) {
    case tpNamesEntry:
        return rrNamesEntry;
    case tpMatchOver:
        return rrMatchOver;
    case tpDrawing:
    case tpRipRunning:
        return rrMidAction;
    case tpRipping:
        // A turn whose rips are drawn but unused can still go back.
        return RipsMade > 0 ? rrRipsMade : rrNone;
    case tpHandover:
    case tpAwaitDraw:
        return rrNone;
    }
    return rrMidAction;
}

bool TMatch::Restore(const TMatchSnapshot& snapshot) {
    if (RestoreRefusal(snapshot) != rrNone) return false;
    // Takes back the player names as well, since they are part of the state.
    S = snapshot.State;
    RipsMade = 0;
    if (Observer) Observer->OnFieldChanged();
    EnergyChanged();
    RipsLeftChanged();
    return true;
}

} // namespace zel
