// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel: its sizing, docking, the draw and the turn reset.
#include <QtTest>

#include "core/Match.h"
#include "tests/sound/FakeAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/XUnit.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Main window and side panel on one match, made anew by each test. The docking timer is stopped,
// so its polling cannot move the panel in the middle of a check; a test calls Timer1Timer or
// restarts the timer when it wants docking.
struct TSideFixture : win::testing::TMainAndSide {
    TSideFixture() : TMainAndSide(5) { side->Timer1->stop(); }
    // A new match, handed over to player 1: the panel in its Ready state.
    void Ready() {
        match.StartMatch();
        match.AcknowledgeHandover();
        // Shown by hand, so that drawFlow can see the stop hide it.
        Parts(*main).oPanel->show();
    }
};

// The picture the image holds; it is stretched to the image's 49x49 when painted.
QImage Stretched(const QImage& picture) {
    // Only the format changes here. QImage compares formats as well as pixels, so this and Shown
    // both end in RGB32.
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage Shown(QLabel* image) {
    return image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstSidePanel : public QObject {
    Q_OBJECT
  private slots:
    void creation();
    void scaleShowsOnlyYellowRows();
    void scaleTicksOnLevelBoundaries_data();
    void scaleTicksOnLevelBoundaries();
    void docking_data();
    void docking();
    void dockingInside_data();
    void dockingInside();
    void drawFlow();
    void stopBeforeFirstTickKeepsOne();
    void everyTickDrawsOneToFive();
    void newMatchDuringDrawStopsIt();
    void turnResetShowsSideInsect();
};

void TstSidePanel::creation() {
    TSideFixture f;
    TXForm& x = *f.side;
    QVERIFY(x.isVisible()); // created visible
    QVERIFY(x.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(x.width(), 55);
    QCOMPARE(x.height(), f.main->frameGeometry().height());
    QCOMPARE(x.pos(), QPoint(524, 77));
    // 105 is the 97 above the gauge and the 8 left below it. The scale has the same height and
    // lies one column further right, over the gauge.
    QCOMPARE(x.numZel->geometry(), QRect(8, 97, 39, x.height() - 105));
    QCOMPARE(x.splImage->geometry(), QRect(9, 97, 39, x.height() - 105));
    QCOMPARE(x.imSymbol->geometry(), QRect(3, 3, 49, 49));
    QCOMPARE(x.btPusk->geometry(), QRect(3, 64, 49, 25));
    QCOMPARE(x.btPusk->text(), QStringLiteral("ПУСК"));
    QCOMPARE(x.numZel->Progress(), 1);
    QCOMPARE(x.numZel->MaxValue(), 5);
    QCOMPARE(x.numZel->BackColor(), QColor(Qt::yellow));
    QCOMPARE(x.numZel->ForeColor(), QColor(Qt::blue));
    QCOMPARE(x.RandTimer->interval(), 280);
    QVERIFY(!x.RandTimer->isActive());
    QCOMPARE(x.Timer1->interval(), TXForm::DockSafetyPoll);
    QVERIFY(x.Timer1->interval() >= 250); // docking follows events; a few looks a second
    QVERIFY(f.flow->namestimer->interval() == 5);
    QVERIFY(x.imSymbol->hasScaledContents());
    QCOMPARE(Shown(x.imSymbol), Stretched(f.gfx->imBwRoach));

    // The panel follows the main window's outer height.
    x.SetPanelHeight(425);
    // 425 less the 105 above and below the gauge is 320.
    QCOMPARE(x.numZel->geometry(), QRect(8, 97, 39, 320));
}

void TstSidePanel::scaleShowsOnlyYellowRows() {
    TSideFixture f;
    f.side->SetPanelHeight(537);
    f.side->numZel->SetProgress(5); // all blue under the scale
    // The grab paints the children over one another, so a pixel at x 20, inside both, is the
    // scale's where it has a line and the gauge's elsewhere. Gauge row 87 is row 97 + 87 = 184 of
    // the picture.
    const QImage shot = f.side->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // splImage lies at x 9; its yellow rows on the level boundaries of the 432-pixel gauge,
    // 87, 173, 259, 345 from its top (97).
    for (int row : {87, 173, 259, 345})
        QCOMPARE(QColor(shot.pixel(20, 97 + row)), QColor(Qt::yellow));
    for (int row : {10, 84, 88, 200, 400})
        QCOMPARE(QColor(shot.pixel(20, 97 + row)), QColor(Qt::blue));
    f.side->numZel->SetProgress(0); // all yellow: the lines vanish
    const QImage empty = f.side->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row : {87, 88, 173})
        QCOMPARE(QColor(empty.pixel(20, 97 + row)), QColor(Qt::yellow));
}

// Less the 105 around it, the gauge is 432, 423, 320 and 311 high: the two design heights, and
// each of them nine lower.
void TstSidePanel::scaleTicksOnLevelBoundaries_data() {
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<bool>("small");
    QTest::newRow("large layout at design") << 537 << false;
    QTest::newRow("large layout, a window manager's frame") << 528 << false;
    QTest::newRow("small layout at design") << 425 << true;
    QTest::newRow("small layout, a window manager's frame") << 416 << true;
}

// With the gauge full, the yellow rows inside it are exactly the top rows of the fills of
// levels 1 to 4, whatever the gauge's height.
void TstSidePanel::scaleTicksOnLevelBoundaries() {
    QFETCH(int, panelHeight);
    QFETCH(bool, small);
    TSideFixture f;
    f.side->SetScale(small ? f.gfx->splimage640 : f.gfx->splImage800);
    f.side->SetPanelHeight(panelHeight);
    TGauge& gauge = *f.side->numZel;
    // Picture and gauge are equally high, so a row of one is a row of the other and no stretching
    // shifts the lines.
    QCOMPARE(f.side->splImage->Picture().height(), gauge.height());
    std::vector<int> boundaries;
    for (int level = 1; level <= 4; ++level) {
        gauge.SetProgress(level);
        // The fill stands on row height - 2, just above the bottom one, so its top row is height -
        // 1 - FillLength(). In a gauge of 432, level 1 fills 86 rows and starts at 345; level 4
        // fills 344 and starts at 87.
        boundaries.push_back(gauge.height() - 1 - gauge.FillLength());
    }
    gauge.SetProgress(5);
    const QImage shot = f.side->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<int> ticks;
    // From the bottom up, to find the lines in the order of levels 1 to 4, and without the first
    // and last rows, which lie outside the fill.
    for (int y = gauge.height() - 2; y >= 1; --y)
        if (QColor(shot.pixel(20, 97 + y)) == QColor(Qt::yellow)) ticks.push_back(y);
    // Whole lists are compared, so a missing line and an extra one fail alike.
    QCOMPARE(ticks, boundaries);
}

void TstSidePanel::docking_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("player 1, left with a gap") << 0;
    QTest::newRow("player 2, flush right") << 1;
}

void TstSidePanel::docking() {
    QFETCH(int, side);
    TSideFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->move(200, 90);
    // Written straight into the state, with no handover to announce it, so the docking is asked
    // for by hand next.
    f.match.MutableState().CurrentSide = TSide(side);
    f.side->Timer1Timer();
    const QRect m = f.main->frameGeometry();
    // With the frame's left at 200 the panel of side 0 covers 144 to 198, which leaves column 199
    // as the gap. The other side uses left + width, not right(), which is one less and would
    // overlap the window by a column.
    const int left = side == 0 ? m.left() - 56 : m.left() + m.width();
    QCOMPARE(f.side->frameGeometry().topLeft(), QPoint(left, m.top()));
    QCOMPARE(f.side->height(), m.height());
    // It follows the main window when that moves.
    f.main->move(150, 40);
    f.side->Timer1->start();
    QTRY_COMPARE(f.side->pos().y(), f.main->frameGeometry().top());
    const int left2 = side == 0 ? f.main->frameGeometry().left() - 56
                                : f.main->frameGeometry().left() + f.main->frameGeometry().width();
    QTRY_COMPARE(f.side->pos().x(), left2);
}

// Where the desktop places the windows, the panel lies inside the main window beside the client
// area, at the side to move, and the window is as much wider; a layout switch keeps it so.
void TstSidePanel::dockingInside_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("small");
    QTest::newRow("roaches, large") << 0 << false;
    QTest::newRow("flies, large") << 1 << false;
    QTest::newRow("roaches, small") << 0 << true;
    QTest::newRow("flies, small") << 1 << true;
}

