// SPDX-License-Identifier: GPL-3.0-or-later
// The computer weighs its rips on a worker thread: its marks are still ChooseRip's tiles for
// the same state and random numbers, a weighing that comes back after the mark was due (a slow
// machine, held here by keeping the worker busy) is waited for, and one that outlives its rip
// (a new match, the end of the program) is dropped. "Подсказка" weighs on a worker of its own the
// same way: its frame is still the strongest's tile for the hint's own random numbers, shown once
// the weighing is back, and a rip, a new match or the exit meanwhile leaves nothing of it.

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <optional>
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
            Flow()->Seats().ComputerSeat(side).Workers().start([gate] { gate->acquire(); });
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
    return Flow()->Seats().ComputerSeat(Game().State().CurrentSide);
}

// The demonstration at the strongest, the slowest weighing, up to its first rip phase.
void StartStrongestDemonstration() {
    Parts().mmStrength->actions().last()->trigger();
    Parts().btDemo->trigger();
    Flow()->namestimer->start(); // the opener is stopped under test
    QTRY_VERIFY(Room()->Demonstration.Running());
    QCOMPARE(SeatToMove().Strength(), zel::MaxStrength);
}

bool RipDue() {
    return Game().State().Phase == zel::tpRipping && !MainForm->Mark()->isVisible();
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Holds the hint's worker busy until released, as TWorkerHold does the computer's.
class THintHold {
  public:
    ~THintHold() { Release(); }
    void Hold() {
        if (Holding) return;
        Holding = true;
        auto gate = Gate;
        Room()->Hint.Weighing().Workers().start([gate] { gate->acquire(); });
    }
    void Release() {
        if (!Holding) return;
        Holding = false;
        Gate->release(1);
    }

  private:
    std::shared_ptr<QSemaphore> Gate = std::make_shared<QSemaphore>();
    bool Holding = false;
};

// Two persons, the names given, up to the first turn's rips: "OK", "ПУСК", "СТОП" at once.
void PersonsMatchUpToRips() {
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    NamesForm->Edit1->setText(QStringLiteral("ROACH"));
    NamesForm->Edit2->setText(QStringLiteral("FLY"));
    Click(NamesForm->btPlay);
    QTRY_VERIFY(fmAnno->isVisible());
    Click(fmAnno->Button1);
    Click(XForm->btPusk);
    Click(XForm->btPusk);
    QCOMPARE(Game().State().Phase, zel::tpRipping);
    QVERIFY(Parts().btHint->isEnabled());
}

std::optional<zel::TCell> StrongestsHint() {
    zel::TSeededRandom same(THint::HintSeed);
    return zel::ChooseRip(zel::StrengthPlayer(zel::MaxStrength), Game().State(), same);
}

QPoint MarkAt(zel::TCell cell) {
    return QPoint(cell.Col * 56, cell.Row * 56);
}

} // namespace

class TstComputerWorker : public QObject {
    Q_OBJECT
  private slots:
    void marksChooseRipsTileOnTimeOrLate();
    void newMatchDropsTheWeighing();
    void exitWhileWeighing();
    void hintFramesTheStrongestsTileOnceWeighed();
    void hintOutlivedByItsPositionIsDropped_data();
    void hintOutlivedByItsPositionIsDropped();
    void exitWhileTheHintWeighs();
};

void TstComputerWorker::marksChooseRipsTileOnTimeOrLate() {
    TTestProgram program(4242);
    QVERIFY(program.Created);
    TWorkerHold hold; // let go before the program goes
    StartStrongestDemonstration();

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
        const auto expected =
            zel::ChooseRip(zel::StrengthPlayer(zel::MaxStrength), Game().State(), same);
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
    StartStrongestDemonstration();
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
        StartStrongestDemonstration();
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

void TstComputerWorker::hintFramesTheStrongestsTileOnceWeighed() {
    for (const int seed : {55, 7, 2024}) {
        TTestProgram program(seed);
        QVERIFY(program.Created);
        THintHold hold;
        PersonsMatchUpToRips();
        const auto expected = StrongestsHint();
        QVERIFY(expected);
        // Held: the question waits on the worker, the windows go on, no frame yet.
        hold.Hold();
        Parts().btHint->trigger();
        QVERIFY(Room()->Hint.Weighing().Weighing());
        QTest::qWait(100);
        QVERIFY(!MainForm->Mark()->isVisible());
        // Asked again meanwhile: the one weighing answers.
        QSignalSpy dropped(&Room()->Hint.Weighing(), &THintWeigher::StaleWeighingDropped);
        Parts().btHint->trigger();
        hold.Release();
        QTRY_VERIFY(MainForm->Mark()->isVisible());
        QCOMPARE(MainForm->Mark()->geometry().topLeft(), MarkAt(*expected));
        QCOMPARE(dropped.count(), 0);
        QCOMPARE(Game().State().Phase, zel::tpRipping); // nothing torn
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->Mark()->isVisible(), THint::HintMs + 1000);
    }
}

void TstComputerWorker::hintOutlivedByItsPositionIsDropped_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a rip") << QStringLiteral("rip");
    QTest::newRow("F2, a new match") << QStringLiteral("new match");
    QTest::newRow("F2's question, answered no") << QStringLiteral("dialog");
}

void TstComputerWorker::hintOutlivedByItsPositionIsDropped() {
    QFETCH(QString, what);
    TTestProgram program(61);
    QVERIFY(program.Created);
    THintHold hold;
    PersonsMatchUpToRips();
    const auto hinted = StrongestsHint();
    QVERIFY(hinted);
    hold.Hold();
    Parts().btHint->trigger();
    QVERIFY(Room()->Hint.Weighing().Weighing());
    if (what == QStringLiteral("rip")) {
        // Another tile than the hinted one, torn while the hint weighs.
        const zel::TCell other{std::uint8_t(hinted->Col == 0 ? 1 : 0), hinted->Row};
        const QPoint at(other.Col * 56 + 27, other.Row * 56 + 27);
        Parts().ScrollBox->ensureVisible(at.x(), at.y());
        QTest::mouseClick(Parts().imField, Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, 10000);
    } else {
        Parts().N3->trigger();
        QTRY_VERIFY(fmRestart->isVisible());
        if (what == QStringLiteral("new match")) {
            Click(fmRestart->btDa);
            QTRY_VERIFY(NamesForm->isVisible());
        }
    }
    // The weighing comes back under the question, or after the position it was for is gone.
    hold.Release();
    QTRY_VERIFY(!Room()->Hint.Weighing().Weighing());
    QTest::qWait(200);
    QVERIFY(!MainForm->Mark()->isVisible());
    if (what == QStringLiteral("dialog")) {
        Click(fmRestart->btNet);
        QTRY_VERIFY(!fmRestart->isVisible());
        QTest::qWait(200);
        QVERIFY2(!MainForm->Mark()->isVisible(), "nothing shows once the question is gone");
        QCOMPARE(Game().State().Phase, zel::tpRipping);
    }
}

void TstComputerWorker::exitWhileTheHintWeighs() {
    THintHold hold;
    std::thread releaser;
    {
        TTestProgram program(62);
        QVERIFY(program.Created);
        const auto guard = qScopeGuard([&] {
            if (!releaser.joinable()) hold.Release();
        });
        PersonsMatchUpToRips();
        hold.Hold();
        Parts().btHint->trigger();
        QVERIFY(Room()->Hint.Weighing().Weighing());
        // Let go only once the program is on its way out: the flow waits for its worker.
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
