// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MatchFlow.h"

#include <QApplication>
#include <QKeyEvent>

#include "core/Computer.h"
#include "core/Match.h"
#include "core/Rip.h"
#include "net/Protocol.h"
#include "net/Texts.h"
#include "sound/SoundEvents.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/NetUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

TMatchFlow::TMatchFlow(zel::TMatch& match, QObject* parent) : QObject(parent), Game(match) {
    zel::snd::TSoundState state;
    state.SoundOn = [this] { return Main && Main->SoundOn(); };
    state.MusicOn = [this] { return Main && Main->MusicOn(); };
    state.WinnerVisible = [this] { return Winner && Winner->isVisible(); };
    SoundEvents = std::make_unique<zel::snd::TSoundEvents>(std::move(state));

    namestimer = new QTimer(this);
    namestimer->setObjectName(QStringLiteral("namestimer"));
    namestimer->setInterval(5);
    connect(namestimer, &QTimer::timeout, this, &TMatchFlow::namestimerTimer);

    HintTimer = new QTimer(this);
    HintTimer->setSingleShot(true);
    connect(HintTimer, &QTimer::timeout, this, &TMatchFlow::HideMark);
    Hint = new THintWeigher(this);
    connect(Hint, &THintWeigher::Weighed, this, &TMatchFlow::HintWeighed);

    for (TSide side : {sdRoaches, sdFlies})
        Computers[side] = std::make_unique<TComputerSeat>(*this, side, this);
    Game.SetObserver(this);
}

TMatchFlow::~TMatchFlow() {
    NetPlay.reset(); // leaves a network match before the windows go
    qApp->removeEventFilter(this);
    Game.SetObserver(nullptr);
}

// The windows

void TMatchFlow::Attach(TMainForm& window, TWindowKind kind) {
    Main = &window;
    window.UseSounds(SoundEvents.get());
    window.UseWindowList(&List);
    List.Add(&window, kind);
    auto& players = SoundEvents->Players();
    players.mpClick = window.mpClick();
    players.mpShot = window.mpShot();
    players.mpOops = window.mpOops();
    connect(&window, &QObject::destroyed, this, [this] {
        auto& gone = SoundEvents->Players();
        gone.mpClick = gone.mpShot = gone.mpOops = nullptr;
    });
    connect(&window, &TMainForm::StartGameClicked, this, [this] {
        if (Deal)
            Game.StartMatch(*Deal);
        else
            Game.StartMatch();
    });
    connect(&window, &TMainForm::NewGameAsked, this, [this] {
        if (DemoOn) {
            EndDemonstration();
            return;
        }
        ShowWhenFree([this] {
            if (Restart) Restart->show();
        });
    });
    connect(&window, &TMainForm::ExitAsked, this, &TMatchFlow::ExitAsked);
    connect(&window, &TMainForm::AboutAsked, this, [this] {
        if (About) About->ShowModal();
    });
    connect(&window, &TMainForm::DemoAsked, this, &TMatchFlow::StartDemonstration);
    connect(&window, &TMainForm::NetworkAsked, this,
            [this] { ShowWhenFree([this] { OpenNetwork(); }); });
    connect(&window, &TMainForm::HintAsked, this, &TMatchFlow::ShowHint);
    connect(&window, &TMainForm::UndoAsked, this, &TMatchFlow::Undo);
    connect(&window, &TMainForm::GameMenuOpened, this, &TMatchFlow::UpdateHint);
    connect(&window, &TMainForm::DrawKey, this, [this] {
        if (Side && Side->isEnabled()) Side->ClickPusk();
    });
    connect(&window, &TMainForm::RipStarted, this, [this](int col, int row) {
        TellOpponent({TSeatAction::saRip, 0, col, row});
    });
    connect(&window, &TMainForm::RipFinished, this, &TMatchFlow::RipFinished);
    connect(&window, &TMainForm::Moved, this, [this] {
        if (Side && Main && Main->isVisible()) Side->Timer1Timer();
    });
    connect(&window, &TMainForm::LayoutApplied, this, [this](TLayoutKind kind) {
        if (!Side || !Main) return;
        Side->SetPanelHeight(Main->OuterSize().height());
        if (!Gfx) return;
        switch (kind) {
        case lkSmall:
            Side->SetScale(Gfx->splimage640.copy());
            break;
        case lkLarge:
            Side->SetScale(Gfx->splImage800.copy());
            break;
        case lkWholeField:
            Side->SetScaleToGauge();
            break;
        }
    });
}

