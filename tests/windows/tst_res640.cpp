// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution check on a 640x480 screen whose platform reports no window frame: the first
// check's message and the small layout, a desktop that grows, shrinks below 640 or changes
// while the About window is open or the game is minimised, the names-window wait and the shift
// at each handover.
#include "tests/windows/ResFixture.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

const QSize Screen640(640, 480);

// Starts the program with the message log in place and waits for the small layout and the
// names window.
bool StartSmall(TResProgram& program, TMessageLog& log) {
    if (!program.Created) return false;
    return QTest::qWaitFor([&] { return NamesForm->isVisible(); }, 2000) &&
           log.Texts == QStringList{MsgToSmallLayout};
}

} // namespace

class TstRes640 : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void startShowsBoxThenSmallLayoutThenNames();
    void screenGrowsTo800();
    void growingBehindNamesWindowRealBox();
    void openerFiresWhileBoxIsOpen();
    void narrowerScreenOnlyCentresDialogs();
    void aboutWindowSuspendsCheck();
    void minimisingSuspendsCheck();
    void noSecondBoxWhileOneIsOpen();
    void handoverShift();
    void namesOpenerWaitRule();
    void switchHandlersInvertBothMarks();
    void firstShowUsesDesignFrame();
};

void TstRes640::initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), Screen640));
}

// The real information box: M1 comes before the names window, which waits while the box is
// open; "OK" brings the small layout at 48, 27, then the names window.
void TstRes640::startShowsBoxThenSmallLayoutThenNames() {
    TBoxCloser closer;
    TResProgram program;
    QVERIFY(program.Created);
    QVERIFY(!NamesForm->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(NamesForm->isVisible(), 3000);
    QCOMPARE(closer.Boxes.size(), 1);
    const TBoxCloser::TBox& box = closer.Boxes[0];
    QCOMPARE(box.Title, QStringLiteral("Information"));
    QCOMPARE(box.Text, QStringLiteral("Вы работаете в разрешении экрана 640x480. Нажмите \"OK\" "
                                      "для переадаптации главного окна программы"));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.Modal);
    QVERIFY(box.Enabled);
    QVERIFY(box.NamesVisible.size() >= 10);
    QVERIFY(!box.NamesVisible.contains(true));
    QVERIFY(!box.CheckRunning.contains(true));
    QVERIFY(!box.MainSmall.contains(true));

    CheckLayout(SmallValues, SmallValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->frameGeometry().topLeft(), QPoint(48, 27));
    QCOMPARE(MainForm->size(), QSize(537, Parts().MainMenu1->height() + 377));
    QVERIFY(Parts().tmRes->isActive());
    QVERIFY(!Flow()->namestimer->isActive());
    // The side panel docks to the small window.
    QTRY_COMPARE(XForm->pos(), QPoint(48 - 56, 27));
}

// The desktop grows to 800x600: M2, the large layout, centred; the visible dialogs centred.
void TstRes640::screenGrowsTo800() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    NamesForm->move(3, 4);
    fmExit->show();
    fmExit->move(7, 9);
    fmRestart->show(); // not one of the windows the check centres
    fmRestart->move(11, 12);
    const QPoint exitAt = fmExit->pos();

    ScreenRectSource = [] { return QRect(0, 0, 800, 600); };
    QTRY_COMPARE(log.Texts.size(), 2);
    QCOMPARE(log.Texts[1], MsgToLargeLayout);
    QCOMPARE(log.CheckRunning, (QList<bool>{false, false}));
    CheckLayout(LargeValues, LargeValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->pos(), QPoint(59, 31));
    QCOMPARE(NamesForm->pos(), Centred({800, 600}, NamesForm->frameGeometry().size()));
    QVERIFY(fmExit->pos() != exitAt);
    QCOMPARE(fmExit->pos(), Centred({800, 600}, fmExit->frameGeometry().size()));
    QCOMPARE(fmRestart->pos(), QPoint(11, 12));
    QVERIFY(Parts().tmRes->isActive());
    QTRY_COMPARE(XForm->pos(), QPoint(59 - 56, 31));

    // Once adapted, the dialogs are left where the user puts them.
    NamesForm->move(5, 5);
    QTest::qWait(30);
    QCOMPARE(NamesForm->pos(), QPoint(5, 5));
    QCOMPARE(log.Texts.size(), 2);

    // And back to 640: M1 again and the small layout.
    ScreenRectSource = [] { return QRect(0, 0, 640, 480); };
    QTRY_COMPARE(log.Texts.size(), 3);
    QCOMPARE(log.Texts[2], MsgToSmallLayout);
    CheckLayout(SmallValues, SmallValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->pos(), QPoint(48, 27));
}

