// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "tests/view/ViewFixture.h"
#include "view/FieldCanvas.h"
#include "view/RipAnimation.h"

using namespace zel;
using namespace zel::view;
using namespace zel::view::test;

namespace {

// Arrows on the edges that point across them; tkAll in two corners; insects and an empty
// cell as targets.
const char* const EdgeBoard = R"(
+^^^^^^^^^^^^^^^^^^>
<+R^^^^^^^^^^^^^^^^>
<Fv^^^^^^^^^^^^^^^^>
<^.^^^^^^^^^^^^^^^^>
<^^^^^^^^^^^^^^^^^^>
<^^^^^^^^^^^^^^^^^^>
<^^^^^^^^^^^^^^^^^^>
<^^^^^^^^^^^^^^^^^^>
<^^^^^^^^^^^^^^^^^^>
<vvvvvvvvvvvvvvvvvv+
)";

using TCellSet = std::set<std::pair<int, int>>;

// Always answers the same number: the worst luck the search can meet.
class TStuckRandom : public IRandomSource {
  public:
    explicit TStuckRandom(int v) : Value(v) {}
    // Asks for n above zero and a Value that is not negative; the answer then lies in 0..n-1.
    // TStuckRandom(7) answers 7 for n = 54 and 2 for n = 5.
    int Random(int n) override {
        ++Calls;
        return Value % n;
    }
    int Value;
    // Lets a test bound the number of draws, or prove that none was made.
    long Calls = 0;
};

// Ticks leaves out a tick that answered Abandoned. Last starts as Running, so a run cut off by the
// cap in RunToEnd never passes for Complete.
struct TRun {
    int Ticks = 0;
    TRipTick Last = TRipTick::Running;
};

// Ticks until the animation stops; fails on a tick that does not keep the strip promises.
TRun RunToEnd(TRipAnimation& anim, TFieldCanvas& canvas) {
    TRun run;
    // The cap of 200 ends the loop for an animation that never stops; it is far above the 55 ticks
    // the tests accept.
    while (run.Ticks < 200) {
        run.Last = anim.Tick();
        if (run.Last == TRipTick::Abandoned) return run;
        ++run.Ticks;
        const int k = anim.LastStrip();
        // A strip covers rows k and k + 1 of a cell. The picture has rows 0..54, so 53 is the last
        // start; from 54 the strip would reach row 55, the separator.
        if (k < 0 || k > 53) {
            // qFail records the failure but does not leave the function, so the return has to
            // follow.
            QTest::qFail("strip outside 0..53", __FILE__, __LINE__);
            return run;
        }
        // Copied so that the torn tile's own cell can join its targets: one loop then checks that
        // all of them lost the same two rows in this tick.
        std::vector<TCell> cells(anim.Targets().begin(), anim.Targets().end());
        cells.push_back(TCell{std::uint8_t(anim.Col()), std::uint8_t(anim.Row())});
        for (const TCell& c : cells)
            for (int i = 0; i < 55; ++i)
                if (canvas.Pixel(56 * c.Col + i, 56 * c.Row + k) != Navy ||
                    canvas.Pixel(56 * c.Col + i, 56 * c.Row + k + 1) != Navy) {
                    QTest::qFail("strip not painted at the same height", __FILE__, __LINE__);
                    return run;
                }
        if (run.Last == TRipTick::Complete) return run;
    }
    return run;
}

// Cells whose pixels (separators included) differ between the two canvases.
TCellSet ChangedCells(const QImage& before, const TFieldCanvas& after, bool* separatorTouched) {
    // A set, because many pixels fall in the same cell. One differing pixel is enough to list a
    // cell, so whether the whole picture went must be checked apart, with SolidNavy.
    TCellSet cells;
    *separatorTouched = false;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x)
            if (before.pixel(x, y) != after.Pixel(x, y)) {
                // Pixel (335, 60) belongs to cell (5, 1), since 335 / 56 = 5 and 60 / 56 = 1; 335
                // % 56 = 55 puts it on the separator column.
                cells.insert({x / 56, y / 56});
                if (x % 56 == 55 || y % 56 == 55) *separatorTouched = true;
            }
    return cells;
}

} // namespace

// The tests share one board and one set of pictures, but a canvas is made anew for each animation,
// because tearing paints into it.
class TstRipAnimation : public QObject {
    Q_OBJECT