void TMatchFlow::Attach(TfmGfx& window, TWindowKind kind) {
    Gfx = &window;
    List.Add(&window, kind);
    SoundEvents->Players().mpMusic = window.mpMusic();
    connect(&window, &TfmGfx::MusicEnded, this, [this] { SoundEvents->MusicNotify(); });
    connect(&window, &QObject::destroyed, this,
            [this] { SoundEvents->Players().mpMusic = nullptr; });
}

void TMatchFlow::Attach(TNamesForm& window, TWindowKind kind) {
    Names = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    connect(&window, &TNamesForm::PlayClicked, this,
            [this](const QString& name1, const QString& name2) {
                if (PlayHandler)
                    PlayHandler(name1, name2);
                else
                    PlayClicked(name1, name2);
            });
    // The row and the menu's items choose the same: each follows the other.
    connect(&window, &TNamesForm::OpponentChanged, this, [this](const TOpponentChoice& choice) {
        PersonSideNow = choice.PersonSide;
        if (Main) Main->ShowComputerChoice(choice.Computer, choice.Strength);
    });
    connect(&window, &TNamesForm::ExitClicked, this, [this] {
        if (Exit) Exit->show();
    });
    // The menu is out of reach while the names window is in charge.
    connect(&window, &TNamesForm::NetworkClicked, this, [this] { OpenNetwork(); });
}

void TMatchFlow::Attach(TXForm& window, TWindowKind kind) {
    Side = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    List.SetWindowsBehind(Main, &window);
    if (Gfx) window.SetSymbols(Gfx->imBwRoach, Gfx->imBwFly);
    window.ShowSideSymbol();
    window.DockTo(Main);
    if (Main) window.SetPanelHeight(Main->OuterSize().height());
    if (Gfx) window.SetScale(Gfx->splImage800);
    if (Main) window.RandTimer->setInterval(Main->Tag);
    // Creating the side panel starts the names-window opener.
    namestimer->start();
    connect(&window, &TXForm::PuskClicked, this, &TMatchFlow::PressDraw);
    connect(&window, &TXForm::DrawTicked, this, [this] { Game.DrawTick(); });
    window.Open();
}

void TMatchFlow::Attach(TfmAnno& window, TWindowKind kind) {
    Anno = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    connect(&window, &TfmAnno::Shown, this, [this] {
        if (Main && Anno) Main->ShowHandoverName(Anno->PlName->text());
    });
    connect(&window, &TfmAnno::Closed, this, &TMatchFlow::HandoverClosed);
}

void TMatchFlow::Attach(TfmRestart& window, TWindowKind kind) {
    Restart = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    connect(&window, &TfmRestart::Confirmed, this, [this] {
        if (RestartHandler) RestartHandler();
        namestimer->start();
    });
}

void TMatchFlow::Attach(TfmExit& window, TWindowKind kind) {
    Exit = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    // The names window waits disabled behind the exit window even while it is hidden: the
    // opener may show it meanwhile.
    connect(&window, &TfmExit::Opening, this, [this] {
        if (Names) Names->setEnabled(false);
    });
    connect(&window, &TfmExit::Cancelled, this, [this] {
        // The winner window's "Выход" disabled it before opening this one.
        if (Winner) Winner->setEnabled(true);
    });
    connect(&window, &TfmExit::Closing, this, [this] {
        if (Names) Names->setEnabled(true);
    });
}

void TMatchFlow::Attach(TfmWinner& window, TWindowKind kind) {
    Winner = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
    SoundEvents->Players().mpWin = window.mpWin();
    connect(&window, &QObject::destroyed, this, [this] { SoundEvents->Players().mpWin = nullptr; });
    connect(&window, &TfmWinner::Shown, this, [this] { SoundEvents->WinnerShown(); });
    connect(&window, &TfmWinner::NewGameClicked, this, [this] {
        if (Main) Main->ClearField();
        if (Winner) Winner->close();
        if (AgainHandler) return AgainHandler();
        namestimer->start();
    });
    connect(&window, &TfmWinner::ExitClicked, this, [this] {
        if (Exit) Exit->show();
    });
}

