// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who plays a side. The match flow tells the seat of the side to move where its turn stands;
// the seat answers through the flow's own calls, the same ones a person's clicks make
// (TMatchFlow::AcknowledgeHandover, PressDraw, Rip). A person at this machine needs telling
// nothing: the windows take the mouse and the keys. The computer plays through the same calls
// on a timer. A player at another machine would send what it is told of the other side's
// actions (OpponentActed) and answer its own side's turn with the calls its messages bring.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

#include "core/Computer.h"
#include "core/Side.h"

class QThreadPool;
class QTimer;
template <typename T> class QFutureWatcher;

namespace zel::win {

class TMatchFlow;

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

// The word for n of a thing in Russian: one (1, 21 …), few (2–4, 22–24 …), many (5–20, 0 …).
QString CountOf(int n, const char* one, const char* few, const char* many);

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
    TComputerSeat(TMatchFlow& flow, TSide side, QObject* parent = nullptr);
    ~TComputerSeat() override;

    static inline const QString ComputerName = QStringLiteral("КОМПЬЮТЕР");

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

    TMatchFlow& Flow;
    TSide OwnSide;
    int StrengthNow = 2;
    TPlayerKind Kind = pkAmateur;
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

// The weighing behind "Подсказка", on a worker thread of its own as the computer's: the tile is
// picked once it comes back, for the very position it was asked in. A newer question or a Drop
// (a rip, a new match, the undo) leaves a weighing under way to finish and come to nothing; the
// exit waits for it.
class THintWeigher : public QObject {
    Q_OBJECT
  public:
    explicit THintWeigher(QObject* parent = nullptr);
    ~THintWeigher() override;

    // Weighs `state` as the computer at "Мастер" would; the same position asked again while
    // its weighing runs waits for that one.
    void Ask(const TMatchState& state);
    void Drop();
    // Whether the weighing asked last is under way.
    bool Weighing() const;
    // Whether the result came for this position (Weighed has just been sent).
    bool WeighedFor(const TMatchState& state) const;
    TRipWeighing Result() const;
    // The worker thread (tests hold it busy).
    QThreadPool& Workers() { return *WorkerPool; }

  signals:
    // The weighing asked last came back.
    void Weighed();
    // A weighing was dropped: a newer question or a Drop came before its result (tests).
    void StaleWeighingDropped();

  private:
    void Done();

    QThreadPool* WorkerPool = nullptr;
    QFutureWatcher<TRipWeighing>* Weigher = nullptr;
    unsigned Generation = 0;
    unsigned AskedGeneration = 0;
    TMatchState AskedState;
};

} // namespace zel::win
