// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution check on a 1024x768 screen whose platform reports a window frame: no message
// and the design layout at start, and on a desktop that shrinks to 640x480 the small layout
// with the same client area as at design, its outer size taken from the real frame.
#include "tests/windows/ResFixture.h"

using namespace zel::win;
using namespace zel::win::testing;

class TstRes1024 : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void startKeepsDesignLayout();
    void shrinkTo640UsesRealFrame();
};

void TstRes1024::initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void TstRes1024::startKeepsDesignLayout() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(program.Created);
    const int menu = Parts().MainMenu1->height();
    QTRY_VERIFY_WITH_TIMEOUT(NamesForm->isVisible(), 500);
    QTest::qWait(30);
    QVERIFY(log.Texts.isEmpty());
    QVERIFY(Parts().btHiRes->isChecked());
    QVERIFY(!Parts().btLowRes->isChecked());
    QCOMPARE(Parts().Client->size(), QSize(675, 489));
    QCOMPARE(Parts().StatusBar1->PanelText(3), LargeValues.Panel3Text);
    // The frame the platform reports (two pixels each side here) is the outer size's.
    const QSize outer = MainForm->frameGeometry().size();
    QCOMPARE(outer, QSize(675 + 4, menu + 489 + 4));
    QCOMPARE(MainForm->OuterSize(), outer);
    QCOMPARE(MainForm->frameGeometry().topLeft(), Centred({1024, 768}, outer));
    QTRY_COMPARE(XForm->height(), outer.height());
}

void TstRes1024::shrinkTo640UsesRealFrame() {
    TMessageLog log;
    TResProgram program;
    QVERIFY(program.Created);
    const int menu = Parts().MainMenu1->height();
    QTRY_VERIFY(NamesForm->isVisible());
    NamesForm->move(0, 0);

    ScreenRectSource = [] { return QRect(0, 0, 640, 480); };
    QTRY_COMPARE(log.Texts, QStringList{MsgToSmallLayout});
    const QSize outer(537 + 4, menu + 377 + 4);
    CheckLayout(SmallValues, outer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(MainForm->frameGeometry().size(), outer);
    QCOMPARE(MainForm->frameGeometry().topLeft(), Centred({640, 480}, outer));
    QCOMPARE(NamesForm->pos(), Centred({640, 480}, NamesForm->frameGeometry().size()));

    NamesForm->btPlay->click();
    for (int side : {0, 1}) {
        if (side == 1) {
            fmAnno->Button1->click();
            zel::win::Game().PassTurn();
        }
        QCOMPARE(MainForm->pos().x(), side == 0 ? 60 : 36);
        XForm->Timer1Timer();
        QCOMPARE(XForm->x(), side == 0 ? 4 : 36 + outer.width());
        QVERIFY(QRect(0, 0, 640, 480).contains(XForm->frameGeometry()));
        QVERIFY(QRect(0, 0, 640, 480).contains(MainForm->frameGeometry()));
    }
}

int main(int argc, char** argv) {
    TstRes1024 tests;
    return RunOnScreen(argc, argv, 1024, 768, true, tests);
}

#include "tst_res1024.moc"
