// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing polls: the side panel follows the main window and the turn at once, and the
// resolution check answers the platform's report of a new screen size, a new primary screen,
// the About window closing and the restore, all with the checks' own timers pushed out of reach
// and counted.
#include "tests/windows/ResFixture.h"

#include "core/Side.h"
#include "windows/AbUnit.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Keeps tmRes and Timer1 on but an hour apart, and counts their ticks.
class TNoPolls {
  public:
    TNoPolls() {
        for (QTimer* timer : {Parts().tmRes, XForm->Timer1}) {
            Intervals << timer->interval();
            timer->setInterval(3600 * 1000);
            QObject::connect(timer, &QTimer::timeout, &Counter, [this] { ++Ticks; });
        }
    }
    ~TNoPolls() {
        if (!MainForm || !XForm) return;
        Parts().tmRes->setInterval(Intervals[0]);
        XForm->Timer1->setInterval(Intervals[1]);
    }
    int Ticks = 0;

  private:
    QObject Counter;
    QList<int> Intervals;
};

// The platform reports that the primary screen now measures size.
void ScreenBecomes(const QSize& size) {
    const QRect rect(QPoint(0, 0), size);
    ScreenRectSource = [rect] { return rect; };
    emit QGuiApplication::primaryScreen()->geometryChanged(rect);
}

QPoint Docked(zel::TSide side) {
    const QRect main(MainForm->frameGeometry().topLeft(), MainForm->OuterSize());
    return {side == zel::sdRoaches ? main.left() - 56 : main.left() + main.width(), main.top()};
}

bool StartLarge(TResProgram& program) {
    return program.Created &&
           QTest::qWaitFor([] { return NamesForm && NamesForm->isVisible(); }, 3000);
}

} // namespace

class TstResEvents : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanup();
    void panelFollowsMovesAndTurns();
    void screenSizeChangeAdapts();
    void newPrimaryScreenIsChecked();
    void aboutClosingRunsCheck();
    void restoreRunsCheck();
    void narrowScreenRecentresMovedDialog();
    void polledChecksAreFewPerSecond();
};

void TstResEvents::initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void TstResEvents::cleanup() {
    ScreenRectSource = nullptr;
}

// Moving the main window drags the panel along in the same moment; a handover sends it to the
// other edge in the same moment.
void TstResEvents::panelFollowsMovesAndTurns() {
    TResProgram program;
    QVERIFY(StartLarge(program));
    TNoPolls polls;
    QCOMPARE(XForm->pos(), Docked(zel::sdRoaches));
    for (const QPoint& to : {QPoint(100, 50), QPoint(300, 120), QPoint(0, 0)}) {
        MainForm->move(to);
        QCOMPARE(MainForm->pos(), to);
        QCOMPARE(XForm->pos(), Docked(zel::sdRoaches));
        QCOMPARE(XForm->height(), MainForm->OuterSize().height());
    }
    NamesForm->btPlay->click();
    fmAnno->Button1->click();
    zel::win::Game().PassTurn();
    QCOMPARE(zel::win::Game().State().CurrentSide, int(zel::sdFlies));
    QCOMPARE(XForm->pos(), Docked(zel::sdFlies));
    MainForm->move(200, 100);
    QCOMPARE(XForm->pos(), Docked(zel::sdFlies));
    fmAnno->Button1->click();
    zel::win::Game().PassTurn();
    QCOMPARE(XForm->pos(), Docked(zel::sdRoaches));
    // Put elsewhere by someone else, the panel comes back.
    XForm->move(5, 5);
    QCOMPARE(XForm->pos(), Docked(zel::sdRoaches));
    QCOMPARE(polls.Ticks, 0);
}

