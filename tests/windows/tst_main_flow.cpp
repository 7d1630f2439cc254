// SPDX-License-Identifier: GPL-3.0-or-later
// The main window among the program's other windows: close requests, F2, the names opener
// and the answers to the turn cycle.
#include <QtTest>

#include "core/Match.h"
#include "tests/sound/FakeAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

struct TProgramFixture {
    testing::TTestProgram program{9, testing::noRunning};

    TProgramFixture() {
        QVERIFY(program.Created);
        Flow()->namestimer->stop();
        Parts().tmRes->stop();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    }
};

} // namespace

class TstMainFlow : public QObject {
    Q_OBJECT
  private slots:
    void closeRequestShowsExitWindow();
    void f2FromSidePanel();
    void namesOpener();
    void openerDueWhenThePlayerPlays_data();
    void openerDueWhenThePlayerPlays();
    void handoverAndWinner();
};

void TstMainFlow::closeRequestShowsExitWindow() {
    TProgramFixture f;
    QVERIFY(!MainForm->close());
    QVERIFY(MainForm->isVisible());
    QVERIFY(fmExit->isVisible());
    QVERIFY(!MainForm->isEnabled());
    // The same while the main window is disabled behind a dialog.
    fmExit->btNet->click();
    QVERIFY(!fmExit->isVisible());
    QVERIFY(MainForm->isEnabled());
}

void TstMainFlow::f2FromSidePanel() {
    TProgramFixture f;
    XForm->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(XForm));
    QTest::keyClick(XForm, Qt::Key_F2);
    QVERIFY(fmRestart->isVisible());
    QVERIFY(!MainForm->isEnabled());
    fmRestart->btNet->click();
    QVERIFY(!fmRestart->isVisible());
    QVERIFY(MainForm->isEnabled());

    // While the main window is disabled (a dialog is up) F2 does nothing.
    MainForm->setEnabled(false);
    XForm->activateWindow();
    QTest::keyClick(XForm, Qt::Key_F2);
    QVERIFY(!fmRestart->isVisible());
}

void TstMainFlow::namesOpener() {
    TProgramFixture f;
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!Flow()->namestimer->isActive());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(!XForm->isEnabled());
}

void TstMainFlow::openerDueWhenThePlayerPlays_data() {
    QTest::addColumn<bool>("computer");
    QTest::newRow("two persons") << false;
    QTest::newRow("against the computer") << true;
}

// The opener can be on its way while the names window is up (the network window was closed,
// a network match ended). Once "Играть !" is pressed, it must not bring the names window back
// over the new match's handover.
void TstMainFlow::openerDueWhenThePlayerPlays() {
    QFETCH(bool, computer);
    TProgramFixture f;
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    if (computer) NamesForm->cbOpponent->setCurrentIndex(1);
    Flow()->namestimer->start();
    NamesForm->btPlay->click();
    QVERIFY(fmAnno->isVisible());
    QTest::qWait(4 * Flow()->namestimer->interval());
    QVERIFY(!Flow()->namestimer->isActive());
    QVERIFY(!NamesForm->isVisible());
    QCOMPARE(Game().State().Phase, tpHandover);
}

void TstMainFlow::handoverAndWinner() {
    TProgramFixture f;
    Game().SetPlayerNames("ВАСЯ", "ПЕТЯ");
    Parts().btStartGame->click();
    QVERIFY(Game().State().Phase == tpHandover);
    Game().PassTurn();
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(fmAnno->PlName->text(), QStringLiteral("ПЕТЯ"));
    QCOMPARE(Parts().StatusBar1->PanelText(0), QStringLiteral("ПЕТЯ"));
    fmAnno->Button1->click();
    QVERIFY(Parts().oPanel->isVisible());

    Flow()->OnMatchOver(moPlayer1Wins);
    QVERIFY(fmWinner->isVisible());
    QVERIFY(!MainForm->isEnabled());
}

QTEST_MAIN(TstMainFlow)
#include "tst_main_flow.moc"