    TTileGrid Grid = ParseBoard(EdgeBoard);
    TTilePictures Pics = PatternPictures();

    void Draw(TFieldCanvas& canvas) {
        canvas.ClearField();
        canvas.DrawField(Grid, Pics);
    }

  private slots:
    void tearsTileAndTargetsAcrossTheEdges_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<QPoint>>("targets");
        // Columns wrap at 20 and rows at 10: the up arrow at (5, 0) has no row above it, so its
        // target is (5, 9).
        QTest::newRow("up in row 0") << 5 << 0 << QList<QPoint>{{5, 9}};
        QTest::newRow("down in row 9") << 5 << 9 << QList<QPoint>{{5, 0}};
        QTest::newRow("left in column 0") << 0 << 4 << QList<QPoint>{{19, 4}};
        QTest::newRow("right in column 19") << 19 << 4 << QList<QPoint>{{0, 4}};
        // The tile tears its four neighbours; at this corner the left one wraps to column 19 and
        // the upper one to row 9.
        QTest::newRow("all at (0,0)") << 0 << 0 << QList<QPoint>{{0, 9}, {1, 0}, {0, 1}, {19, 0}};
        QTest::newRow("all at (19,9)")
            << 19 << 9 << QList<QPoint>{{19, 8}, {0, 9}, {19, 0}, {18, 9}};
        // Targets hold a roach, a fly and two plain tiles: all torn alike.
        QTest::newRow("all beside insects")
            << 1 << 1 << QList<QPoint>{{0, 1}, {1, 0}, {2, 1}, {1, 2}};
        QTest::newRow("down onto an empty cell") << 2 << 2 << QList<QPoint>{{2, 3}};
    }
    void tearsTileAndTargetsAcrossTheEdges() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QList<QPoint>, targets);
        // The seed may change the order and number of strips, but not which cells are navy at the
        // end.
        for (int seed = 1; seed <= 5; ++seed) {
            TFieldCanvas canvas;
            Draw(canvas);
            const QImage before = canvas.Render();
            TSeededRandom rng(seed);
            TRipAnimation anim(canvas, rng, Grid);
            anim.Start(col, row);
            const TRun run = RunToEnd(anim, canvas);
            QCOMPARE(run.Last, TRipTick::Complete);
            QVERIFY(!anim.IsRunning());
            TCellSet expected{{col, row}};
            for (const QPoint& t : targets)
                expected.insert({t.x(), t.y()});
            bool separatorTouched = false;
            TCellSet changed = ChangedCells(before, canvas, &separatorTouched);
            QVERIFY(!separatorTouched);
            // An empty target was navy already, so it cannot show as changed.
            for (const QPoint& t : targets)
                if (Grid[CellIndex(t.x(), t.y())] == tkEmpty) changed.insert({t.x(), t.y()});
            // Comparing whole sets catches a target left untouched as well as a cell that should
            // not have been painted.
            QCOMPARE(changed, expected);
            for (const auto& [c, r] : expected)
                QVERIFY(SolidNavy(canvas, c, r));
        }
    }

    // A strip clears at most two of the 55 picture rows, so no run can be shorter than 28 ticks
    // (27 strips clear 54 rows). If each strip clears at least one row still showing, 55 ticks are
    // enough.
    void lastsBetween28And55Ticks() {
        int shortest = 1000, longest = 0;
        for (int seed = 0; seed < 300; ++seed) {
            TFieldCanvas canvas;
            Draw(canvas);
            TSeededRandom rng(1000 + seed);
            TRipAnimation anim(canvas, rng, Grid);
            // Columns 3..17 and rows 1..8 of the board hold only up arrows, so each run tears one
            // tile and the cell above it, without wrapping.
            anim.Start(3 + seed % 15, 1 + seed % 8);
            const TRun run = RunToEnd(anim, canvas);
            QCOMPARE(run.Last, TRipTick::Complete);
            QVERIFY2(run.Ticks >= 28 && run.Ticks <= 55, qPrintable(QString::number(run.Ticks)));
            shortest = std::min(shortest, run.Ticks);
            longest = std::max(longest, run.Ticks);
        }
        QVERIFY(shortest < longest); // the strips really are random
    }

    void stripsComeFromRandom54() {
        TFieldCanvas canvas;
        Draw(canvas);
        TScriptedRandom rng;
        // One number is used per tick, except in the third, which finds strip 0 already torn and
        // goes on to 20. The order of the pushes is therefore the order of the expected strips.
        rng.Push(0);
        rng.Push(53);
        rng.Push(0); // pair (0,1) is navy now: drawn again
        rng.Push(20);
        TRipAnimation anim(canvas, rng, Grid);
        anim.Start(6, 5);
        QCOMPARE(anim.Tick(), TRipTick::Running);
        QCOMPARE(anim.LastStrip(), 0);
        QCOMPARE(anim.Tick(), TRipTick::Running);
        QCOMPARE(anim.LastStrip(), 53);
        // Strip 53 reaches row 54, the last of the picture; columns 0 and 54 are its two ends.
        QCOMPARE(canvas.Pixel(6 * 56, 5 * 56 + 54), Navy);
        QCOMPARE(canvas.Pixel(6 * 56 + 54, 5 * 56 + 54), Navy);
        QVERIFY(canvas.Pixel(6 * 56 + 55, 5 * 56 + 54) == Navy); // separator, navy anyway
        QCOMPARE(anim.Tick(), TRipTick::Running);
        QCOMPARE(anim.LastStrip(), 20);
        // Rows 2 and 19 lie just outside strips 0 (rows 0 and 1) and 20 (rows 20 and 21), so they
        // must still show picture.
        QVERIFY(canvas.Pixel(6 * 56, 5 * 56 + 2) != Navy);
        QVERIFY(canvas.Pixel(6 * 56, 5 * 56 + 19) != Navy);
        // Nothing left over shows that the repeated 0 was really drawn and rejected.
        QCOMPARE(rng.Pending(), std::size_t(0));
    }

    void unluckyDrawsStillFinish() {
        // The random source keeps naming a torn pair; the search must still end, fairly,
        // on the pairs that show picture.
        TFieldCanvas canvas;
        Draw(canvas);
        TStuckRandom rng(0);
        TRipAnimation anim(canvas, rng, Grid);
        anim.Start(8, 4);
        const TRun run = RunToEnd(anim, canvas);
        QCOMPARE(run.Last, TRipTick::Complete);
        QVERIFY(run.Ticks >= 28 && run.Ticks <= 55);
        QVERIFY(SolidNavy(canvas, 8, 4));
        QVERIFY(SolidNavy(canvas, 8, 3));
        // Allows each of up to 55 ticks its MaxDrawsPerTick tries and one draw more, so a search
        // that loops on the stuck number fails here.
        QVERIFY(rng.Calls < 55L * (TRipAnimation::MaxDrawsPerTick + 1));
    }

    void allNavyCanvasIsAbandonedAtOnce() {
        // After the canvas has been cleared the tile shows nothing to tear.
        TFieldCanvas canvas;
        canvas.ClearField();
        TStuckRandom rng(7);
        TRipAnimation anim(canvas, rng, Grid);
        anim.Start(4, 4);
        QCOMPARE(anim.Tick(), TRipTick::Abandoned);
        QVERIFY(!anim.IsRunning());
        // No draw at all: the tile is found to be bare before the random source is asked.
        QCOMPARE(rng.Calls, 0L);
        QCOMPARE(anim.Tick(), TRipTick::Abandoned); // stays stopped
    }

    void separatorsStayNavyWhileTearing() {
        TFieldCanvas canvas;
        Draw(canvas);
        TSeededRandom rng(77);
        TRipAnimation anim(canvas, rng, Grid);
        anim.Start(19, 9);
        TRipTick t;
        do {
            // Checked after every tick, the last one included, because a separator painted over
            // and later restored would not show at the end. For cell (19, 9) these are the
            // canvas's last column, 1119, and last row, 559.
            t = anim.Tick();
            for (int k = 0; k < 56; ++k) {
                QCOMPARE(canvas.Pixel(19 * 56 + 55, 9 * 56 + k), Navy);
                QCOMPARE(canvas.Pixel(19 * 56 + k, 9 * 56 + 55), Navy);
            }
        } while (t == TRipTick::Running);
        QCOMPARE(t, TRipTick::Complete);
        QVERIFY(SeparatorMismatch(canvas).isEmpty());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TstRipAnimation)
#include "tst_RipAnimation.moc"
