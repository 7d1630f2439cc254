// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MatchFlow.h"

#include <QApplication>

#include "core/Match.h"
#include "core/Rip.h"
#include "net/Texts.h"
#include "sound/SoundEvents.h"
#include "windows/AnnoUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

TMatchFlow::TMatchFlow(zel::TMatch& match, zel::snd::TSoundEvents& sounds, QObject* parent)
    : QObject(parent), Game(match), SoundEvents(sounds) {
    namestimer = new QTimer(this);
    namestimer->setObjectName(QStringLiteral("namestimer"));
    namestimer->setInterval(5);
    connect(namestimer, &QTimer::timeout, this, &TMatchFlow::namestimerTimer);

    Seating = new TSeating(*this, this);
    Game.SetObserver(this);
}

TMatchFlow::~TMatchFlow() {
    Helpers.Clear(); // they go first
    Game.SetObserver(nullptr);
}

// The windows

void TMatchFlow::HoldNames(bool held) {
    if (!held) {
        if (!NamesHeld) return;
        NamesHeld = false;
        namestimer->start();
        return;
    }
    NamesHeld = true;
    namestimer->stop();
    auto* names = List.Find<TNamesForm>();
    if (names && names->isVisible()) names->hide();
    List.EnableWindowsBehind(false);
}

// The names window

void TMatchFlow::namestimerTimer() {
    auto* main = List.Find<TMainForm>();
    // On a 640-pixel screen the names window waits for the small layout.
    if (ScreenRect().width() == SmallScreenWidth && main && !main->SmallLayoutOn()) return;
    namestimer->stop();
    List.EnableWindowsBehind(false);
    Game.EnterNamesEntry();
    if (ComputersNext) {
        const auto [name1, name2] = *ComputersNext;
        ComputersNext.reset();
        ComputersOn = true;
        Helpers.Tell([](IAssistant& assistant) { assistant.ComputersMatch(true); });
        PlayClicked(name1, name2);
        return;
    }
    if (auto* names = List.Find<TNamesForm>()) {
        TOpponentChoice choice;
        // In a network match the names window keeps this for the match's end.
        choice.Computer = main && main->ComputerWanted();
        choice.Strength = main ? main->ComputerStrength() : choice.Strength;
        choice.PersonSide = Seating->PersonSide();
        names->ShowOpponent(choice);
        names->ShowRemoteName(RemoteSide, RemoteName);
        names->show();
    }
}

void TMatchFlow::PlayClicked(const QString& name1, const QString& name2) {
    // The names are in: an opener still on its way has nothing left to open.
    namestimer->stop();
    Game.SetPlayerNames(name1.toStdString(), name2.toStdString());
    const QString typed1 = QString::fromStdString(Game.State().PlayerName[sdRoaches]);
    const QString typed2 = QString::fromStdString(Game.State().PlayerName[sdFlies]);
    auto* anno = List.Find<TfmAnno>();
    if (anno) anno->PreparePlName(typed1, sdRoaches, RemoteSide == sdRoaches);
    auto* names = List.Find<TNamesForm>();
    if (names && names->isVisible()) names->close();
    if (auto* main = List.Find<TMainForm>()) {
        main->ShowPlayerNames(typed1, typed2);
        main->ClickStartGame();
    }
    if (anno) anno->show();
    Seating->Tell(sdRoaches, [](ISeat& seat) { seat.HandoverShown(); });
}

void TMatchFlow::DealMatch() {
    if (Deal)
        Game.StartMatch(*Deal);
    else
        Game.StartMatch();
}

void TMatchFlow::StartMatchWithNames(const QString& name1, const QString& name2) {
    if (namestimer->isActive()) namestimer->stop();
    Game.EnterNamesEntry();
    List.EnableWindowsBehind(false);
    PlayClicked(name1, name2);
}

void TMatchFlow::SetRemotePlayer(std::optional<TSide> side, const QString& name) {
    RemoteSide = side;
    RemoteName = name;
    if (auto* names = List.Find<TNamesForm>()) names->ShowRemoteName(side, name);
}

void TMatchFlow::ShowOwnName(TSide side, const QString& name) {
    if (auto* names = List.Find<TNamesForm>()) names->ShowOwnName(side, name);
}