void TstSidePanel::dockingInside() {
    QFETCH(int, side);
    QFETCH(bool, small);
    // Must be set before the fixture, whose construction settles how the panel docks; it can be
    // cleared right after, and DocksInside() still holds.
    WindowPlacementSource = [] { return false; };
    TSideFixture f;
    WindowPlacementSource = nullptr;
    TMainForm& m = *f.main;
    TXForm& x = *f.side;
    QVERIFY(x.DocksInside());
    QCOMPARE(x.parentWidget(), &m);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    if (small) Parts(m).btLowRes->trigger();
    const TLayout& layout = small ? SmallLayout : LargeLayout;
    // Starts from a known side, since PassTurn changes to the other one.
    f.match.MutableState().CurrentSide = sdRoaches;
    if (side == 1) f.match.PassTurn(); // the handover moves it

    const int menu = Parts(m).MainMenu1->height();
    QCOMPARE(Parts(m).Client->size(), layout.Client());
    QCOMPARE(m.size(), QSize(layout.Client().width() + 56, menu + layout.Client().height()));
    QCOMPARE(Parts(m).MainMenu1->width(), m.width());
    const int clientLeft = side == 0 ? 56 : 0;
    // The gap column lies between panel and client in both cases. Roaches: panel 0 to 54, gap 55,
    // client from 56. Flies, with a client W wide: client 0 to W - 1, gap W, panel W + 1 to W +
    // 55, the last column of the window.
    const int panelLeft = side == 0 ? 0 : layout.Client().width() + 1;
    QCOMPARE(Parts(m).Client->pos(), QPoint(clientLeft, menu));
    QCOMPARE(x.geometry(), QRect(panelLeft, menu, 55, layout.Client().height()));
    QCOMPARE(x.numZel->geometry(), QRect(8, 97, 39, layout.Client().height() - 105));
    QVERIFY(x.isVisible());
    QCOMPARE(Shown(x.imSymbol), Stretched(side == 0 ? f.gfx->imBwRoach : f.gfx->imBwFly));
}

