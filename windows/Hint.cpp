// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Hint.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "core/Match.h"
#include "core/Random.h"
#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"
#include "windows/Seats.h"

namespace zel::win {

// Asks a worker thread which tile to rip and marks the answer on the field for HintMs. Show()
// hands the current position to THintWeigher, whose Weighed signal leads to THint::Weighed(); that
// checks the conditions and the position again before marking. Two generation counters tell a
// current result from one outdated by Drop() or a newer question.
THint::THint(TMatchFlow& flow, QObject* parent) : QObject(parent), Flow(flow) {
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { Flow.HideMark(); });
    Weigher = new THintWeigher(this);
    connect(Weigher, &THintWeigher::Weighed, this, &THint::Weighed);
    Flow.Assistants().Add(*this);
}

bool THint::Available() const {
    const auto& s = Flow.Match().State();
    auto* main = Flow.Windows().Find<TMainForm>();
    return !Flow.ComputersMatch() && s.Phase == tpRipping && s.RipsLeft > 0 &&
           Flow.Seats().Seat(s.CurrentSide).TakesLocalInput() && main && main->isEnabled();
}

void THint::StepTaken() {
    if (auto* main = Flow.Windows().Find<TMainForm>()) main->EnableHint(Available());
}

void THint::MarksHidden() {
    Timer->stop();
    Weigher->Drop();
}

void THint::Show() {
    if (Available()) Weigher->Ask(Flow.Match().State());
}

void THint::Weighed() {
    if (!Available() || !Weigher->WeighedFor(Flow.Match().State())) return;
    zel::TSeededRandom random(HintSeed);
    const auto cell = zel::PickRip(Weigher->Result(), random);
    if (!cell) return;
    Flow.MarkCell(cell->Col, cell->Row);
    if (auto* main = Flow.Windows().Find<TMainForm>()) main->SpeakHint(cell->Col, cell->Row);
    Timer->start(HintMs);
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
    // Disconnected first, so no result reaches Done() during the wait for the worker.
    Weigher->disconnect(this);
    WorkerPool->waitForDone();
}

void THintWeigher::Ask(const TMatchState& state) {
    // After a Drop() the same position is weighed anew, since Weighing() is then false.
    if (Weighing() && SamePosition(AskedState, state)) return;
    // A weighing still running is left to finish; the watcher follows only the new one.
    const bool left = Weigher->isRunning();
    ++Generation;
    AskedGeneration = Generation;
    AskedState = state;
    if (left) emit StaleWeighingDropped();
    // The worker gets its own copy of AskedState, so a later Ask() cannot change it. With one
    // thread in the pool, a new weighing waits until the old one has finished.
    Weigher->setFuture(
        QtConcurrent::run(WorkerPool, WeighRips, StrengthPlayer(MaxStrength), AskedState));
}

void THintWeigher::Drop() {
    // The worker runs on; only its result is outdated. If Ask() set both counters to 1, this makes
    // Generation 2, and Done() finds 1 against 2.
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
    // result() would block while the weighing runs, so check WeighedFor() first.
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