void TMatchFlow::Attach(TfmAbout& window, TWindowKind kind) {
    About = &window;
    window.SetOwner(Main);
    List.Add(&window, kind);
}

void TMatchFlow::Attach(TfmNet& window, TWindowKind kind) {
    window.SetOwner(Main);
    List.Add(&window, kind);
    NetWindow = &window;
    // What the person does in the window goes to the network play, loaded by the time the
    // window is open.
    connect(&window, &TfmNet::HostClicked, this, [this](const QString& name, const QString& port) {
        if (INetPlay* net = Net())
            net->Host(port.isEmpty() ? zel::net::DefaultPort : port.toUShort(), {}, name);
    });
    connect(&window, &TfmNet::JoinClicked, this,
            [this](const QString& name, const QString& address, const QString& code) {
                if (INetPlay* net = Net()) net->Join(address, code, name);
            });
    connect(&window, &TfmNet::CancelClicked, this, [this] {
        if (NetPlay) NetPlay->Cancel();
    });
    connect(&window, &TfmNet::Hidden, this, [this] {
        if (NetPlay) NetPlay->StopBrowsing();
    });
    // Until the other player is in, the network window is in charge: its code and addresses
    // are read out from it, its progress and refusals read in it. The names window, up or on
    // its way, waits hidden; it comes back when the window closes (with the other player's
    // name once he is in).
    connect(&window, &TfmNet::Shown, this, [this] {
        if (namestimer->isActive() || (Names && Names->isVisible())) HoldNames(true);
    });
    connect(&window, &TfmNet::Hidden, this, [this] { HoldNames(false); });
}

INetPlay* TMatchFlow::Net() {
    if (!NetPlay && NetWindow) {
        NetPlay = MakeNetPlay(*this, *NetWindow, NetErrorNow);
        if (NetPlay && NetPlayLoaded) NetPlayLoaded(*NetPlay);
    }
    return NetPlay.get();
}

void TMatchFlow::OpenNetwork() {
    if (INetPlay* net = Net()) {
        net->OpenWindow();
        return;
    }
    if (!NetWindow) return;
    NetWindow->ShowUnavailable(NetErrorNow);
    if (!NetWindow->isVisible()) NetWindow->show();
}

void TMatchFlow::HoldNames(bool held) {
    if (!held) {
        if (!NamesHeld) return;
        NamesHeld = false;
        namestimer->start();
        return;
    }
    NamesHeld = true;
    namestimer->stop();
    if (Names && Names->isVisible()) Names->hide();
    List.EnableWindowsBehind(false);
}

// The names window

void TMatchFlow::namestimerTimer() {
    // On a 640-pixel screen the names window waits for the small layout.
    if (ScreenRect().width() == SmallScreenWidth && Main && !Main->SmallLayoutOn()) return;
    namestimer->stop();
    List.EnableWindowsBehind(false);
    Game.EnterNamesEntry();
    if (DemoAsked) {
        DemoAsked = false;
        DemoOn = true;
        qApp->installEventFilter(this);
        PlayClicked(DemoName1, DemoName2);
        return;
    }
    if (Names) {
        TOpponentChoice choice;
        // In a network match the names window keeps this for the match's end.
        choice.Computer = Main && Main->ComputerWanted();
        choice.Strength = Main ? Main->ComputerStrength() : choice.Strength;
        choice.PersonSide = PersonSideNow;
        Names->ShowOpponent(choice);
        Names->ShowRemoteName(RemoteSide, RemoteName);
        Names->show();
    }
}

void TMatchFlow::PlayClicked(const QString& name1, const QString& name2) {
    // The names are in: an opener still on its way has nothing left to open.
    namestimer->stop();
    Game.SetPlayerNames(name1.toStdString(), name2.toStdString());
    const QString typed1 = QString::fromStdString(Game.State().PlayerName[sdRoaches]);
    const QString typed2 = QString::fromStdString(Game.State().PlayerName[sdFlies]);
    if (Anno) Anno->PreparePlName(typed1, sdRoaches, RemoteSide == sdRoaches);
    if (Names && Names->isVisible()) Names->close();
    if (Main) {
        Main->ShowPlayerNames(typed1, typed2);
        Main->ClickStartGame();
    }
    if (Anno) Anno->show();
    Tell(sdRoaches, [](ISeat& seat) { seat.HandoverShown(); });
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
    if (Names) Names->ShowRemoteName(side, name);
}

