// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The match flow: the one place that knows the order of a turn and of a match (names entered,
// deal, handover acknowledged, draw started and stopped, rips, turn passed or match over,
// winner window, new match or exit). It is the match's only observer. The windows tell it what
// the person did through their signals; it tells each window what to show through that
// window's own narrow calls. The seats play the sides through the same calls as a person's
// clicks (Seats.h).

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Match.h"
#include "core/MatchObserver.h"
#include "core/Random.h"
#include "core/Side.h"
#include "windows/Dialogs.h"
#include "windows/NetPlay.h"
#include "windows/Seats.h"

namespace zel {
class TMatch;
} // namespace zel

namespace zel::snd {
class TSoundEvents;
} // namespace zel::snd

namespace zel::win {

class TMainForm;
class TfmGfx;
class TNamesForm;
class TXForm;
class TfmAnno;
class TfmRestart;
class TfmExit;
class TfmWinner;
class TfmAbout;
class TfmNet;

class TMatchFlow : public QObject, public zel::IMatchObserver, public INetTable {
    Q_OBJECT
  public:
    explicit TMatchFlow(zel::TMatch& match, QObject* parent = nullptr);
    ~TMatchFlow() override;

    zel::TMatch& Match() override { return Game; }
    // The game's sound events (they read the main window's switches and the winner window).
    zel::snd::TSoundEvents& Sounds() { return *SoundEvents; }
    TWindowList& Windows() { return List; }

    // The windows, as the start-up routine creates them (in its order), with the start-up
    // table's kind of each.
    void Attach(TMainForm& window, TWindowKind kind);
    void Attach(TfmGfx& window, TWindowKind kind);
    void Attach(TNamesForm& window, TWindowKind kind);
    void Attach(TXForm& window, TWindowKind kind);
    void Attach(TfmAnno& window, TWindowKind kind);
    void Attach(TfmRestart& window, TWindowKind kind);
    void Attach(TfmExit& window, TWindowKind kind);
    void Attach(TfmWinner& window, TWindowKind kind);
    void Attach(TfmAbout& window, TWindowKind kind);
    void Attach(TfmNet& window, TWindowKind kind);

    // Opens the names window once the resolution check allows (5 ms, started when the side
    // panel is created, and again for every new match).
    QTimer* namestimer = nullptr;
    void namestimerTimer();

    // What was done at the table: a person's clicks and keys come here through the windows,
    // a seat calls them itself.
    void AcknowledgeHandover() override; // the handover window's "OK"
    void PressDraw() override;           // "ПУСК", then "СТОП"
    void Rip(int col, int row) override; // a left press on the tile at that cell

    // Network play (NetFlow), whose "Играть !", "Еще раз" and restart handlers are INetTable's:
    // a draw stopped at a count drawn at the other machine.
    void StopDrawAt(int count) override;
    // Each match is dealt from this source (null: the match's own).
    void SetDealSource(zel::IRandomSource* deal) override { Deal = deal; }
    // Starts a match with these names, as "Играть !" does.
    void StartMatchWithNames(const QString& name1, const QString& name2) override;
    // The names window: the side whose name comes from the other machine, and that name.
    void SetRemotePlayer(std::optional<TSide> side, const QString& name = {}) override;
    // The names window: this machine's player's name, as typed in the network window.
    void ShowOwnName(TSide side, const QString& name) override;
    // "Играть !" was pressed and the other machine is awaited: the names window waits.
    void ShowNamesWaiting(bool waiting) override;
    // Whatever the match left open goes, and the names window comes back.
    void BackToNames() override;
    // The names window, up or on its way, waits hidden while the network window or a message
    // is in charge, and comes back when released.
    void HoldNames(bool held) override;
    // A line in the main window's status bar.
    void ShowStatus(const QString& text) override;
    // The network play, its module loaded the first time it is asked for; null when the module
    // cannot be loaded (NetError() says why) or before the network window is attached.
    INetPlay* Net();
    bool NetLoaded() const { return NetPlay != nullptr; }
    const QString& NetError() const { return NetErrorNow; }
    // Runs once the module's network play is made, before it does anything (tests).
    std::function<void(INetPlay& net)> NetPlayLoaded;
    // "Сетевая игра…": the network window, or in it why network play is not available.
    void OpenNetwork();
    // The side the person plays against the computer, as the names window chose it last.
    TSide PersonSide() const { return PersonSideNow; }

