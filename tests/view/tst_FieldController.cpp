// SPDX-License-Identifier: GPL-3.0-or-later
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "core/Match.h"
#include "tests/view/ViewFixture.h"
#include "view/FieldController.h"
#include "view/FieldInput.h"

using namespace zel;
using namespace zel::view;
using namespace zel::view::test;

namespace {

// (3,2) up onto a plain tile; (0,0) roach; (1,0) fly; (2,0) empty.
const char* const Board1 = R"(
RF.^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
^^^^^^^^^^^^^^^^^^^^
)";

// Tests the controller that turns mouse presses, cursor keys, wheel notches and timer ticks on the
// field into cell descriptions, rips and scrolling. Each test builds its own rig from a fixed
// seed, a fixed board and a turn already open for rips. It then calls the controller directly or
// sends real widget events, and reads back the match state, the image's enabled flag and what the
// hooks recorded. A rip starts with a left press and advances one tick at a time, either by hand
// through TickToEnd or by the real timer in the event loop.
struct TStatusCall {
    int Panel;
    QString Text;
};

// A match open for rips on Board1, the field drawn, and the controller with recording hooks.
struct TRig {
    // The order of these members matters. Match is built from Rng, and Image and Ctl are built on
    // Canvas, so destruction in reverse order takes the controller before the image and the image
    // before the canvas.
    TSeededRandom Rng{42};
    TMatch Match{Rng};
    TFieldCanvas Canvas;
    std::unique_ptr<TFieldImage> Image;
    std::unique_ptr<TFieldController> Ctl;
    std::vector<TStatusCall> Status;
    int Clicks = 0;
    std::vector<std::pair<int, int>> Completed;

    // With realCompletion the CompleteRip hook stays unset and the controller has to resolve the
    // rip in the match by itself. Otherwise the hook records the cell and passes it on to the
    // match.
    explicit TRig(bool realCompletion = false) {
        // StartMatch has to come first: the lines after it replace the grid, the phase and the rip
        // count that it set up.
        Match.StartMatch();
        TMatchState& s = Match.MutableState();
        s.Grid = ParseBoard(Board1);
        s.Phase = tpRipping;
        s.RipsLeft = 2;
        Canvas.ClearField();
        // The canvas is drawn from the same grid the match holds, so the picture being torn and
        // the tile being resolved agree.
        Canvas.DrawField(s.Grid, PatternPictures());
        Image = std::make_unique<TFieldImage>(Canvas);
        Ctl = std::make_unique<TFieldController>(Match, Canvas, *Image);
        TFieldHooks hooks;
        // The hooks capture this, so a rig must stay at the address where it was built for as long
        // as its controller lives.
        hooks.SetStatusText = [this](int p, const QString& t) { Status.push_back({p, t}); };
        hooks.RipClick = [this] { ++Clicks; };
        if (!realCompletion)
            hooks.CompleteRip = [this](int c, int r) {
                Completed.push_back({c, r});
                Match.CompleteRip(c, r);
            };
        Ctl->SetHooks(hooks);
    }

    // Drives a rip without an event loop by calling the timer's handler until the handler stops
    // the timer. It returns the number of ticks, 0 when no rip was running. The limit of 500 keeps
    // a rip that never finishes from hanging the test.
    int TickToEnd() {
        int ticks = 0;
        while (Ctl->tmRip->isActive() && ticks < 500) {
            Ctl->tmRipTimer();
            ++ticks;
        }
        return ticks;
    }
};

} // namespace

