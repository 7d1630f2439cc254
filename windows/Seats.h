// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// Who plays a side. The match flow tells the seat of the side to move where its turn stands;
// the seat answers through what it may ask of the table (ISeatTable), the same calls a person's
// clicks end in (AcknowledgeHandover, PressDraw, Rip). A person at this machine needs telling
// nothing: the windows take the mouse and the keys. The computer plays through the same calls
// on a timer. A player at another machine sends what it is told of the other side's actions
// (OpponentActed) and answers its own side's turn with the calls its messages bring.

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/Computer.h"
#include "core/Side.h"

class QThreadPool;
class QTimer;
template <typename T> class QFutureWatcher;

namespace zel {
class TMatch;
} // namespace zel

namespace zel::win {

// One step a side took, as the flow tells the other seat of it.
struct TSeatAction {
    enum TKind { saHandoverAcknowledged, saDrawStarted, saDrawStopped, saRip };
    TKind Kind;
    int RipsDrawn = 0; // saDrawStopped: the count the draw stopped at
    int Col = -1;      // saRip: the tile torn
    int Row = -1;
};

// What one turn tore and cost, for the line that sums up the computer's turn.
struct TTurnTally {
    int Rips = 0;
    int Tiles = 0;                            // plain tiles torn, the clicked ones and the targets
    std::array<int, SideCount> Insects{0, 0}; // insects torn, by side
    std::array<int, SideCount> Cost{0, 0};    // energy lost, by side
};

// "Компьютер: 2 рывка — 3 плитки, 1 таракан; энергия тараканов −10, мух −3."
QString TurnSummaryText(const TTurnTally& tally);

// The computer's turn against the person, followed from its handover: the field and the
// energies as it began, and its rips so far.
class TComputerTurn {
  public:
    void Begin(const TMatchState& state);
    bool Running() const { return Start.has_value(); }
    void CountRip() {
        if (Start) ++Start->Rips;
    }
    // What the turn tore and cost, once it is over; none when none was followed.
    std::optional<TTurnTally> End(const TMatchState& state);
    void Forget() { Start.reset(); }

  private:
    struct TStart {
        std::array<int, SideCount> Energy{};
        std::array<int, SideCount> Insects{};
        int Tiles = 0;
        int Rips = 0;
    };
    std::optional<TStart> Start;
};

// n and the word for n of a thing in Russian: one (1, 21 …), few (2–4, 22–24 …), many (5–20,
// 0 …); the rule the Russian translation's plural forms follow.
QString CountOf(int n, const char* one, const char* few, const char* many);

// What a seat may ask of the table (the match flow): every seat plays its side through these
// calls alone, the computer's and the remote one alike.
class ISeatTable {
  public:
    // The match, read to know where the turn stands (its random source is the computer's).
    virtual zel::TMatch& Match() = 0;
    // The calls a person's "OK", "ПУСК"/"СТОП" and left press end in.
    virtual void AcknowledgeHandover() = 0;
    virtual void PressDraw() = 0;
    virtual void Rip(int col, int row) = 0;
    // A draw stopped at a count drawn at the other machine.
    virtual void StopDrawAt(int count) = 0;
    // Whether a step must wait: a dialog is up or a new match is on its way; with needMain,
    // also while the main window is disabled.
    virtual bool HeldUp(bool needMain) const = 0;
    // A yellow frame over a cell of the field, scrolled into view; MarkRip frames the cells the
    // rip tears along with its tile too.
    virtual void MarkCell(int col, int row) = 0;
    virtual void MarkRip(int col, int row) = 0;
    virtual void HideMark() = 0;
    // The draw's tick, in milliseconds.
    virtual int DrawInterval() const = 0;

  protected:
    ~ISeatTable() = default;
};

// Whether two states are the same position for the computer's weighing: a weighing made for
// one is of no use for another.
bool SamePosition(const TMatchState& a, const TMatchState& b);

class ISeat {
  public:
    virtual ~ISeat() = default;
    // Whether the mouse and the keys of this machine play the side (the side panel's button and
    // the field take input in its turns).
    virtual bool TakesLocalInput() const = 0;
    // A match begins with this seat at the table; whatever was pending goes.
    virtual void MatchStarting() {}
    // The handover window names this seat's side.
    virtual void HandoverShown() {}
    // The handover is acknowledged: the draw is this seat's to start.
    virtual void DrawAwaited() {}
    // The draw runs: the count changes each tick until the seat stops it.
    virtual void DrawRunning() {}
    // The draw has stopped, or a rip is over, and the turn goes on: ripsLeft rips to make.
    virtual void RipsLeft(int ripsLeft) { (void)ripsLeft; }
    // The other side did this (for a seat that passes it on).
    virtual void OpponentActed(const TSeatAction& action) { (void)action; }
    // Nothing more of its turn happens (a new match, the end of the program).
    virtual void Stop() {}
};

// A person at this machine.
class TPersonSeat : public ISeat {
  public:
    bool TakesLocalInput() const override { return true; }
};

// The computer at a strength. It goes through a turn as a person would, one step at a time
// and slowly enough to follow: the handover window closes by itself, "ПУСК", "СТОП" at a random
// moment, then every rip marked on the field for a moment before it is torn. Only one step is
// ever pending; while a dialog is open the steps wait for it to close. The rips are weighed on
// a worker thread from a copy of the state, started as soon as the rip is due, so the windows
// never wait for the search; the one random draw of the choice is made here, on the match's
// own source at the moment it always was, so the choice is the same as ChooseRip's.
class TComputerSeat : public QObject, public ISeat {
    Q_OBJECT
  public:
    TComputerSeat(ISeatTable& table, TSide side, QObject* parent = nullptr);
    ~TComputerSeat() override;