void TMatchFlow::ShowNamesWaiting(bool waiting) {
    if (auto* names = List.Find<TNamesForm>()) names->ShowWaiting(waiting);
}

void TMatchFlow::BackToNames() {
    Seating->Clear();
    HideMark();
    auto* main = List.Find<TMainForm>();
    if (main) main->CancelRip();
    Game.EnterNamesEntry();
    if (auto* side = List.Find<TXForm>()) side->StopDraw();
    if (main) main->ShowPusk();
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             List.Find<TfmAnno>(), List.Find<TfmWinner>(), List.Find<TfmRestart>()})
        if (dialog && dialog->isVisible()) dialog->hide();
    if (main) main->ClearField();
    namestimer->start();
}

void TMatchFlow::ShowStatus(const QString& text) {
    if (auto* main = List.Find<TMainForm>()) main->ShowMessage(text);
}

// The computers' match

void TMatchFlow::PlayComputersNext(const QString& name1, const QString& name2) {
    ComputersNext = std::make_pair(name1, name2);
    if (namestimer->isActive()) return;
    Game.EnterNamesEntry();
    namestimer->start();
}

void TMatchFlow::LeaveComputersMatch() {
    if (!ComputersOn) return;
    ComputersOn = false;
    Helpers.Tell([](IAssistant& assistant) { assistant.ComputersMatch(false); });
    Seating->StopComputers();
    HideMark();
    // What the computers' match left open goes with it; the names window comes next.
    Game.EnterNamesEntry();
    auto* main = List.Find<TMainForm>();
    if (auto* side = List.Find<TXForm>()) side->StopDraw();
    if (main) main->ShowPusk();
    auto* anno = List.Find<TfmAnno>();
    if (anno && anno->isVisible()) anno->hide();
    namestimer->start();
}

// The turn

void TMatchFlow::AcknowledgeHandover() {
    auto* anno = List.Find<TfmAnno>();
    if (anno && anno->isVisible()) anno->Button1Click();
}

void TMatchFlow::HandoverClosed() {
    List.EnableWindowsBehind(true);
    auto* main = List.Find<TMainForm>();
    if (main) main->AwaitDraw();
    Game.AcknowledgeHandover();
    const TSide side = Game.State().CurrentSide;
    Seating->TellOpponent(side, {TSeatAction::saHandoverAcknowledged});
    // The person's hand stays off the button in a seat's turn that is not the person's.
    auto* panel = List.Find<TXForm>();
    if (!Seating->Seat(side).TakesLocalInput() && panel) panel->HoldButton();
    if (Seating->ComputerAgainstPerson() == side) {
        ComputerTurn.Begin(Game.State());
        if (main) {
            main->KeepPersonsView();
            main->ShowComputerPlaying();
        }
    }
    Helpers.Tell([side](IAssistant& assistant) { assistant.TurnBegun(side); });
    // The other machine's turn is told as the computer's is: whose it is, not what to press.
    if (RemoteSide == side && main) main->ShowOpponentPlaying(zel::net::text::TheirTurn());
    Helpers.StepTaken();
    Seating->Tell(side, [](ISeat& seat) { seat.DrawAwaited(); });
}

void TMatchFlow::PressDraw() {
    auto* panel = List.Find<TXForm>();
    if (!panel) return;
    const TSide side = Game.State().CurrentSide;
    const bool local = Seating->Seat(side).TakesLocalInput();
    if (!panel->DrawRunning()) {
        panel->ShowDrawRunning();
        auto* main = List.Find<TMainForm>();
        if (main && !ComputerTurn.Running() && RemoteSide != side) main->ShowDrawPrompt();
        Game.BeginDraw();
        panel->StartDrawTicks();
        if (!local) panel->HoldButton();
        Seating->TellOpponent(side, {TSeatAction::saDrawStarted});
        Helpers.StepTaken();
        Seating->Tell(side, [](ISeat& seat) { seat.DrawRunning(); });
        return;
    }
    panel->ShowDrawStopped();
    Game.EndDraw();
    DrawStopped(local);
}

void TMatchFlow::StopDrawAt(int count) {
    auto* panel = List.Find<TXForm>();
    if (!panel || !panel->DrawRunning()) return;
    panel->ShowDrawStopped();
    Game.EndDrawAt(count);
    DrawStopped(Seating->Seat(Game.State().CurrentSide).TakesLocalInput());
}

