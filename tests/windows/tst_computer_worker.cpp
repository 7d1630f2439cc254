// SPDX-License-Identifier: GPL-3.0-or-later
// The computer weighs its rips on a worker thread: its marks are still ChooseRip's tiles for
// the same state and random numbers, a weighing that comes back after the mark was due (a slow
// machine, held here by keeping the worker busy) is waited for, and one that outlives its rip
// (a new match, the end of the program) is dropped.

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <thread>

#include "core/Computer.h"
#include "tests/windows/WindowFixture.h"
#include "windows/Seats.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Keeps the computer's worker threads busy until released, so that a weighing started meanwhile
// waits in the queue as it would on a machine too slow for the seat's pace.
class TWorkerHold {
  public:
    ~TWorkerHold() { Release(); }
    void Hold() {
        if (Holding) return;
        Holding = true;
        for (zel::TSide side : {zel::sdRoaches, zel::sdFlies}) {
            auto gate = Gate;
            Flow()->ComputerSeat(side).Workers().start([gate] { gate->acquire(); });
        }
    }
    void Release() {
        if (!Holding) return;
        Holding = false;
        Gate->release(2);
    }

  private:
    std::shared_ptr<QSemaphore> Gate = std::make_shared<QSemaphore>();
    bool Holding = false;
};

TComputerSeat& SeatToMove() {
    return Flow()->ComputerSeat(Game().State().CurrentSide);
}

// The demonstration at "Мастер", the slowest weighing, up to its first rip phase.
void StartMasterDemonstration() {
    Parts().btMaster->trigger();
    Parts().btDemo->trigger();
    Flow()->namestimer->start(); // the opener is stopped under test
    QTRY_VERIFY(Flow()->Demonstrating());
    QCOMPARE(SeatToMove().Strength(), zel::MaxStrength);
}

bool RipDue() {
    return Game().State().Phase == zel::tpRipping && !MainForm->Mark()->isVisible();
}

} // namespace

class TstComputerWorker : public QObject {
    Q_OBJECT
  private slots:
    void marksChooseRipsTileOnTimeOrLate();
    void newMatchDropsTheWeighing();
    void exitWhileWeighing();
};

void TstComputerWorker::marksChooseRipsTileOnTimeOrLate() {
    TTestProgram program(4242);
    QVERIFY(program.Created);
    TWorkerHold hold; // let go before the program goes
    StartMasterDemonstration();

    int checked = 0, late = 0;
    QElapsedTimer clock;
    clock.start();
    while (checked < 8 && !fmWinner->isVisible() && clock.elapsed() < 60000) {
        // Every other rip the worker is held before the rip is due.
        if (checked % 2 == 1) hold.Hold();
        QTRY_VERIFY_WITH_TIMEOUT(fmWinner->isVisible() || RipDue(), 10000);
        if (fmWinner->isVisible()) break;
        // The random numbers as they stand now are the ones the pick draws from.
        zel::TScriptedRandom same = program.Random;
        const auto expected = zel::ChooseRip(zel::pkMaster, Game().State(), same);
        QVERIFY(expected);
        if (checked % 2 == 1) {
            QTRY_VERIFY(SeatToMove().Weighing());
            QTest::qWait(TComputerSeat::ThinkMs + 200);
            QVERIFY2(!MainForm->Mark()->isVisible(), "no mark before the weighing is done");
            QVERIFY(SeatToMove().StepPending());
            QCOMPARE(Game().State().Phase, zel::tpRipping);
            hold.Release();
            ++late;
        }
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->Mark()->isVisible(), 3000);
        QCOMPARE(MainForm->Mark()->geometry().topLeft(),
                 QPoint(expected->Col * 56, expected->Row * 56));
        ++checked;
        // Torn, and the mark gone, before the next one.
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->Mark()->isVisible(), 3000);
        QCOMPARE(MainForm->SelCol(), expected->Col);
        QCOMPARE(MainForm->SelRow(), expected->Row);
    }
    QVERIFY(checked >= 4);
    QVERIFY(late >= 2);
}

void TstComputerWorker::newMatchDropsTheWeighing() {
    TTestProgram program(31);
    QVERIFY(program.Created);
    TWorkerHold hold;
    StartMasterDemonstration();
    hold.Hold();
    QTRY_VERIFY_WITH_TIMEOUT(RipDue() && SeatToMove().Weighing(), 8000);
    TComputerSeat& seat = SeatToMove();
    QSignalSpy dropped(&seat, &TComputerSeat::StaleWeighingDropped);

    // F2 ends the demonstration straight in the names window while the weighing waits.
    Parts().N3->trigger();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!seat.Weighing());
    QVERIFY(!seat.StepPending());
    hold.Release();
    QTRY_COMPARE(dropped.count(), 1);
    QTest::qWait(TComputerSeat::ThinkMs + TComputerSeat::MarkMs);
    QVERIFY(!MainForm->Mark()->isVisible());
    QVERIFY(!seat.StepPending());
    QCOMPARE(Game().State().Phase, zel::tpNamesEntry);
    QVERIFY(!Parts().tmRip->isActive());
}

void TstComputerWorker::exitWhileWeighing() {
    TWorkerHold hold;
    std::thread releaser;
    {
        TTestProgram program(32);
        QVERIFY(program.Created);
        // Should a check fail before the end, the worker is let go before the program goes.
        const auto guard = qScopeGuard([&] {
            if (!releaser.joinable()) hold.Release();
        });
        StartMasterDemonstration();
        hold.Hold();
        QTRY_VERIFY_WITH_TIMEOUT(RipDue() && SeatToMove().Weighing(), 8000);
        QTest::qWait(TComputerSeat::ThinkMs + 50); // its mark due and waiting
        QVERIFY(SeatToMove().StepPending());
        // Let go only once the program is on its way out: its seats wait for their workers.
        releaser = std::thread([&hold] {
            QThread::msleep(300);
            hold.Release();
        });
    }
    releaser.join();
    QCoreApplication::processEvents(); // whatever the worker posted finds nobody
}

QTEST_MAIN(TstComputerWorker)
#include "tst_computer_worker.moc"
