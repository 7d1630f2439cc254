// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Seats.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "core/Match.h"

namespace zel::win {

// Runs the computer's turns, passes match events to whoever sits on each side, and words the
// summary of a turn. TSeating keeps the seat of each side and delivers messages through the event
// loop. TComputerSeat answers them by scheduling one step at a time: close the handover, start the
// draw, stop it, think, mark, tear. Rips are weighed on a worker thread meanwhile, and Generation
// tells a current weighing from one that Stop or a newer weighing has made stale. Steps test the
// turn and phase again when they fire, as the match may have changed while they waited.
QString CountOf(int n, const char* one, const char* few, const char* many) {
    const int tens = n % 100, units = n % 10;
    // The teens are tested first, since their last digit would mislead: 21 takes one and 22 few,
    // but 11, 12 and 112 take many.
    const char* word = (tens >= 11 && tens <= 14)   ? many
                       : units == 1                 ? one
                       : (units >= 2 && units <= 4) ? few
                                                    : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

QString TurnSummaryText(const TTurnTally& tally) {
    // The counts decline by the translation's plural forms, Russian's own among them.
    const int roaches = tally.Insects[sdRoaches], flies = tally.Insects[sdFlies];
    // The tile count is listed even at zero; insects are added only when some were torn.
    QStringList torn{
        QCoreApplication::translate("zel::win::TurnSummary", "%n плитка", nullptr, tally.Tiles)};
    if (roaches > 0)
        torn << QCoreApplication::translate("zel::win::TurnSummary", "%n таракан", nullptr,
                                            roaches);
    if (flies > 0)
        torn << QCoreApplication::translate("zel::win::TurnSummary", "%n муха", nullptr, flies);
    const auto cost = [](int lost) {
        // A side that lost nothing, or gained energy, is shown as 0.
        return lost > 0 ? QStringLiteral("−%1").arg(lost) : QStringLiteral("0");
    };
    return QCoreApplication::translate("zel::win::TurnSummary",
                                       "Компьютер: %1 — %2; энергия тараканов %3, мух %4.")
        .arg(QCoreApplication::translate("zel::win::TurnSummary", "%n рывок", nullptr, tally.Rips),
             torn.join(QStringLiteral(", ")), cost(tally.Cost[sdRoaches]),
             cost(tally.Cost[sdFlies]));
}

namespace {
struct TFieldCount {
    int Tiles = 0;
    std::array<int, SideCount> Insects{0, 0};
};
TFieldCount CountField(const zel::TTileGrid& grid) {
    TFieldCount count;
    for (zel::TTileKind kind : grid) {
        // Kinds that are neither plain nor an insect are not counted at all.
        if (zel::IsPlain(kind)) ++count.Tiles;
        if (kind == zel::tkRoach) ++count.Insects[sdRoaches];
        if (kind == zel::tkFly) ++count.Insects[sdFlies];
    }
    return count;
}
} // namespace

void TComputerTurn::Begin(const TMatchState& state) {
    const TFieldCount count = CountField(state.Grid);
    // Replaces an earlier start that was never ended, with the rip count back at zero.
    Start = TStart{state.Energy, count.Insects, count.Tiles, 0};
}

std::optional<TTurnTally> TComputerTurn::End(const TMatchState& state) {
    if (!Start) return std::nullopt;
    const TFieldCount count = CountField(state.Grid);
    TTurnTally tally;
    tally.Rips = Start->Rips;
    // Start minus now: 40 plain tiles at the start and 33 left give 7 torn. Energy works the same
    // way, so a gain makes the cost negative.
    tally.Tiles = Start->Tiles - count.Tiles;
    for (TSide side : {sdRoaches, sdFlies}) {
        tally.Insects[side] = Start->Insects[side] - count.Insects[side];
        tally.Cost[side] = Start->Energy[side] - state.Energy[side];
    }
    Start.reset();
    return tally;
}

TComputerSeat::TComputerSeat(ISeatTable& table, TSide side, QObject* parent)
    : QObject(parent), Table(table), OwnSide(side) {
    StepTimer = new QTimer(this);
    StepTimer->setObjectName(QStringLiteral("tmComputer"));
    StepTimer->setSingleShot(true);
    connect(StepTimer, &QTimer::timeout, this, [this] {
        if (!PendingStep) return;
        // While the table is held up the step is kept and tried again every WaitMs, not lost.
        if (Table.HeldUp(PendingNeedsMain)) {
            StepTimer->start(WaitMs);
            return;
        }
        auto step = std::move(PendingStep);
        // Cleared before the call, because the step may schedule its successor; clearing
        // afterwards would wipe that out.
        PendingStep = nullptr;
        step();
    });
    WorkerPool = new QThreadPool(this);
    WorkerPool->setObjectName(QStringLiteral("ComputerWorker"));
    WorkerPool->setMaxThreadCount(1); // a weighing left behind by a new match goes first
    Weigher = new QFutureWatcher<TRipWeighing>(this);
    connect(Weigher, &QFutureWatcher<TRipWeighing>::finished, this, &TComputerSeat::WeighingDone);
}

TComputerSeat::~TComputerSeat() {
    // The exit waits for a weighing under way (a fraction of a second at most); its result
    // reaches nobody.
    Weigher->disconnect(this);
    WorkerPool->waitForDone();
}

// What the weighing reads of the state.
bool SamePosition(const TMatchState& a, const TMatchState& b) {
    return a.Grid == b.Grid && a.Energy == b.Energy && a.CurrentSide == b.CurrentSide &&
           a.RipsLeft == b.RipsLeft;
}

void TComputerSeat::SetStrength(int strength) {
    // Affects play only from the next MatchStarting, which turns the strength into Kind.
    StrengthNow = std::clamp(strength, MinStrength, MaxStrength);
}

bool TComputerSeat::OwnTurn() const {
    const auto& s = Table.Match().State();
    return s.CurrentSide == OwnSide && s.Phase != tpMatchOver && s.Phase != tpNamesEntry;
}

bool TComputerSeat::StepPending() const {
    // ThinkWaiting counts too: the seat then waits for the worker and has no step on the timer.
    return static_cast<bool>(PendingStep) || ThinkWaiting;
}

bool TComputerSeat::Weighing() const {
    return Weigher->isRunning() && WeighedGeneration == Generation;
}

void TComputerSeat::MatchStarting() {
    Stop();
    Kind = StrengthPlayer(StrengthNow);
}

void TComputerSeat::Stop() {
    StepTimer->stop();
    PendingStep = nullptr;
    ThinkWaiting = false;
    ++Generation; // a weighing under way is left to finish and dropped
}

void TComputerSeat::Schedule(int ms, std::function<void()> step, bool needMain) {
    // There is a single slot: a new step replaces the one waiting and restarts the timer.
    PendingStep = std::move(step);
    PendingNeedsMain = needMain;
    StepTimer->start(ms);
}

void TComputerSeat::HandoverShown() {
    if (!OwnTurn()) return;
    // The handover window names the computer, then closes as if "OK" had been pressed.
    Schedule(
        HandoverMs, [this] { Table.AcknowledgeHandover(); }, false);
}

void TComputerSeat::DrawAwaited() {
    if (!OwnTurn()) return;
    Schedule(PuskMs, [this] { PressPusk(); });
}

void TComputerSeat::PressPusk() {
    if (!OwnTurn() || Table.Match().State().Phase != tpAwaitDraw) return;
    Table.PressDraw();
    const int ticks = DrawTicksBeforeStop(Table.Match().Random());
    // With 5 ticks of 100 ms the stop is pressed 500 ms plus StopSlackMs after the start.
    Schedule(ticks * Table.DrawInterval() + StopSlackMs, [this] { PressStop(); });
}

void TComputerSeat::PressStop() {
    if (!OwnTurn() || Table.Match().State().Phase != tpDrawing) return;
    Table.PressDraw();
}

void TComputerSeat::RipsLeft(int) {
    if (!OwnTurn() || Table.Match().State().Phase != tpRipping) return;
    // Started before the pause so that the two overlap: the mark waits for the longer of them, not
    // their sum.
    StartWeighing();
    Schedule(ThinkMs, [this] { Think(); });
}

void TComputerSeat::StartWeighing() {
    ++Generation;
    ThinkWaiting = false;
    WeighedState = Table.Match().State();
    WeighedGeneration = Generation;
    // The worker has its own copies of everything it reads.
    Weigher->setFuture(QtConcurrent::run(WorkerPool, WeighRips, Kind, WeighedState));
}

void TComputerSeat::WeighingDone() {
    // The numbers differ when Stop has run since this weighing began, so its result belongs to a
    // position no longer played.
    if (WeighedGeneration != Generation) {
        emit StaleWeighingDropped();
        return;
    }
    if (!ThinkWaiting) return; // Think comes on its timer and finds the result
    ThinkWaiting = false;
    // Through the step timer, so that a dialog opened meanwhile holds the mark back too.
    Schedule(0, [this] { Think(); });
}

void TComputerSeat::Think() {
    if (!OwnTurn() || Table.Match().State().Phase != tpRipping) return;
    const auto& state = Table.Match().State();
    std::optional<TCell> cell;
    // Both tests are needed: the number rules out a stopped weighing, the comparison a position
    // that changed without a new one being started.
    if (WeighedGeneration == Generation && SamePosition(WeighedState, state)) {
        if (!Weigher->isFinished()) {
            ThinkWaiting = true; // the mark shows as soon as the weighing is done
            return;
        }
        // The random choice is made here and not in the worker, which is given only Kind and the
        // state, so the match's generator is not shared between threads.
        cell = PickRip(Weigher->result(), Table.Match().Random());
    } else {
        // Nothing weighed for this position (a seat told nothing of the rip): weigh it here.
        cell = ChooseRip(Kind, state, Table.Match().Random());
    }
    if (!cell) return;
    Table.MarkRip(cell->Col, cell->Row);
    const int col = cell->Col;
    const int row = cell->Row;
    Schedule(MarkMs, [this, col, row] { TearMarked(col, row); });
}

void TComputerSeat::TearMarked(int col, int row) {
    // Done before the test, so the frame disappears even when the rip is no longer due.
    Table.HideMark();
    if (!OwnTurn() || Table.Match().State().Phase != tpRipping) return;
    Table.Rip(col, row);
}

// TSeating

TSeating::TSeating(ISeatTable& table, QObject* parent) : QObject(parent) {
    for (TSide side : {sdRoaches, sdFlies})
        Computers[side] = std::make_unique<TComputerSeat>(table, side, this);
}

TSeating::~TSeating() = default;

std::optional<TSide> TSeating::ComputerAgainstPerson() const {
    // Gives nothing for two computers, two people, or a computer facing a fixed seat.
    for (TSide side : {sdRoaches, sdFlies})
        if (ComputerPlays(side) && Seats[Opponent(side)] == &Person) return side;
    return std::nullopt;
}

void TSeating::Choose(const std::array<bool, SideCount>& computer, int strength) {
    // Steps left from the previous match must not act on the new one.
    StopComputers();
    const bool computersOnly = computer[sdRoaches] && computer[sdFlies];
    for (TSide side : {sdRoaches, sdFlies}) {
        Seats[side] = computer[side] ? static_cast<ISeat*>(Computers[side].get()) : &Person;
        // A fixed seat overrides both the person and the computer on its side, except when two
        // computers are to play each other.
        if (Fixed[side] && !computersOnly) Seats[side] = Fixed[side];
        Computers[side]->SetStrength(strength);
    }
    // A separate loop, so both sides are filled before any seat is told.
    for (TSide side : {sdRoaches, sdFlies})
        Tell(side, [](ISeat& seat) { seat.MatchStarting(); });
}

void TSeating::Tell(TSide side, std::function<void(ISeat&)> what) {
    ISeat* seat = Seats[side];
    // Queued, so the seat acts only after the caller has returned to the event loop. If the side
    // has a different occupant by then, the message is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, side, seat, what = std::move(what)] {
            if (Seats[side] == seat) what(*seat);
        },
        Qt::QueuedConnection);
}

void TSeating::TellOpponent(TSide moving, const TSeatAction& action) {
    const TSide other = Opponent(moving);
    // When one object sits on both sides, it made the move itself and needs no message.
    if (Seats[other] != Seats[moving])
        Tell(other, [action](ISeat& seat) { seat.OpponentActed(action); });
}

void TSeating::StopComputers() {
    for (auto& computer : Computers)
        computer->Stop();
}

void TSeating::Clear() {
    StopComputers();
    // Reaches fixed seats, which StopComputers does not; this must happen before Seats is
    // overwritten.
    for (ISeat* seat : Seats)
        seat->Stop();
    Seats = {&Person, &Person};
}

} // namespace zel::win