void TMatchFlow::DrawStopped(bool local) {
    const TSide side = Game.State().CurrentSide;
    if (auto* main = List.Find<TMainForm>()) main->OpenField(local);
    Seating->TellOpponent(side, {TSeatAction::saDrawStopped, Game.State().RipsLeft});
    Helpers.StepTaken();
    Seating->Tell(side, [left = Game.State().RipsLeft](ISeat& seat) { seat.RipsLeft(left); });
}

void TMatchFlow::Rip(int col, int row) {
    if (auto* main = List.Find<TMainForm>()) main->PressCell(col, row);
}

void TMatchFlow::RipStarted(int col, int row) {
    Seating->TellOpponent(Game.State().CurrentSide, {TSeatAction::saRip, 0, col, row});
}

void TMatchFlow::RipFinished(int col, int row) {
    ComputerTurn.CountRip();
    Game.CompleteRip(col, row);
    Helpers.StepTaken();
    if (Game.State().Phase == tpRipping)
        Seating->Tell(Game.State().CurrentSide,
                      [left = Game.State().RipsLeft](ISeat& seat) { seat.RipsLeft(left); });
}

// Two dialogs are never in charge at once. A tile being torn ends in its own handover or
// winner window: a dialog asked for meanwhile opens once the rip is over, and only if the main
// window still takes input then. Once the names window is due, the menu asks for nothing.
void TMatchFlow::ShowWhenFree(std::function<void()> show) {
    if (namestimer->isActive()) return;
    auto* main = List.Find<TMainForm>();
    if (!main || !main->RipRunning()) {
        show();
        return;
    }
    QTimer::singleShot(main->RipInterval(), this, [this, show = std::move(show)] {
        auto* main = List.Find<TMainForm>();
        if (main && main->isEnabled()) ShowWhenFree(show);
    });
}

bool TMatchFlow::BackToTurn(const zel::TMatchSnapshot& turn) {
    HideMark();
    Seating->StopComputers();
    auto* panel = List.Find<TXForm>();
    if (panel) panel->StopDraw();
    if (!Game.Restore(turn)) return false;
    ComputerTurn.Forget();
    auto* main = List.Find<TMainForm>();
    if (main) main->ForgetPersonsView();
    if (panel) {
        if (main) main->ShowPusk();
        panel->ResetButton();
        panel->ShowSideSymbol();
        if (main && main->isVisible()) panel->Timer1Timer();
    }
    if (main) main->AwaitDraw();
    return true;
}

// A dialog the person opened (or the winner or names window) holds the computer until it
// closes; the main window being disabled means one is up, except while the handover shows.
bool TMatchFlow::HeldUp(bool needMain) const {
    if (QApplication::activeModalWidget()) return true; // the About window
    if (!List.VisibleDialogs(List.Find<TfmAnno>()).empty()) return true;
    if (namestimer->isActive()) return true; // a new match is on its way
    auto* main = List.Find<TMainForm>();
    return needMain && main && !main->isEnabled();
}

void TMatchFlow::MarkCell(int col, int row) {
    if (auto* main = List.Find<TMainForm>()) main->ShowMark(col, row);
}

void TMatchFlow::MarkRip(int col, int row) {
    MarkCell(col, row);
    auto* main = List.Find<TMainForm>();
    if (!main) return;
    const auto& grid = Game.State().Grid;
    std::vector<TCell> torn;
    for (const TCell& cell : zel::RipTargets(grid, col, row))
        if (grid[zel::CellIndex(cell.Col, cell.Row)] != zel::tkEmpty) torn.push_back(cell);
    main->ShowTargetMarks(torn);
    // Marked where the person's cursor stood, the cursor would read as a second mark.
    if (ComputerTurn.Running()) main->KeepPersonsView();
}

void TMatchFlow::EndComputerTurn() {
    const std::optional<TTurnTally> tally = ComputerTurn.End(Game.State());
    auto* main = List.Find<TMainForm>();
    if (!tally || !main) return;
    main->RestorePersonsView();
    main->ShowTurnSummary(TurnSummaryText(*tally));
}