void TMatchFlow::ShowOwnName(TSide side, const QString& name) {
    if (Names) Names->ShowOwnName(side, name);
}

void TMatchFlow::ShowNamesWaiting(bool waiting) {
    if (Names) Names->ShowWaiting(waiting);
}

void TMatchFlow::BackToNames() {
    for (auto& computer : Computers)
        computer->Stop();
    for (ISeat* seat : Seats)
        seat->Stop();
    Seats = {&Person, &Person}; // a seat of the caller's may be going
    HideMark();
    if (Main) Main->CancelRip();
    Game.EnterNamesEntry();
    if (Side) Side->StopDraw();
    if (Main) Main->ShowPusk();
    for (QWidget* dialog : std::initializer_list<QWidget*>{Anno, Winner, Restart})
        if (dialog && dialog->isVisible()) dialog->hide();
    if (Main) Main->ClearField();
    namestimer->start();
}

void TMatchFlow::ShowStatus(const QString& text) {
    if (Main) Main->ShowMessage(text);
}

// The turn

void TMatchFlow::AcknowledgeHandover() {
    if (Anno && Anno->isVisible()) Anno->Button1Click();
}

void TMatchFlow::HandoverClosed() {
    List.EnableWindowsBehind(true);
    if (Main) Main->AwaitDraw();
    Game.AcknowledgeHandover();
    const TSide side = Game.State().CurrentSide;
    TellOpponent({TSeatAction::saHandoverAcknowledged});
    // The person's hand stays off the button in a seat's turn that is not the person's.
    if (!Seats[side]->TakesLocalInput() && Side) Side->HoldButton();
    if (ComputerAgainstPerson() == side) BeginComputerTurn();
    if (ComputerAgainstPerson() == Opponent(side)) PersonsTurns.push_back(Game.Snapshot());
    // The other machine's turn is told as the computer's is: whose it is, not what to press.
    if (RemoteTurn() && Main) Main->ShowOpponentPlaying(zel::net::text::TheirTurn());
    UpdateHint();
    Tell(side, [](ISeat& seat) { seat.DrawAwaited(); });
}

void TMatchFlow::PressDraw() {
    if (!Side) return;
    const TSide side = Game.State().CurrentSide;
    const bool local = Seats[side]->TakesLocalInput();
    if (!Side->DrawRunning()) {
        Side->ShowDrawRunning();
        if (Main && !ComputerTurn && !RemoteTurn()) Main->ShowDrawPrompt();
        Game.BeginDraw();
        Side->StartDrawTicks();
        if (!local) Side->HoldButton();
        TellOpponent({TSeatAction::saDrawStarted});
        UpdateHint();
        Tell(side, [](ISeat& seat) { seat.DrawRunning(); });
        return;
    }
    Side->ShowDrawStopped();
    Game.EndDraw();
    DrawStopped(local);
}

void TMatchFlow::StopDrawAt(int count) {
    if (!Side || !Side->DrawRunning()) return;
    Side->ShowDrawStopped();
    Game.EndDrawAt(count);
    DrawStopped(Seats[Game.State().CurrentSide]->TakesLocalInput());
}

void TMatchFlow::DrawStopped(bool local) {
    const TSide side = Game.State().CurrentSide;
    if (Main) Main->OpenField(local);
    TellOpponent({TSeatAction::saDrawStopped, Game.State().RipsLeft});
    UpdateHint();
    Tell(side, [left = Game.State().RipsLeft](ISeat& seat) { seat.RipsLeft(left); });
}

void TMatchFlow::Rip(int col, int row) {
    if (Main) Main->PressCell(col, row);
}