void TstSidePanel::drawFlow() {
    TSideFixture f;
    f.Ready();
    TXForm& x = *f.side;
    x.btPusk->click();
    QCOMPARE(x.btPusk->text(), QStringLiteral("СТОП"));
    QCOMPARE(Parts(*f.main).oPanel->text(),
             QStringLiteral("Нажмите кнопку \"Стоп\", когда успеете"));
    QVERIFY(x.RandTimer->isActive());
    QVERIFY(!Parts(*f.main).ScrollBox->isEnabled());
    // The draw adds 1 to the value pushed here, so 3 gives 4 rips.
    f.random.Push(3); // 1 + 3
    x.RandTimerTimer();
    QCOMPARE(x.numZel->Progress(), 4);
    x.btPusk->click();
    QVERIFY(!x.btPusk->isEnabled());
    QVERIFY(!x.RandTimer->isActive());
    // isHidden() looks at the label's own state; isVisible() would also be false just because the
    // main window is not shown.
    QVERIFY(Parts(*f.main).oPanel->isHidden());
    QCOMPARE(Parts(*f.main).oPanel->text(),
             QStringLiteral("Нажмите кнопку \"Пуск\" в соседнем окне"));
    QVERIFY(Parts(*f.main).ScrollBox->isEnabled());
    QCOMPARE(f.match.State().RipsLeft, 4);
    QCOMPARE(f.match.State().Phase, tpRipping);
}

void TstSidePanel::stopBeforeFirstTickKeepsOne() {
    TSideFixture f;
    f.Ready();
    f.side->btPusk->click();
    f.side->btPusk->click();
    // A draw starts from 1, so a stop before any tick still leaves one rip.
    QCOMPARE(f.side->numZel->Progress(), 1);
    QCOMPARE(f.match.State().RipsLeft, 1);
    QCOMPARE(f.match.State().Phase, tpRipping);
}

void TstSidePanel::everyTickDrawsOneToFive() {
    TSideFixture f;
    f.Ready();
    f.side->btPusk->click();
    // 9 is beyond the range of the draw and must still end as 5.
    for (int v : {0, 1, 2, 3, 4, 9})
        f.random.Push(v);
    const int expected[] = {1, 2, 3, 4, 5, 5};
    for (int e : expected) {
        f.side->RandTimerTimer();
        QCOMPARE(f.side->numZel->Progress(), e);
        QCOMPARE(f.match.State().RipsLeft, e);
    }
    // Drawn by the timer itself, every value stays within 1..5.
    f.side->RandTimer->setInterval(1);
    QSet<int> seen;
    QObject::connect(f.side->RandTimer, &QTimer::timeout,
                     [&] { seen.insert(f.match.State().RipsLeft); });
    // Five different values, each within 1..5 by the loop below, mean that every one of them came
    // up.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() == 5, 5000);
    for (int v : seen)
        QVERIFY(v >= 1 && v <= 5);
}

void TstSidePanel::newMatchDuringDrawStopsIt() {
    TSideFixture f;
    f.Ready();
    f.side->btPusk->click();
    // 1 + 2 gives 3, a value other than the reset one, so the 1 at the end proves a reset.
    f.random.Push(2);
    f.side->RandTimerTimer();
    QCOMPARE(f.side->numZel->Progress(), 3);

    f.match.StartMatch(); // F2, "Да", "Играть !" during the draw
    QVERIFY(!f.side->RandTimer->isActive());
    QCOMPARE(Parts(*f.main).oPanel->text(),
             QStringLiteral("Нажмите кнопку \"Пуск\" в соседнем окне"));
    QCOMPARE(f.side->btPusk->text(), QStringLiteral("ПУСК"));
    QVERIFY(f.side->btPusk->isEnabled());
    QCOMPARE(f.side->numZel->Progress(), 1);
}

void TstSidePanel::turnResetShowsSideInsect() {
    TSideFixture f;
    f.Ready();
    // The stop leaves the button disabled, so finding it enabled after the handover shows the turn
    // reset at work.
    f.side->btPusk->click();
    f.side->btPusk->click();
    f.match.PassTurn();
    QCOMPARE(f.side->btPusk->text(), QStringLiteral("ПУСК"));
    QVERIFY(f.side->btPusk->isEnabled());
    QCOMPARE(f.side->numZel->Progress(), 1);
    QCOMPARE(Shown(f.side->imSymbol), Stretched(f.gfx->imBwFly));
    f.match.PassTurn();
    QCOMPARE(Shown(f.side->imSymbol), Stretched(f.gfx->imBwRoach));
}

QTEST_MAIN(TstSidePanel)
#include "tst_xform.moc"