void TMatchFlow::HideMark() {
    Helpers.Tell([](IAssistant& assistant) { assistant.MarksHidden(); });
    if (auto* main = List.Find<TMainForm>()) main->HideMark();
}

int TMatchFlow::DrawInterval() const {
    auto* panel = List.Find<TXForm>();
    return panel ? panel->DrawInterval() : 0;
}

// The match's notifications

void TMatchFlow::OnEnergyChanged(int energy1, int energy2) {
    if (auto* main = List.Find<TMainForm>()) main->SetGauges(energy1, energy2);
}

void TMatchFlow::OnInsectKilled(bool ownKill) {
    SoundEvents.InsectKilled(ownKill);
    auto* main = List.Find<TMainForm>();
    if (ownKill && main) main->ShowMessage(MsgOwnKill);
}

void TMatchFlow::OnFieldChanged() {
    if (auto* main = List.Find<TMainForm>()) main->DrawField();
}

void TMatchFlow::OnRipsLeftChanged(int ripsLeft) {
    if (auto* panel = List.Find<TXForm>()) panel->ShowRipsLeft(ripsLeft);
}

void TMatchFlow::OnMatchStarted() {
    auto* main = List.Find<TMainForm>();
    auto* panel = List.Find<TXForm>();
    // A rip or a draw of the previous match ends here: nothing of it reaches the new one.
    if (main) main->CancelRip();
    ComputerTurn.Forget();
    if (main) main->ForgetPersonsView();
    HideMark();
    std::array<bool, SideCount> computer{ComputersOn, ComputersOn};
    for (TSide side : {sdRoaches, sdFlies})
        // In a network match this machine's side is its person's.
        if (!RemoteSide && side != Seating->PersonSide() && main && main->ComputerWanted())
            computer[side] = true;
    Seating->Choose(computer, main ? main->ComputerStrength() : 2);
    if (panel) {
        panel->StopDraw();
        if (main) main->ShowPusk();
        panel->ResetButton();
        panel->ShowSideSymbol();
    }
    SoundEvents.MatchStarted();
    if (main) {
        main->SpeakGaugeNames(); // the names window has just named the players
        // The first turn is handed over too: on a 640-pixel screen the panel must stay on it.
        main->ShiftForHandover(Game.State().CurrentSide);
    }
    if (panel && main && main->isVisible()) panel->Timer1Timer();
    Helpers.StepTaken();
}

void TMatchFlow::OnTurnPassed(zel::TSide newSide) {
    auto* main = List.Find<TMainForm>();
    auto* panel = List.Find<TXForm>();
    HideMark();
    if (RemoteSide == Opponent(newSide) && main) main->ShowMessage({}); // his turn is over
    if (panel) panel->ResetButton();
    if (auto* anno = List.Find<TfmAnno>()) {
        const std::string& name = Game.State().PlayerName[newSide];
        anno->PreparePlName(QString::fromStdString(name), newSide, RemoteSide == newSide);
        anno->show();
    }
    if (panel) panel->ShowSideSymbol();
    Seating->Tell(newSide, [](ISeat& seat) { seat.HandoverShown(); });
    if (main) main->ShiftForHandover(newSide);
    // The panel changes sides with the turn.
    if (panel && main && main->isVisible()) panel->Timer1Timer();
    if (main) main->SpeakCursor(); // "Ваша" and "оппонента" change places
    Helpers.StepTaken();
    // Last, so that a screen reader's last word is the summary.
    EndComputerTurn();
}

void TMatchFlow::OnMatchOver(zel::TMatchOutcome outcome) {
    HideMark();
    if (ComputersOn) {
        ComputersOn = false;
        Helpers.Tell([](IAssistant& assistant) { assistant.ComputersMatch(false); });
    }
    Helpers.StepTaken();
    EndComputerTurn();
    auto* main = List.Find<TMainForm>();
    if (RemoteSide == Game.State().CurrentSide && main) main->ShowMessage({}); // his turn is over
    // Against the computer or the other machine, its win is this player's loss.
    if (auto* winner = List.Find<TfmWinner>())
        winner->ShowFor(outcome, RemoteSide ? RemoteSide : Seating->ComputerAgainstPerson());
}

} // namespace zel::win