// The real box for M2 while the names window is up and the main window disabled: the box
// takes input, and the names window is centred after the switch.
void TstRes640::growingBehindNamesWindowRealBox() {
    TBoxCloser closer;
    TResProgram program;
    QVERIFY(program.Created);
    QTRY_VERIFY_WITH_TIMEOUT(NamesForm->isVisible(), 3000);
    QVERIFY(!MainForm->isEnabled());
    NamesForm->move(0, 0);
    ScreenRectSource = [] { return QRect(0, 0, 1024, 768); };
    QTRY_COMPARE_WITH_TIMEOUT(closer.Boxes.size(), 2, 3000);
    QTRY_VERIFY(Parts().btHiRes->isChecked());
    const TBoxCloser::TBox& box = closer.Boxes[1];
    QCOMPARE(box.Text, MsgToLargeLayout);
    QCOMPARE(box.Title, QStringLiteral("Information"));
    QVERIFY(box.Enabled);
    QVERIFY(!box.CheckRunning.contains(true));
    QCOMPARE(MainForm->pos(), Centred({1024, 768}, LargeValues.Outer));
    QCOMPARE(NamesForm->pos(), Centred({1024, 768}, NamesForm->frameGeometry().size()));
}

// The opener does not wait for M2 on a wider screen: it disables the main window while the box
// is open, and the box still takes its "OK".
void TstRes640::openerFiresWhileBoxIsOpen() {
    TBoxCloser closer(30);
    TResProgram program;
    QVERIFY(program.Created);
    QTRY_VERIFY_WITH_TIMEOUT(NamesForm->isVisible(), 3000);
    NamesForm->hide();
    MainForm->setEnabled(true);
    Flow()->namestimer->start();
    ScreenRectSource = [] { return QRect(0, 0, 1024, 768); };
    QTRY_COMPARE_WITH_TIMEOUT(closer.Boxes.size(), 2, 3000);
    QTRY_VERIFY(Parts().btHiRes->isChecked());
    const TBoxCloser::TBox& box = closer.Boxes[1];
    QCOMPARE(box.Text, MsgToLargeLayout);
    QVERIFY(box.NamesVisible.contains(true));
    QVERIFY(box.Enabled);
}

// Below 640: no message, no layout, but the visible names, handover, winner and exit windows
// are brought forward and centred at every tick; hidden ones and the restart window stay.
void TstRes640::narrowerScreenOnlyCentresDialogs() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    const QRect mainBefore = MainForm->frameGeometry();
    ScreenRectSource = [] { return QRect(0, 0, 600, 440); };
    for (TForm* dialog : std::initializer_list<TForm*>{NamesForm, fmAnno, fmWinner, fmExit}) {
        dialog->show();
        dialog->move(1, 2);
    }
    fmRestart->show();
    fmRestart->move(1, 2);
    for (TForm* dialog : std::initializer_list<TForm*>{NamesForm, fmAnno, fmWinner, fmExit})
        QTRY_COMPARE(dialog->pos(), Centred({600, 440}, dialog->frameGeometry().size()));
    QCOMPARE(fmRestart->pos(), QPoint(1, 2));
    // At every tick, not once.
    fmAnno->move(20, 30);
    QTRY_COMPARE(fmAnno->pos(), Centred({600, 440}, fmAnno->frameGeometry().size()));
    // A hidden dialog is left alone.
    fmWinner->hide();
    fmWinner->move(4, 4);
    QTest::qWait(20);
    QCOMPARE(fmWinner->pos(), QPoint(4, 4));

    QCOMPARE(log.Texts.size(), 1);
    QVERIFY(Parts().btLowRes->isChecked());
    QCOMPARE(MainForm->frameGeometry(), mainBefore);
    for (TForm* dialog : std::initializer_list<TForm*>{fmAnno, fmExit, fmRestart})
        dialog->hide();
}

