// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog asked for while a tile is being torn: it opens once the rip is over, and not at all
// when the rip itself ends in the handover window, so two dialogs are never in charge at once.
#include <QTest>

#include "tests/windows/WindowFixture.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Player 1 has drawn `rips` and has just clicked a plain tile: the rip is being animated.
void StartRip(int rips) {
    Flow()->namestimerTimer();
    QTest::mouseClick(NamesForm->btPlay, Qt::LeftButton);
    QTest::mouseClick(fmAnno->Button1, Qt::LeftButton);
    QTest::mouseClick(XForm->btPusk, Qt::LeftButton);
    QTest::mouseClick(XForm->btPusk, Qt::LeftButton);
    Game().MutableState().RipsLeft = rips;
    Game().MutableState().Grid[CellIndex(0, 9)] = tkUp;
    Flow()->OnFieldChanged();
    QTest::mouseClick(Parts().imField, Qt::LeftButton, {}, QPoint(20, 9 * 56 + 20));
    QVERIFY(Parts().tmRip->isActive());
}

void FinishRip() {
    Parts().tmRip->stop(); // ticks come from here, one by one
    for (int i = 0; i < 100 && Game().State().Phase == tpRipRunning; ++i)
        MainForm->Field().tmRipTimer();
    QCOMPARE(Game().State().Phase == tpRipRunning, false);
}

} // namespace

class TstRipDialogs : public QObject {
    Q_OBJECT
  private slots:
    void dialogWaitsForTheRip_data() {
        QTest::addColumn<bool>("exit");
        QTest::newRow("Новая (F2)") << false;
        QTest::newRow("Выход (and close requests)") << true;
    }

    void dialogWaitsForTheRip() {
        QFETCH(bool, exit);
        TTestProgram p;
        QVERIFY(p.Created);
        StartRip(2);
        QWidget* dialog = exit ? static_cast<QWidget*>(fmExit) : fmRestart;
        exit ? Parts().mmExit->trigger() : Parts().N3->trigger();
        QTest::qWait(20);
        QVERIFY(!dialog->isVisible());
        FinishRip();
        QCOMPARE(Game().State().Phase, tpRipping); // the same player rips on
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!MainForm->isEnabled());
    }

    void ripEndingTheTurnDropsTheDialog_data() { dialogWaitsForTheRip_data(); }

    void ripEndingTheTurnDropsTheDialog() {
        QFETCH(bool, exit);
        TTestProgram p;
        QVERIFY(p.Created);
        StartRip(1);
        QWidget* dialog = exit ? static_cast<QWidget*>(fmExit) : fmRestart;
        exit ? Parts().mmExit->trigger() : Parts().N3->trigger();
        FinishRip();
        QVERIFY(fmAnno->isVisible());
        QTest::qWait(50);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(Snapshot(),
                 QStringLiteral("main- side- names+ anno+ restart+ winner+ scroll+ | anno"));
    }
};

QTEST_MAIN(TstRipDialogs)
#include "tst_rip_dialogs.moc"