class TstFieldController : public QObject {
    Q_OBJECT
  private slots:
    void cursorAppearsThenWrapsLikeTheField_data() {
        QTest::addColumn<QString>("moves"); // L R U D, the first one only shows the cursor
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("first key shows it at the top-left") << "R" << 0 << 0;
        QTest::newRow("right") << "RRR" << 2 << 0;
        // The first key lands on (0,0) whatever its direction, so only the L moves: from column 0
        // it goes to 19.
        QTest::newRow("left over the edge") << "RL" << 19 << 0;
        QTest::newRow("up over the edge") << "DU" << 0 << 9;
        QTest::newRow("down over the edge") << "DUD" << 0 << 0;
        // D only shows the cursor, L wraps column 0 to 19 and U wraps row 0 to 9.
        QTest::newRow("round the corner") << "DLU" << 19 << 9;
        // One key to show the cursor, then 20 steps over 20 columns, which end where they began.
        QTest::newRow("once round a row") << QString("R") + QString(20, 'R') << 0 << 0;
    }
    void cursorAppearsThenWrapsLikeTheField() {
        QFETCH(QString, moves);
        QFETCH(int, col);
        QFETCH(int, row);
        TRig rig;
        QVERIFY(!rig.Image->CursorShown());
        // Each letter becomes one unit step: L is (-1,0), R is (1,0), U is (0,-1) and D is (0,1).
        for (QChar m : moves)
            rig.Ctl->MoveCursor(m == 'L' ? -1 : m == 'R' ? 1 : 0, m == 'U' ? -1 : m == 'D' ? 1 : 0);
        QVERIFY(rig.Image->CursorShown());
        QCOMPARE(rig.Image->CursorCell(), (TCell{std::uint8_t(col), std::uint8_t(row)}));
    }