// With the About window open nothing is checked; the first tick after it closes is.
void TstRes640::aboutWindowSuspendsCheck() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    int seenWhileOpen = -1;
    bool smallWhileOpen = false;
    QTimer::singleShot(10, [&] {
        ScreenRectSource = [] { return QRect(0, 0, 1024, 768); };
        QTimer::singleShot(40, [&] {
            seenWhileOpen = log.Texts.size();
            smallWhileOpen = Parts().btLowRes->isChecked();
            fmAbout->Button1->click();
        });
    });
    Parts().btAbout->trigger(); // modal: returns when it has closed
    QCOMPARE(seenWhileOpen, 1);
    QVERIFY(smallWhileOpen);
    QTRY_COMPARE(log.Texts.size(), 2);
    QCOMPARE(log.Texts[1], MsgToLargeLayout);
    QCOMPARE(MainForm->pos(), Centred({1024, 768}, LargeValues.Outer));
}

// Minimised, nothing is checked; after the restore a mismatch brings its message at once.
void TstRes640::minimisingSuspendsCheck() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    MainForm->showMinimized();
    QVERIFY(MainForm->AppMinimized());
    QVERIFY(!Parts().tmRes->isActive());
    ScreenRectSource = [] { return QRect(0, 0, 800, 600); };
    QTest::qWait(30);
    QCOMPARE(log.Texts.size(), 1);
    QVERIFY(Parts().btLowRes->isChecked());

    MainForm->showNormal();
    QVERIFY(!MainForm->AppMinimized());
    QVERIFY(Parts().tmRes->isActive());
    QTRY_COMPARE(log.Texts.size(), 2);
    QCOMPARE(log.Texts[1], MsgToLargeLayout);
    QVERIFY(Parts().btHiRes->isChecked());
}

// The check stays off while a box is open, even across a minimise and restore, and a minimise
// during the box keeps it off until the restore.
void TstRes640::noSecondBoxWhileOneIsOpen() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    bool runningAfterRestore = true;
    log.WhileOpen = [&] {
        MainForm->ApplicationEvents1Minimize();
        MainForm->ApplicationEvents1Restore();
        runningAfterRestore = Parts().tmRes->isActive();
        MainForm->ApplicationEvents1Minimize();
    };
    ScreenRectSource = [] { return QRect(0, 0, 800, 600); };
    QTRY_COMPARE(log.Texts.size(), 2);
    QVERIFY(!runningAfterRestore);
    QVERIFY(Parts().btHiRes->isChecked()); // the switch follows the box in every case
    QVERIFY(!Parts().tmRes->isActive());   // still minimised
    log.WhileOpen = nullptr;
    MainForm->ApplicationEvents1Restore();
    QVERIFY(Parts().tmRes->isActive());
    QTest::qWait(20);
    QCOMPARE(log.Texts.size(), 2);
}