    static inline const zel::view::TText ComputerName =
        ZEL_TEXT("zel::win::TComputerSeat", "КОМПЬЮТЕР");

    // The pace of a turn, in milliseconds.
    static constexpr int HandoverMs = 1000; // the handover window stays up this long
    static constexpr int PuskMs = 600;      // from the handover to "ПУСК"
    static constexpr int StopSlackMs = 90;  // "СТОП" this long after the last wanted tick
    static constexpr int ThinkMs = 350;     // before each rip is chosen
    static constexpr int MarkMs = 700;      // the chosen tile stays marked this long
    static constexpr int WaitMs = 100;      // a step held up by a dialog looks again this often

    void SetStrength(int strength);
    int Strength() const { return StrengthNow; }
    TSide Side() const { return OwnSide; }

    bool TakesLocalInput() const override { return false; }
    void MatchStarting() override;
    void HandoverShown() override;
    void DrawAwaited() override;
    void RipsLeft(int ripsLeft) override;
    void Stop() override;

    // Whether a step is pending or a weighing awaited (tests; a new match leaves none behind).
    bool StepPending() const;
    // Whether a weighing runs on the worker for this seat's current rip (tests).
    bool Weighing() const;
    // The seat's own worker thread (tests hold it busy). Not the shared pool: Qt paints with
    // that one. Going with the seat, it waits for a weighing under way.
    QThreadPool& Workers() { return *WorkerPool; }

  signals:
    // A weighing came back and was dropped, being for a rip no longer due (tests).
    void StaleWeighingDropped();

  private:
    bool OwnTurn() const;
    void Schedule(int ms, std::function<void()> step, bool needMain = true);
    void PressPusk();
    void PressStop();
    void StartWeighing();
    void WeighingDone();
    void Think();
    void TearMarked(int col, int row);

    ISeatTable& Table;
    TSide OwnSide;
    int StrengthNow = DefaultStrength;
    TPlayerKind Kind = StrengthPlayer(DefaultStrength);
    QTimer* StepTimer = nullptr;
    std::function<void()> PendingStep;
    bool PendingNeedsMain = true;

    // The weighing of the rip due: counted up by every new rip and every stop, so that a result
    // that comes back for an older one is dropped.
    QThreadPool* WorkerPool = nullptr;
    QFutureWatcher<TRipWeighing>* Weigher = nullptr;
    unsigned Generation = 0;
    unsigned WeighedGeneration = 0;
    TMatchState WeighedState;  // the copy the worker weighs
    bool ThinkWaiting = false; // Think came before the weighing was done
};

// The two seats of the match under way: who plays each side, chosen as a match starts, and
// how each hears where the turn stands. The person at this machine and the computer at either
// side always have a seat; a seat of the caller's (a player at another machine) may be fixed
// at a side.
class TSeating : public QObject {
    Q_OBJECT
  public:
    explicit TSeating(ISeatTable& table, QObject* parent = nullptr);
    ~TSeating() override;

    ISeat& Seat(TSide side) const { return *Seats[side]; }
    TComputerSeat& ComputerSeat(TSide side) { return *Computers[side]; }
    bool ComputerPlays(TSide side) const { return Seats[side] == Computers[side].get(); }
    // The computer's side in a match of the computer against the person at this machine.
    std::optional<TSide> ComputerAgainstPerson() const;
    // A seat of the caller's for the side from the next match on; null gives it back.
    void SetFixed(TSide side, ISeat* seat) { Fixed[side] = seat; }
    // The side the person plays against the computer, as the names window chose it last.
    void SetPersonSide(TSide side) { PersonSideNow = side; }
    TSide PersonSide() const { return PersonSideNow; }

    // The seats of a new match: the computer at a strength where `computer` says so, the person
    // elsewhere, a fixed seat in place of either unless the computer takes both. Each seat hears
    // that the match is starting.
    void Choose(const std::array<bool, SideCount>& computer, int strength);
    // Tells the seat of the side, from the event loop, never from inside the match's own step:
    // its answer may be at once. A seat no longer there hears nothing.
    void Tell(TSide side, std::function<void(ISeat&)> what);
    // Tells the other seat than the side to move's what that side did.
    void TellOpponent(TSide moving, const TSeatAction& action);
    // The computer's steps stop (the seats stay).
    void StopComputers();
    // Every seat stops and the person takes both (a seat of the caller's may be going).
    void Clear();

  private:
    TPersonSeat Person;
    std::array<std::unique_ptr<TComputerSeat>, SideCount> Computers;
    std::array<ISeat*, SideCount> Seats{&Person, &Person};
    std::array<ISeat*, SideCount> Fixed{nullptr, nullptr};
    TSide PersonSideNow = sdRoaches;
};

} // namespace zel::win