void TMatchFlow::RipFinished(int col, int row) {
    if (ComputerTurn) ++ComputerTurn->Rips;
    Game.CompleteRip(col, row);
    UpdateHint();
    if (Game.State().Phase == tpRipping)
        Tell(Game.State().CurrentSide,
             [left = Game.State().RipsLeft](ISeat& seat) { seat.RipsLeft(left); });
}

void TMatchFlow::TellOpponent(const TSeatAction& action) {
    const TSide other = Opponent(Game.State().CurrentSide);
    if (Seats[other] != Seats[Game.State().CurrentSide])
        Tell(other, [action](ISeat& seat) { seat.OpponentActed(action); });
}

// A seat hears of its turn from the event loop, never from inside the match's own step: its
// answer may be at once.
void TMatchFlow::Tell(TSide side, std::function<void(ISeat&)> what) {
    ISeat* seat = Seats[side];
    QMetaObject::invokeMethod(
        this,
        [this, side, seat, what = std::move(what)] {
            if (Seats[side] == seat) what(*seat);
        },
        Qt::QueuedConnection);
}

// Two dialogs are never in charge at once. A tile being torn ends in its own handover or
// winner window: a dialog asked for meanwhile opens once the rip is over, and only if the main
// window still takes input then. Once the names window is due, the menu asks for nothing.
void TMatchFlow::ShowWhenFree(std::function<void()> show) {
    if (namestimer->isActive()) return;
    if (!Main || !Main->RipRunning()) {
        show();
        return;
    }
    QTimer::singleShot(Main->RipInterval(), this, [this, show = std::move(show)] {
        if (Main && Main->isEnabled()) ShowWhenFree(show);
    });
}

void TMatchFlow::ExitAsked() {
    const auto showExit = [this] {
        if (Exit) Exit->show();
    };
    if (DemoOn) {
        EndDemonstration(showExit);
        return;
    }
    ShowWhenFree(showExit);
}

// The seats

void TMatchFlow::ChooseSeats() {
    for (auto& computer : Computers)
        computer->Stop();
    const int strength = Main ? Main->ComputerStrength() : 2;
    for (TSide side : {sdRoaches, sdFlies}) {
        // In a network match this machine's side is its person's.
        const bool computer =
            DemoOn || (!RemoteSide && side != PersonSideNow && Main && Main->ComputerWanted());
        Seats[side] = computer ? static_cast<ISeat*>(Computers[side].get()) : &Person;
        if (FixedSeats[side] && !DemoOn) Seats[side] = FixedSeats[side];
        Computers[side]->SetStrength(strength);
    }
    for (TSide side : {sdRoaches, sdFlies})
        Tell(side, [](ISeat& seat) { seat.MatchStarting(); });
}

// A dialog the person opened (or the winner or names window) holds the computer until it
// closes; the main window being disabled means one is up, except while the handover shows.
bool TMatchFlow::HeldUp(bool needMain) const {
    if (QApplication::activeModalWidget()) return true; // the About window
    if (!List.VisibleDialogs(Anno).empty()) return true;
    if (namestimer->isActive()) return true; // a new match is on its way
    return needMain && Main && !Main->isEnabled();
}

void TMatchFlow::MarkCell(int col, int row) {
    if (Main) Main->ShowMark(col, row);
}

void TMatchFlow::MarkRip(int col, int row) {
    MarkCell(col, row);
    if (!Main) return;
    const auto& grid = Game.State().Grid;
    std::vector<TCell> torn;
    for (const TCell& cell : zel::RipTargets(grid, col, row))
        if (grid[zel::CellIndex(cell.Col, cell.Row)] != zel::tkEmpty) torn.push_back(cell);
    Main->ShowTargetMarks(torn);
    // Marked where the person's cursor stood, the cursor would read as a second mark.
    if (ComputerTurn) Main->KeepPersonsView();
}

namespace {
struct TFieldCount {
    int Tiles = 0;
    std::array<int, SideCount> Insects{0, 0};
};
TFieldCount CountField(const zel::TTileGrid& grid) {
    TFieldCount count;
    for (zel::TTileKind kind : grid) {
        if (zel::IsPlain(kind)) ++count.Tiles;
        if (kind == zel::tkRoach) ++count.Insects[sdRoaches];
        if (kind == zel::tkFly) ++count.Insects[sdFlies];
    }
    return count;
}
} // namespace