// On a 640-pixel screen every handover, the first of a match included, puts the main window's
// left edge at 60 (player 1) or 36 (player 2); the top stays, and both windows stay on screen.
void TstRes640::handoverShift() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartSmall(program, log));
    NamesForm->btPlay->click();
    QVERIFY(fmAnno->isVisible());
    const QRect screen(QPoint(0, 0), Screen640);
    for (int side : {0, 1, 0, 1}) {
        if (side != zel::win::Game().State().CurrentSide) {
            fmAnno->Button1->click();
            zel::win::Game().PassTurn();
        }
        QCOMPARE(MainForm->pos(), QPoint(side == 0 ? 60 : 36, 27));
        XForm->Timer1Timer();
        QCOMPARE(XForm->x(), side == 0 ? 4 : 580);
        const QRect outer(MainForm->pos(), MainForm->OuterSize());
        QVERIFY(screen.contains(outer));
        QVERIFY(screen.contains(XForm->frameGeometry()));
        QVERIFY(!outer.intersects(XForm->frameGeometry()));
    }
    // Wider than 640: no shift.
    ScreenRectSource = [] { return QRect(0, 0, 800, 600); };
    QTRY_VERIFY(Parts().btHiRes->isChecked());
    const QPoint centred = MainForm->pos();
    fmAnno->Button1->click();
    zel::win::Game().PassTurn();
    QCOMPARE(MainForm->pos(), centred);
    // Exactly 640 shifts whatever the layout.
    Parts().tmRes->stop();
    ScreenRectSource = [] { return QRect(0, 0, 640, 480); };
    fmAnno->Button1->click();
    zel::win::Game().PassTurn();
    QCOMPARE(MainForm->pos(), QPoint(36, centred.y()));
}

// The opener waits while the screen is exactly 640 wide and the small layout is not in force,
// and does not wait for a switch back on a wider screen.
void TstRes640::namesOpenerWaitRule() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(program.Created);
    Parts().tmRes->stop();
    QTest::qWait(30);
    QVERIFY(!NamesForm->isVisible());
    QVERIFY(Flow()->namestimer->isActive());
    QVERIFY(MainForm->isEnabled());
    Parts().btLowRes->trigger();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!Flow()->namestimer->isActive());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(log.Texts.isEmpty());

    NamesForm->hide();
    ScreenRectSource = [] { return QRect(0, 0, 800, 600); }; // small layout still in force
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(Parts().btLowRes->isChecked());
}

// A switch inverts both marks and applies its layout only when its own item is now checked.
void TstRes640::switchHandlersInvertBothMarks() {
    TResProgram program;
    QVERIFY(program.Created);
    Parts().tmRes->stop();
    Flow()->namestimer->stop();
    Parts().btLowRes->trigger();
    CheckLayout(SmallValues, SmallValues.Outer);
    if (QTest::currentTestFailed()) return;
    Parts().btLowRes->trigger(); // marks back to large, but nothing applied
    QVERIFY(!Parts().btLowRes->isChecked());
    QVERIFY(Parts().btHiRes->isChecked());
    QCOMPARE(Parts().Client->size(), SmallValues.Client);
    Parts().btHiRes->trigger(); // marks to small, nothing applied
    QVERIFY(Parts().btLowRes->isChecked());
    QVERIFY(!Parts().btHiRes->isChecked());
    Parts().btHiRes->trigger();
    CheckLayout(LargeValues, LargeValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->pos(), QPoint(0, 0)); // 682 x 537 does not fit 640 x 480
    // A disabled item's click does not reach its handler.
    Parts().btLowRes->setEnabled(false);
    Parts().btLowRes->trigger();
    QVERIFY(!Parts().btLowRes->isChecked());
}

// With no frame reported, the first show centres the design layout as 682 x 537.
void TstRes640::firstShowUsesDesignFrame() {
    ScreenRectSource = [] { return QRect(0, 0, 1024, 768); };
    TResProgram program;
    QVERIFY(program.Created);
    QCOMPARE(MainForm->OuterSize(), QSize(682, 537));
    QCOMPARE(MainForm->pos(), QPoint(171, 115));
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(Parts().btHiRes->isChecked());
    QCOMPARE(Parts().Client->size(), LargeValues.Client);
}

int main(int argc, char** argv) {
    TstRes640 tests;
    return RunOnScreen(argc, argv, 640, 480, false, tests);
}

#include "tst_res640.moc"