    // The frame is on screen only: the canvas, whose pixels the rip reads, stays as drawn.
    void cursorIsDrawnOverTheCanvasNotIntoIt() {
        TRig rig;
        const QImage before = rig.Canvas.Render();
        // The first call only shows the cursor at (0,0) and ignores its arguments, so the move to
        // (3,2) needs a second call.
        rig.Ctl->MoveCursor(0, 0);
        rig.Ctl->MoveCursor(3, 2);
        QCOMPARE(rig.Canvas.Render(), before);
        const QImage shown = rig.Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect frame = TFieldImage::CellRect(TCell{3, 2});
        // The frame takes the full 56 by 56 cell, separators included, not just the 55 pixel
        // picture.
        QCOMPARE(frame, QRect(3 * 56, 2 * 56, 56, 56));
        int differing = 0;
        for (int y = 0; y < FieldHeight; ++y)
            for (int x = 0; x < FieldWidth; ++x)
                if (shown.pixel(x, y) != before.pixel(x, y)) {
                    // Every changed pixel has to lie in the new cell, which also proves that the
                    // frame first shown at (0,0) left no trace.
                    QVERIFY2(frame.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                    ++differing;
                }
        QVERIFY(differing > 4 * 40); // a frame all round the cell
        // Samples the left side of the frame, two pixels in and halfway down.
        QCOMPARE(shown.pixelColor(frame.left() + 2, frame.center().y()), QColor(Qt::yellow));
        // Inside the frame the tile shows as it is.
        QCOMPARE(shown.copy(frame.adjusted(6, 6, -6, -6)),
                 before.copy(frame.adjusted(6, 6, -6, -6)));
    }

    // The keys at the cursor do exactly what the mouse does on the same cell.
    void pressAtCursorActsAsTheMouse_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("side");
        // The enum values travel as int so that the data columns need no registered metatype; the
        // test casts them back.
        const int left = Qt::LeftButton, right = Qt::RightButton;
        QTest::newRow("rip a plain tile") << left << 3 << 2 << int(sdRoaches);
        QTest::newRow("rip a roach: useless") << left << 0 << 0 << int(sdRoaches);
        QTest::newRow("rip a fly: useless") << left << 1 << 0 << int(sdRoaches);
        QTest::newRow("rip a hole: useless") << left << 2 << 0 << int(sdRoaches);
        QTest::newRow("describe own fly") << right << 1 << 0 << int(sdFlies);
        QTest::newRow("describe opponent's roach") << right << 0 << 0 << int(sdFlies);
        QTest::newRow("describe a hole") << right << 2 << 0 << int(sdRoaches);
        QTest::newRow("describe a tile") << right << 19 << 9 << int(sdRoaches);
    }
    void pressAtCursorActsAsTheMouse() {
        QFETCH(int, button);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, side);
        // Both rigs start from the same seed and board, so any difference at the end comes from
        // the way the press was made.
        TRig mouse, keys;
        for (TRig* r : {&mouse, &keys})
            r->Match.MutableState().CurrentSide = TSide(side);
        // The point is off the cell's corner on purpose: for (3,2) it is (208,122), and 208 / 56
        // gives 3 and 122 / 56 gives 2.
        mouse.Ctl->imFieldMouseDown(Qt::MouseButton(button), col * 56 + 40, row * 56 + 10);
        // Shows the cursor at (0,0) first; without this the first step below would be spent on
        // showing it and the cursor would stop one cell short.
        keys.Ctl->MoveCursor(0, 0);
        for (int c = 0; c < col; ++c)
            keys.Ctl->MoveCursor(1, 0);
        for (int r = 0; r < row; ++r)
            keys.Ctl->MoveCursor(0, 1);
        QVERIFY(keys.Ctl->PressAtCursor(Qt::MouseButton(button)));
        QCOMPARE(keys.Ctl->SelCol, col);
        QCOMPARE(keys.Ctl->SelRow, row);
        // The sizes are compared first because the loop indexes both lists by the mouse rig's
        // size.
        QCOMPARE(keys.Status.size(), mouse.Status.size());
        for (std::size_t i = 0; i < mouse.Status.size(); ++i) {
            QCOMPARE(keys.Status[i].Panel, mouse.Status[i].Panel);
            QCOMPARE(keys.Status[i].Text, mouse.Status[i].Text);
        }
        QCOMPARE(keys.Match.State().Phase, mouse.Match.State().Phase);
        QCOMPARE(keys.Ctl->tmRip->isActive(), mouse.Ctl->tmRip->isActive());
        // This line also runs both rips to their end, so the grids and energies compared below are
        // the resolved ones. For the useless and describing presses both sides are 0 ticks.
        QCOMPARE(keys.TickToEnd() > 0, mouse.TickToEnd() > 0);
        QCOMPARE(keys.Match.State().Grid, mouse.Match.State().Grid);
        QCOMPARE(keys.Match.State().Energy, mouse.Match.State().Energy);
        QVERIFY(keys.Image->CursorShown()); // the keys leave the cursor where it is
    }

    void pressAtCursorNeedsTheCursorAndAnOpenField() {
        TRig rig;
        QVERIFY(!rig.Ctl->PressAtCursor(Qt::LeftButton)); // not shown yet
        rig.Ctl->MoveCursor(0, 0);
        rig.Ctl->MoveCursor(3, 2);
        QWidget box; // stands for the scroll box, disabled before "СТОП"
        // The box becomes the parent of an image that the rig's unique_ptr owns. The guard is
        // declared after the box, so it detaches the image before the box is destroyed; otherwise
        // both would delete it.
        rig.Image->setParent(&box);
        const auto unparent = qScopeGuard([&rig] { rig.Image->setParent(nullptr); });
        // Disabling a parent disables its children too, so the image reports itself disabled
        // though nobody switched it off directly.
        box.setEnabled(false);
        QVERIFY(!rig.Ctl->PressAtCursor(Qt::LeftButton));
        QVERIFY(!rig.Ctl->PressAtCursor(Qt::RightButton));
        QVERIFY(rig.Status.empty());
        QCOMPARE(rig.Match.State().Phase, tpRipping);
        // Enabling the box enables the image again, since the image was never disabled on its own.
        box.setEnabled(true);
        QVERIFY(rig.Ctl->PressAtCursor(Qt::LeftButton));
        QCOMPARE(rig.Match.State().Phase, tpRipRunning);
        // While the tile is torn the image is disabled: the keys take nothing either.
        QVERIFY(!rig.Ctl->PressAtCursor(Qt::LeftButton));
    }

    void mousePressOnTheFieldHidesTheCursor() {
        TRig rig;
        rig.Ctl->MoveCursor(0, 0);
        rig.Image->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Image.get()));
        // A real click, so the press passes through the widget's own event handling, unlike the
        // direct imFieldMouseDown calls elsewhere. The point (10,10) lies in cell (0,0), the
        // roach.
        QTest::mouseClick(rig.Image.get(), Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!rig.Image->CursorShown());
        QCOMPARE(rig.Status.back().Text, QString("Это Ваш таракан"));
        // The next arrow brings it back where it was.
        rig.Ctl->MoveCursor(1, 0);
        QVERIFY(rig.Image->CursorShown());
        // Hiding the cursor keeps its cell, and the key that shows it again does not move it:
        // (0,0), not (1,0).
        QCOMPARE(rig.Image->CursorCell(), (TCell{0, 0}));
    }

    void rightPressDescribesTheCell() {
        TRig rig;
        // The wording depends on whose turn it is, so the side is set before the press.
        rig.Match.MutableState().CurrentSide = sdFlies;
        rig.Ctl->imFieldMouseDown(Qt::RightButton, 60, 5); // (1,0): a fly, player 2 to move
        QCOMPARE(rig.Ctl->SelCol, 1);
        QCOMPARE(rig.Ctl->SelRow, 0);
        QCOMPARE(rig.Status.size(), std::size_t(2));
        QCOMPARE(rig.Status[0].Panel, 2);
        QVERIFY(rig.Status[0].Text.isEmpty()); // panel 2 cleared first
        QCOMPARE(rig.Status[1].Text, QString("Это Ваша муха"));
        QVERIFY(!rig.Ctl->tmRip->isActive());
    }

    void middlePressTwiceRestoresTheWheel() {
        TRig rig;
        // The last pixel of the canvas, cell (19,9). The middle button selects the cell under it
        // as well as turning the wheel direction.
        rig.Ctl->imFieldMouseDown(Qt::MiddleButton, 1119, 559);
        QVERIFY(rig.Ctl->WheelHorizontal);
        QCOMPARE(rig.Ctl->SelCol, 19);
        QCOMPARE(rig.Ctl->SelRow, 9);
        rig.Ctl->imFieldMouseDown(Qt::MiddleButton, 0, 0);
        QVERIFY(!rig.Ctl->WheelHorizontal);
        // Each press writes three texts: the clearing of panel 2, the new direction and the hint.
        // The direction lines are therefore entries 1 and 4.
        const std::vector<QString> expected{"", "Ролик - гориз.", "А теперь покрутите",
                                            "", "Ролик - верт.",  "А теперь покрутите"};
        QCOMPARE(rig.Status.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(rig.Status[i].Text, expected[i]);
        QCOMPARE(rig.Status[1].Panel, 1);
        QCOMPARE(rig.Status[4].Panel, 1);
    }

    void leftPressOnInsectOrEmptyIsUseless_data() {
        // Only x varies, with y fixed at 10 in row 0: 10 / 56 is column 0, 70 / 56 is column 1 and
        // 120 / 56 is column 2.
        QTest::addColumn<int>("x");
        QTest::newRow("roach") << 10;
        QTest::newRow("fly") << 70;
        QTest::newRow("empty") << 120;
    }
    void leftPressOnInsectOrEmptyIsUseless() {
        QFETCH(int, x);
        TRig rig;
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, x, 10);
        QCOMPARE(rig.Status.back().Text, QString("Это бесполезно"));
        QVERIFY(!rig.Ctl->tmRip->isActive());
        QVERIFY(rig.Image->isEnabled());
        QCOMPARE(rig.Match.State().Phase, tpRipping);
        // A useless press costs no rip.
        QCOMPARE(rig.Match.State().RipsLeft, 2);
    }

    void leftPressRipsAndTheLastTickResolves() {
        TRig rig;
        // Puts an old message in the list, so the check after the press can only pass if a new,
        // empty text was written.
        rig.Status.push_back({2, "Своего убили!"});
        // Pixel (188,166) is in the last picture row of cell (3,2), since 2 * 56 + 54 is one short
        // of the separator.
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 3 * 56 + 20, 2 * 56 + 54);
        QVERIFY(rig.Status.back().Text.isEmpty()); // panel 2 left empty
        QVERIFY(!rig.Image->isEnabled());
        QVERIFY(rig.Ctl->tmRip->isActive());
        QCOMPARE(rig.Ctl->tmRip->interval(), 5);
        QCOMPARE(rig.Match.State().Phase, tpRipRunning);
        QCOMPARE(rig.Canvas.PenColor(), Navy);

        // Presses that reach the handler while the rip runs change nothing at all.
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        rig.Ctl->imFieldMouseDown(Qt::MiddleButton, 5 * 56, 5 * 56);
        QCOMPARE(rig.Ctl->SelCol, 3);
        QCOMPARE(rig.Ctl->SelRow, 2);
        QVERIFY(!rig.Ctl->WheelHorizontal);
        QCOMPARE(rig.Completed.size(), std::size_t(0));

        const int ticks = rig.TickToEnd();
        // A strip is two rows high and a tile has 55, so 28 strips is the least that can cover it.
        // At 55 ticks each strip need have torn just one new row.
        QVERIFY(ticks >= 28 && ticks <= 55);
        QCOMPARE(rig.Clicks, ticks); // the click comes on every tick, the last included
        QCOMPARE(rig.Completed.size(), std::size_t(1));
        QCOMPARE(rig.Completed[0], std::make_pair(3, 2));
        QVERIFY(rig.Image->isEnabled());
        QCOMPARE(rig.Match.State().Energy[sdRoaches], 248); // the tile and the plain tile above it
        // One of the two rips is spent, and because one is left the phase returns to tpRipping
        // rather than ending the turn.
        QCOMPARE(rig.Match.State().RipsLeft, 1);
        QCOMPARE(rig.Match.State().Phase, tpRipping);
    }

    void realTimerRunsTheRipThroughTheEventLoop() {
        TRig rig(true);
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        // Spins the event loop while it waits. At 5 ms a tick, 55 ticks take about 275 ms, so the
        // 5 second limit leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.Ctl->tmRip->isActive(), 5000);
        QVERIFY(rig.Image->isEnabled());
        QCOMPARE(rig.Match.State().Energy[sdRoaches], 248);
        QVERIFY(rig.Clicks >= 28 && rig.Clicks <= 55);
    }

    void noRipWhileTheFieldIsNotOpen_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("ripsLeft");
        // The first two rows keep a rip in hand, so the phase alone must block the press. The last
        // has the right phase and must be blocked by the count.
        QTest::newRow("match over") << int(tpMatchOver) << 1;
        QTest::newRow("names entry") << int(tpNamesEntry) << 1;
        QTest::newRow("no rips left") << int(tpRipping) << 0;
    }
    void noRipWhileTheFieldIsNotOpen() {
        QFETCH(int, phase);
        QFETCH(int, ripsLeft);
        TRig rig;
        rig.Match.MutableState().Phase = TTurnPhase(phase);
        rig.Match.MutableState().RipsLeft = ripsLeft;
        rig.Canvas.ClearField(); // as after "Еще раз"
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        QVERIFY(!rig.Ctl->tmRip->isActive());
        QVERIFY(rig.Image->isEnabled());
        QCOMPARE(rig.Match.State().Energy[sdRoaches], 250);
    }

    void ripOverACanvasWithoutTheGridEndsUncharged() {
        TRig rig;
        // Clearing turns the whole canvas navy, the colour that marks torn rows, so the rip finds
        // its tile already torn on the first tick.
        rig.Canvas.ClearField();
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        QVERIFY(rig.Ctl->tmRip->isActive());
        QCOMPARE(rig.TickToEnd(), 1);
        QVERIFY(!rig.Ctl->tmRip->isActive());
        QVERIFY(rig.Image->isEnabled());
        // The rip ends without reaching CompleteRip, so the turn reopens with its energy and both
        // rips intact.
        QCOMPARE(rig.Completed.size(), std::size_t(0));
        QCOMPARE(rig.Match.State().Phase, tpRipping);
        QCOMPARE(rig.Match.State().Energy[sdRoaches], 250);
        QCOMPARE(rig.Match.State().RipsLeft, 2);
    }

    void newMatchDuringARipDropsTheRip() {
        TRig rig;
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        // Five ticks are far too few to finish a tile, so the rip is surely still running when the
        // match restarts.
        for (int i = 0; i < 5; ++i)
            rig.Ctl->tmRipTimer();
        rig.Match.StartMatch(); // restart confirmed from the menu while tearing
        // The controller notices the new match on its next tick. That tick stops the timer and
        // makes no click, so Clicks stays at 5.
        rig.Ctl->tmRipTimer();
        QVERIFY(!rig.Ctl->tmRip->isActive());
        QVERIFY(rig.Image->isEnabled());
        QCOMPARE(rig.Completed.size(), std::size_t(0));
        QCOMPARE(rig.Match.State().Energy[sdRoaches], 250);
        QCOMPARE(rig.Clicks, 5);
    }

    void cancelRipStopsAtOnce() {
        TRig rig;
        rig.Ctl->imFieldMouseDown(Qt::LeftButton, 5 * 56, 5 * 56);
        rig.Ctl->tmRipTimer();
        // Takes effect within the call: the checks follow with no further tick, unlike the restart
        // above, which needs one.
        rig.Ctl->CancelRip();
        QVERIFY(!rig.Ctl->tmRip->isActive());
        QVERIFY(!rig.Ctl->RipRunning());
        QVERIFY(rig.Image->isEnabled());
    }

    void wheelScrollsTheChosenBarAndHints() {
        TRig rig;
        QScrollArea box;
        // A plain widget of the field's size stands in for the rig's image, because setWidget
        // takes ownership and the rig already owns its image.
        auto* image = new QWidget;
        image->setFixedSize(1120, 560);
        box.setWidget(image);
        box.resize(675, 451);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QScrollBar* v = box.verticalScrollBar();
        QScrollBar* h = box.horizontalScrollBar();
        // A range of 27 or less would clamp the first step and hide its true size.
        QVERIFY(v->maximum() > 27);
        rig.Ctl->FormMouseWheel(box, false); // wheel-up at the top: stays, still hints
        QCOMPARE(v->value(), 0);
        QCOMPARE(rig.Status.back().Text, QString("А если нажать ролик?"));
        rig.Ctl->FormMouseWheel(box, true);
        QCOMPARE(v->value(), 27);
        QCOMPARE(h->value(), 0);
        // The middle press turns the wheel to the horizontal bar; the vertical one must then keep
        // its 27.
        rig.Ctl->imFieldMouseDown(Qt::MiddleButton, 0, 0);
        rig.Ctl->FormMouseWheel(box, true);
        QCOMPARE(h->value(), 27);
        QCOMPARE(v->value(), 27);
        // Forty more steps ask for 1080 pixels, more than the bar's range in a box this wide, so
        // the value stops at the maximum.
        for (int i = 0; i < 40; ++i)
            rig.Ctl->FormMouseWheel(box, true);
        QCOMPARE(h->value(), h->maximum());
        // The scrolled widget really moved: its left edge lies as far left of the viewport as the
        // bar's value.
        QCOMPARE(box.widget()->x(), -h->maximum());
    }
};

// Creates the application object that widgets need before the tests run. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstFieldController)
#include "tst_FieldController.moc"