    // The seats of the match under way.
    ISeat& Seat(TSide side) { return *Seats[side]; }
    // A seat of the caller's for the side from the next match on, whatever the menu says (a
    // player at another machine); null gives the side back to the menu's choice.
    void SetFixedSeat(TSide side, ISeat* seat) override { FixedSeats[side] = seat; }
    TComputerSeat& ComputerSeat(TSide side) { return *Computers[side]; }
    bool ComputerPlays(TSide side) const { return Seats[side] == Computers[side].get(); }
    // The computer's side in a match of the computer against the person at this machine.
    std::optional<TSide> ComputerAgainstPerson() const;
    // Whether the side to move is played at the other machine.
    bool RemoteTurn() const { return RemoteSide == Game.State().CurrentSide; }
    // Whether a seat's step must wait: a dialog is up or a new match is on its way; with
    // needMain, also while the main window is disabled.
    bool HeldUp(bool needMain) const override;
    // The computer's yellow frame over a cell of the field, scrolled into view, or none.
    void MarkCell(int col, int row) override;
    // The computer's rip about to be torn: its tile and the cells it tears along with it.
    void MarkRip(int col, int row);
    void HideMark() override;
    // The draw's tick, in milliseconds.
    int DrawInterval() const override;

    // "Демонстрация": the computer plays both sides at the menu's strength. Anything the person
    // does on the field, F2 and "Выход" end it.
    void StartDemonstration();
    bool Demonstrating() const { return DemoOn; }
    // Then the names window opens, and `then` runs.
    void EndDemonstration(std::function<void()> then = {});
    static inline const QString DemoName1 = QStringLiteral("КОМПЬЮТЕР 1");
    static inline const QString DemoName2 = QStringLiteral("КОМПЬЮТЕР 2");

    // "Подсказка": during a person's turn, with the draw stopped and rips left, frames for
    // HintMs the tile the computer at "Мастер" would rip.
    // The tile is weighed on a worker thread (THintWeigher) and framed when it comes back, if the
    // position and the hint's conditions still hold: a rip, a new match or a dialog meanwhile
    // leave nothing behind.
    bool HintAvailable() const;
    void ShowHint();
    THintWeigher& HintWeighing() { return *Hint; }
    static constexpr int HintMs = 1500;
    // The hint's choice is drawn from a source of its own, started afresh each time: the match's
    // random source is left as it is.
    static constexpr std::uint64_t HintSeed = 20;

    // "Отменить ход": against the computer, the person's last whole turn and the computer's
    // reply taken back, to before the person's draw; between turns or before the person's first
    // rip, never once the match is decided.
    bool UndoAvailable() const;
    void Undo();
    static inline const QString MsgTurnUndone = QStringLiteral("Ход отменён");

    // IMatchObserver
    void OnEnergyChanged(int energy1, int energy2) override;
    void OnInsectKilled(bool ownKill) override;
    void OnFieldChanged() override;
    void OnRipsLeftChanged(int ripsLeft) override;
    void OnMatchStarted() override;
    void OnTurnPassed(TSide newSide) override;
    void OnMatchOver(zel::TMatchOutcome outcome) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A dialog asked for from the menu opens once the rip is over (ShowWhenFree).
    void ShowWhenFree(std::function<void()> show);
    void PlayClicked(const QString& name1, const QString& name2);
    void HandoverClosed();
    void DrawStopped(bool local);
    void NewMatchAsked();
    void ExitAsked();
    void RipFinished(int col, int row);
    void TellOpponent(const TSeatAction& action);
    void Tell(TSide side, std::function<void(ISeat&)> what);
    void ChooseSeats();
    void UpdateHint();
    void HintWeighed();
    // The computer's turn against the person, followed: begun, then summed up once over.
    void BeginComputerTurn();
    void EndComputerTurn();

    zel::TMatch& Game;
    TWindowList List;
    std::unique_ptr<zel::snd::TSoundEvents> SoundEvents;
    QPointer<TMainForm> Main;
    QPointer<TfmGfx> Gfx;
    QPointer<TNamesForm> Names;
    QPointer<TXForm> Side;
    QPointer<TfmAnno> Anno;
    QPointer<TfmRestart> Restart;
    QPointer<TfmExit> Exit;
    QPointer<TfmWinner> Winner;
    QPointer<TfmAbout> About;

    TPersonSeat Person;
    std::array<std::unique_ptr<TComputerSeat>, SideCount> Computers;
    std::array<ISeat*, SideCount> Seats{&Person, &Person};
    std::array<ISeat*, SideCount> FixedSeats{nullptr, nullptr};
    TSide PersonSideNow = sdRoaches;
    // The computer's turn under way against the person: what the field and the energies were
    // when it began, and its rips so far.
    struct TTurnStart {
        std::array<int, SideCount> Energy{};
        std::array<int, SideCount> Insects{};
        int Tiles = 0;
        int Rips = 0;
    };
    std::optional<TTurnStart> ComputerTurn;
    // The starts of the person's turns in this match, the latest last.
    std::vector<zel::TMatchSnapshot> PersonsTurns;
    bool DemoAsked = false;
    bool DemoOn = false;
    QTimer* HintTimer = nullptr;
    THintWeigher* Hint = nullptr;
    zel::IRandomSource* Deal = nullptr;
    std::optional<TSide> RemoteSide;
    QString RemoteName;
    QPointer<TfmNet> NetWindow;
    std::unique_ptr<INetPlay> NetPlay;
    QString NetErrorNow;
    bool NamesHeld = false; // the names window waits for the network window
};

} // namespace zel::win
