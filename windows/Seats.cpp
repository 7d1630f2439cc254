// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Seats.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "core/Match.h"
#include "windows/MatchFlow.h"

namespace zel::win {

QString CountOf(int n, const char* one, const char* few, const char* many) {
    const int tens = n % 100, units = n % 10;
    const char* word = (tens >= 11 && tens <= 14)   ? many
                       : units == 1                 ? one
                       : (units >= 2 && units <= 4) ? few
                                                    : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

QString TurnSummaryText(const TTurnTally& tally) {
    QStringList torn;
    torn << CountOf(tally.Tiles, "плитка", "плитки", "плиток");
    if (tally.Insects[sdRoaches] > 0)
        torn << CountOf(tally.Insects[sdRoaches], "таракан", "таракана", "тараканов");
    if (tally.Insects[sdFlies] > 0) torn << CountOf(tally.Insects[sdFlies], "муха", "мухи", "мух");
    const auto cost = [](int lost) {
        return lost > 0 ? QStringLiteral("−%1").arg(lost) : QStringLiteral("0");
    };
    return QStringLiteral("Компьютер: %1 — %2; энергия тараканов %3, мух %4.")
        .arg(CountOf(tally.Rips, "рывок", "рывка", "рывков"), torn.join(QStringLiteral(", ")),
             cost(tally.Cost[sdRoaches]), cost(tally.Cost[sdFlies]));
}

TComputerSeat::TComputerSeat(TMatchFlow& flow, TSide side, QObject* parent)
    : QObject(parent), Flow(flow), OwnSide(side) {
    StepTimer = new QTimer(this);
    StepTimer->setObjectName(QStringLiteral("tmComputer"));
    StepTimer->setSingleShot(true);
    connect(StepTimer, &QTimer::timeout, this, [this] {
        if (!PendingStep) return;
        if (Flow.HeldUp(PendingNeedsMain)) {
            StepTimer->start(WaitMs);
            return;
        }
        auto step = std::move(PendingStep);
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

namespace {

// What the weighing reads of the state: a result for another position is of no use.
bool SamePosition(const TMatchState& a, const TMatchState& b) {
    return a.Grid == b.Grid && a.Energy == b.Energy && a.CurrentSide == b.CurrentSide &&
           a.RipsLeft == b.RipsLeft;
}

} // namespace

void TComputerSeat::SetStrength(int strength) {
    StrengthNow = std::clamp(strength, MinStrength, MaxStrength);
}

bool TComputerSeat::OwnTurn() const {
    const auto& s = Flow.Match().State();
    return s.CurrentSide == OwnSide && s.Phase != tpMatchOver && s.Phase != tpNamesEntry;
}

bool TComputerSeat::StepPending() const {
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
    PendingStep = std::move(step);
    PendingNeedsMain = needMain;
    StepTimer->start(ms);
}

void TComputerSeat::HandoverShown() {
    if (!OwnTurn()) return;
    // The handover window names the computer, then closes as if "OK" had been pressed.
    Schedule(
        HandoverMs, [this] { Flow.AcknowledgeHandover(); }, false);
}

void TComputerSeat::DrawAwaited() {
    if (!OwnTurn()) return;
    Schedule(PuskMs, [this] { PressPusk(); });
}

void TComputerSeat::PressPusk() {
    if (!OwnTurn() || Flow.Match().State().Phase != tpAwaitDraw) return;
    Flow.PressDraw();
    const int ticks = DrawTicksBeforeStop(Flow.Match().Random());
    Schedule(ticks * Flow.DrawInterval() + StopSlackMs, [this] { PressStop(); });
}

void TComputerSeat::PressStop() {
    if (!OwnTurn() || Flow.Match().State().Phase != tpDrawing) return;
    Flow.PressDraw();
}

void TComputerSeat::RipsLeft(int) {
    if (!OwnTurn() || Flow.Match().State().Phase != tpRipping) return;
    StartWeighing();
    Schedule(ThinkMs, [this] { Think(); });
}

void TComputerSeat::StartWeighing() {
    ++Generation;
    ThinkWaiting = false;
    WeighedState = Flow.Match().State();
    WeighedGeneration = Generation;
    // The worker has its own copies of everything it reads.
    Weigher->setFuture(QtConcurrent::run(WorkerPool, WeighRips, Kind, WeighedState));
}

void TComputerSeat::WeighingDone() {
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
    if (!OwnTurn() || Flow.Match().State().Phase != tpRipping) return;
    const auto& state = Flow.Match().State();
    std::optional<TCell> cell;
    if (WeighedGeneration == Generation && SamePosition(WeighedState, state)) {
        if (!Weigher->isFinished()) {
            ThinkWaiting = true; // the mark shows as soon as the weighing is done
            return;
        }
        cell = PickRip(Weigher->result(), Flow.Match().Random());
    } else {
        // Nothing weighed for this position (a seat told nothing of the rip): weigh it here.
        cell = ChooseRip(Kind, state, Flow.Match().Random());
    }
    if (!cell) return;
    Flow.MarkRip(cell->Col, cell->Row);
    const int col = cell->Col;
    const int row = cell->Row;
    Schedule(MarkMs, [this, col, row] { TearMarked(col, row); });
}

void TComputerSeat::TearMarked(int col, int row) {
    Flow.HideMark();
    if (!OwnTurn() || Flow.Match().State().Phase != tpRipping) return;
    Flow.Rip(col, row);
}

// THintWeigher

THintWeigher::THintWeigher(QObject* parent) : QObject(parent) {
    WorkerPool = new QThreadPool(this);
    WorkerPool->setObjectName(QStringLiteral("HintWorker"));
    WorkerPool->setMaxThreadCount(1);
    Weigher = new QFutureWatcher<TRipWeighing>(this);
    connect(Weigher, &QFutureWatcher<TRipWeighing>::finished, this, &THintWeigher::Done);
}

THintWeigher::~THintWeigher() {
    Weigher->disconnect(this);
    WorkerPool->waitForDone();
}

void THintWeigher::Ask(const TMatchState& state) {
    if (Weighing() && SamePosition(AskedState, state)) return;
    // A weighing still running is left to finish; the watcher follows only the new one.
    const bool left = Weigher->isRunning();
    ++Generation;
    AskedGeneration = Generation;
    AskedState = state;
    if (left) emit StaleWeighingDropped();
    Weigher->setFuture(
        QtConcurrent::run(WorkerPool, WeighRips, StrengthPlayer(MaxStrength), AskedState));
}

void THintWeigher::Drop() {
    ++Generation;
}

bool THintWeigher::Weighing() const {
    return Weigher->isRunning() && AskedGeneration == Generation;
}

bool THintWeigher::WeighedFor(const TMatchState& state) const {
    return AskedGeneration == Generation && Weigher->isFinished() &&
           SamePosition(AskedState, state);
}

TRipWeighing THintWeigher::Result() const {
    return Weigher->result();
}

void THintWeigher::Done() {
    if (AskedGeneration != Generation) {
        emit StaleWeighingDropped();
        return;
    }
    emit Weighed();
}

} // namespace zel::win