void TMatchFlow::BeginComputerTurn() {
    const auto& s = Game.State();
    const TFieldCount count = CountField(s.Grid);
    ComputerTurn = TTurnStart{s.Energy, count.Insects, count.Tiles, 0};
    if (Main) {
        Main->KeepPersonsView();
        Main->ShowComputerPlaying();
    }
}

void TMatchFlow::EndComputerTurn() {
    if (!ComputerTurn) return;
    const auto& s = Game.State();
    const TFieldCount count = CountField(s.Grid);
    TTurnTally tally;
    tally.Rips = ComputerTurn->Rips;
    tally.Tiles = ComputerTurn->Tiles - count.Tiles;
    for (TSide side : {sdRoaches, sdFlies}) {
        tally.Insects[side] = ComputerTurn->Insects[side] - count.Insects[side];
        tally.Cost[side] = ComputerTurn->Energy[side] - s.Energy[side];
    }
    ComputerTurn.reset();
    if (!Main) return;
    Main->RestorePersonsView();
    Main->ShowTurnSummary(TurnSummaryText(tally));
}

void TMatchFlow::HideMark() {
    HintTimer->stop();
    Hint->Drop();
    if (Main) Main->HideMark();
}

int TMatchFlow::DrawInterval() const {
    return Side ? Side->RandTimer->interval() : 0;
}

// The demonstration

void TMatchFlow::StartDemonstration() {
    if (DemoOn || RemoteSide) return; // not in a network match
    // The names window is due: the demonstration comes instead.
    if (namestimer->isActive()) {
        DemoAsked = true;
        return;
    }
    ShowWhenFree([this] {
        DemoAsked = true;
        Game.EnterNamesEntry();
        namestimer->start();
    });
}

void TMatchFlow::EndDemonstration(std::function<void()> then) {
    if (!DemoOn) return;
    // A tile being torn is torn to the end first.
    if (Main && Main->RipRunning()) {
        QTimer::singleShot(Main->RipInterval(), this,
                           [this, then = std::move(then)] { EndDemonstration(then); });
        return;
    }
    DemoOn = false;
    qApp->removeEventFilter(this);
    for (auto& computer : Computers)
        computer->Stop();
    HideMark();
    // What the demonstration left open goes with it; the names window comes next.
    Game.EnterNamesEntry();
    if (Side) Side->StopDraw();
    if (Main) Main->ShowPusk();
    if (Anno && Anno->isVisible()) Anno->hide();
    namestimer->start();
    if (then) then();
}