// The screen shrinks to 640x480 and grows back: each report brings its message and layout, the
// main window centred and the panel docked to it.
void TstResEvents::screenSizeChangeAdapts() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartLarge(program));
    TNoPolls polls;
    NamesForm->move(0, 0);

    ScreenBecomes({640, 480});
    QTRY_COMPARE(log.Texts, QStringList{MsgToSmallLayout});
    CheckLayout(SmallValues, SmallValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->pos(), QPoint(48, 27));
    QCOMPARE(XForm->pos(), QPoint(48 - 56, 27));
    QCOMPARE(NamesForm->pos(), Centred({640, 480}, NamesForm->frameGeometry().size()));
    QVERIFY(Parts().tmRes->isActive());

    ScreenBecomes({800, 600});
    QTRY_COMPARE(log.Texts, (QStringList{MsgToSmallLayout, MsgToLargeLayout}));
    CheckLayout(LargeValues, LargeValues.Outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->pos(), QPoint(59, 31));
    QCOMPARE(XForm->pos(), QPoint(59 - 56, 31));
    QCOMPARE(polls.Ticks, 0);
}

// A new primary screen is read at once.
void TstResEvents::newPrimaryScreenIsChecked() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartLarge(program));
    TNoPolls polls;
    ScreenRectSource = [] { return QRect(0, 0, 640, 480); };
    emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
    QTRY_COMPARE(log.Texts, QStringList{MsgToSmallLayout});
    QVERIFY(Parts().btLowRes->isChecked());
    QCOMPARE(polls.Ticks, 0);
}

// A change while the About window is open is checked when it closes.
void TstResEvents::aboutClosingRunsCheck() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartLarge(program));
    NamesForm->hide();
    MainForm->setEnabled(true);
    TNoPolls polls;
    int seenWhileOpen = -1;
    QTimer::singleShot(0, [&] {
        ScreenBecomes({640, 480});
        QTimer::singleShot(30, [&] {
            seenWhileOpen = log.Texts.size();
            fmAbout->Button1->click();
        });
    });
    Parts().btAbout->trigger(); // modal: returns when it has closed
    QCOMPARE(seenWhileOpen, 0);
    QTRY_COMPARE(log.Texts, QStringList{MsgToSmallLayout});
    QCOMPARE(polls.Ticks, 0);
}

// A change while minimised is checked at the restore.
void TstResEvents::restoreRunsCheck() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartLarge(program));
    TNoPolls polls;
    MainForm->showMinimized();
    QVERIFY(!Parts().tmRes->isActive());
    ScreenBecomes({640, 480});
    QTest::qWait(20);
    QVERIFY(log.Texts.isEmpty());
    MainForm->showNormal();
    QTRY_COMPARE(log.Texts, QStringList{MsgToSmallLayout});
    QCOMPARE(polls.Ticks, 0);
}

// Below 640 the visible dialogs stay centred: one moved away comes back at once.
void TstResEvents::narrowScreenRecentresMovedDialog() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(StartLarge(program));
    TNoPolls polls;
    ScreenBecomes({600, 440});
    const QPoint centred = Centred({600, 440}, NamesForm->frameGeometry().size());
    QTRY_COMPARE(NamesForm->pos(), centred);
    NamesForm->move(3, 4);
    QTRY_COMPARE(NamesForm->pos(), centred);
    fmExit->move(1, 1);
    fmExit->show();
    QTRY_COMPARE(fmExit->pos(), Centred({600, 440}, fmExit->frameGeometry().size()));
    fmExit->hide();
    QVERIFY(log.Texts.isEmpty());
    QCOMPARE(polls.Ticks, 0);
}

// What still polls does so a few times a second at most.
void TstResEvents::polledChecksAreFewPerSecond() {
    TResProgram program;
    QVERIFY(StartLarge(program));
    QVERIFY(Parts().tmRes->isActive());
    QVERIFY(XForm->Timer1->isActive());
    QVERIFY(Parts().tmRes->interval() >= 250);
    QVERIFY(XForm->Timer1->interval() >= 250);
    // The names window is open: its opener has stopped, and nothing draws or rips.
    QVERIFY(!Flow()->namestimer->isActive());
    QVERIFY(!XForm->RandTimer->isActive());
    QVERIFY(!Parts().tmRip->isActive());
}

int main(int argc, char** argv) {
    TstResEvents tests;
    return RunOnScreen(argc, argv, 1024, 768, false, tests);
}

#include "tst_res_events.moc"