bool TMatchFlow::eventFilter(QObject* watched, QEvent* event) {
    if (DemoOn) {
        const QEvent::Type type = event->type();
        const bool key =
            type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        const bool click = type == QEvent::MouseButtonPress && Main && Main->IsFieldWidget(watched);
        if (key || click) {
            QTimer::singleShot(0, this, [this] { EndDemonstration(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The hint

bool TMatchFlow::HintAvailable() const {
    const auto& s = Game.State();
    return !DemoOn && s.Phase == tpRipping && s.RipsLeft > 0 &&
           Seats[s.CurrentSide]->TakesLocalInput() && Main && Main->isEnabled();
}

void TMatchFlow::UpdateHint() {
    if (!Main) return;
    Main->EnableHint(HintAvailable());
    Main->EnableUndo(UndoAvailable());
}

// Undo

bool TMatchFlow::UndoAvailable() const {
    const auto& s = Game.State();
    const std::optional<TSide> computer = ComputerAgainstPerson();
    if (DemoOn || !computer || s.CurrentSide == *computer) return false;
    if (PersonsTurns.size() < 2 || !Main || !Main->isEnabled()) return false;
    if (Winner && Winner->isVisible()) return false;
    return Game.RestoreRefusal(PersonsTurns[PersonsTurns.size() - 2]) == zel::rrNone;
}

void TMatchFlow::Undo() {
    if (!UndoAvailable()) return;
    // The turn under way is dropped; the one before it is where the person is again.
    PersonsTurns.pop_back();
    HideMark();
    for (auto& computer : Computers)
        computer->Stop();
    if (Side) Side->StopDraw();
    if (!Game.Restore(PersonsTurns.back())) return;
    ComputerTurn.reset();
    PersonsTurns.clear();
    if (Main) Main->ForgetPersonsView();
    if (Side) {
        if (Main) Main->ShowPusk();
        Side->ResetButton();
        Side->ShowSideSymbol();
        if (Main && Main->isVisible()) Side->Timer1Timer();
    }
    if (Main) {
        Main->AwaitDraw();
        Main->ShowMessage(MsgTurnUndone);
    }
    UpdateHint();
}

void TMatchFlow::ShowHint() {
    if (HintAvailable()) Hint->Ask(Game.State());
}

void TMatchFlow::HintWeighed() {
    if (!HintAvailable() || !Hint->WeighedFor(Game.State())) return;
    zel::TSeededRandom random(HintSeed);
    const auto cell = zel::PickRip(Hint->Result(), random);
    if (!cell) return;
    MarkCell(cell->Col, cell->Row);
    if (Main) Main->SpeakHint(cell->Col, cell->Row);
    HintTimer->start(HintMs);
}

// The match's notifications

void TMatchFlow::OnEnergyChanged(int energy1, int energy2) {
    if (Main) Main->SetGauges(energy1, energy2);
}

void TMatchFlow::OnInsectKilled(bool ownKill) {
    SoundEvents->InsectKilled(ownKill);
    if (ownKill && Main) Main->ShowMessage(MsgOwnKill);
}

void TMatchFlow::OnFieldChanged() {
    if (Main) Main->DrawField();
}

void TMatchFlow::OnRipsLeftChanged(int ripsLeft) {
    if (Side) Side->ShowRipsLeft(ripsLeft);
}

void TMatchFlow::OnMatchStarted() {
    // A rip or a draw of the previous match ends here: nothing of it reaches the new one.
    if (Main) Main->CancelRip();
    ComputerTurn.reset();
    if (Main) Main->ForgetPersonsView();
    HideMark();
    ChooseSeats();
    if (Side) {
        Side->StopDraw();
        if (Main) Main->ShowPusk();
        Side->ResetButton();
        Side->ShowSideSymbol();
    }
    SoundEvents->MatchStarted();
    if (Main) {
        Main->SpeakGaugeNames(); // the names window has just named the players
        // The first turn is handed over too: on a 640-pixel screen the panel must stay on it.
        Main->ShiftForHandover(Game.State().CurrentSide);
    }
    if (Side && Main && Main->isVisible()) Side->Timer1Timer();
    UpdateHint();
}

void TMatchFlow::OnTurnPassed(zel::TSide newSide) {
    HideMark();
    if (RemoteSide == Opponent(newSide) && Main) Main->ShowMessage({}); // his turn is over
    if (Side) Side->ResetButton();
    if (Anno) {
        const std::string& name = Game.State().PlayerName[newSide];
        Anno->PreparePlName(QString::fromStdString(name), newSide, RemoteSide == newSide);
        Anno->show();
    }
    if (Side) Side->ShowSideSymbol();
    Tell(newSide, [](ISeat& seat) { seat.HandoverShown(); });
    if (Main) Main->ShiftForHandover(newSide);
    // The panel changes sides with the turn.
    if (Side && Main && Main->isVisible()) Side->Timer1Timer();
    if (Main) Main->SpeakCursor(); // "Ваша" and "оппонента" change places
    UpdateHint();
    // Last, so that a screen reader's last word is the summary.
    EndComputerTurn();
}

void TMatchFlow::OnMatchOver(zel::TMatchOutcome outcome) {
    HideMark();
    if (DemoOn) {
        DemoOn = false;
        qApp->removeEventFilter(this);
    }
    UpdateHint();
    EndComputerTurn();
    if (RemoteTurn() && Main) Main->ShowMessage({}); // his turn is over
    // Against the computer or the other machine, its win is this player's loss.
    if (Winner) Winner->ShowFor(outcome, RemoteSide ? RemoteSide : ComputerAgainstPerson());
}

std::optional<TSide> TMatchFlow::ComputerAgainstPerson() const {
    for (TSide side : {sdRoaches, sdFlies})
        if (ComputerPlays(side) && Seats[Opponent(side)] == &Person) return side;
    return std::nullopt;
}

} // namespace zel::win
