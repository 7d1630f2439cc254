// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <stdexcept>

#include "tests/view/ViewFixture.h"
#include "view/FieldCanvas.h"

using namespace zel;
using namespace zel::view;
using namespace zel::view::test;

namespace {

// Every kind, empties and insects among the arrows, in all corners.
const char* const MixedBoard = R"(
+^v<>FR.+^v<>FR.+^vR
^v<>FR.+^v<>FR.+^v<F
v<>FR.+^v<>FR.+^v<>.
<>FR.+^v<>FR.+^v<>F+
>FR.+^v<>FR.+^v<>FR^
FR.+^v<>FR.+^v<>FR.v
R.+^v<>FR.+^v<>FR.+<
.+^v<>FR.+^v<>FR.+^>
+^v<>FR.+^v<>FR.+^vF
.^v<>FR.+^v<>FR.+^v+
)";

const char* const FullBoard = R"(
^^^^^^^^^^vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
++++++++++FFFFFFFFFF
RRRRRRRRRR^v<>+^v<>+
^^^^^^^^^^vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
++++++++++FFFFFFFFFF
RRRRRRRRRR^v<>+^v<>+
^^^^^^^^^^vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
)";

void PaintJunk(TFieldCanvas& canvas) {
    canvas.SetPen(qRgb(1, 2, 3));
    for (int y = 0; y < FieldHeight; ++y)
        canvas.HLine(0, y, FieldWidth);
}

} // namespace

class TstFieldCanvas : public QObject {
    Q_OBJECT
  private slots:
    void clearFieldPaintsEveryPixelNavy() {
        TFieldCanvas canvas;
        canvas.ClearField();
        QCOMPARE(canvas.Image().size(), QSize(1120, 560));
        QCOMPARE(canvas.PenColor(), Navy);
        QCOMPARE(canvas.Pixel(0, 0), qRgb(0, 0, 128));
        QCOMPARE(canvas.Pixel(1119, 559), qRgb(0, 0, 128));
        PaintJunk(canvas);
        QCOMPARE(canvas.Pixel(1119, 559), qRgb(1, 2, 3));
        const uchar* buffer = canvas.Image().constBits();
        canvas.ClearField();
        QCOMPARE(canvas.Image().constBits(), buffer); // same size: repainted, not remade
        QCOMPARE(canvas.PenColor(), Navy);
        for (int y = 0; y < FieldHeight; ++y)
            for (int x = 0; x < FieldWidth; ++x)
                if (canvas.Pixel(x, y) != Navy) QFAIL(qPrintable(QString("(%1,%2)").arg(x).arg(y)));
    }

    void hLineExcludesItsEndPoint() {
        TFieldCanvas canvas;
        canvas.ClearField();
        canvas.SetPen(qRgb(9, 9, 9));
        canvas.HLine(10, 7, 65);
        QCOMPARE(canvas.Pixel(9, 7), Navy);
        QCOMPARE(canvas.Pixel(10, 7), qRgb(9, 9, 9));
        QCOMPARE(canvas.Pixel(64, 7), qRgb(9, 9, 9));
        QCOMPARE(canvas.Pixel(65, 7), Navy);
        QCOMPARE(canvas.Pixel(10, 6), Navy);
        QCOMPARE(canvas.Pixel(10, 8), Navy);
        canvas.HLine(1100, 559, 1200); // clipped at the canvas edge
        QCOMPARE(canvas.Pixel(1119, 559), qRgb(9, 9, 9));
    }

    void drawFieldCopiesEveryCellExactly_data() {
        QTest::addColumn<QString>("board");
        QTest::newRow("mixed") << QString(MixedBoard);
        QTest::newRow("full") << QString(FullBoard);
    }
    void drawFieldCopiesEveryCellExactly() {
        QFETCH(QString, board);
        const TTileGrid grid = ParseBoard(board.toStdString());
        const TTilePictures pics = PatternPictures();
        TFieldCanvas canvas;
        canvas.ClearField();
        PaintJunk(canvas); // a previous match must not show through anywhere
        canvas.ClearField();
        canvas.DrawField(ParseBoard(FullBoard), pics);
        canvas.DrawField(grid, pics);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r) {
                const QString bad = PictureMismatch(canvas, c, r, pics[grid[CellIndex(c, r)]]);
                if (!bad.isEmpty()) QFAIL(qPrintable(bad));
            }
        const QString bad = SeparatorMismatch(canvas);
        if (!bad.isEmpty()) QFAIL(qPrintable(bad));
    }

    void emptyCellIsSolidNavyLikeItsSeparators() {
        TFieldCanvas canvas;
        canvas.ClearField();
        canvas.DrawField(ParseBoard(MixedBoard), PatternPictures());
        // (7,0) is empty: its whole 56x56 cell, separators included, is navy.
        for (int j = 0; j < CellSize; ++j)
            for (int i = 0; i < CellSize; ++i)
                QCOMPARE(canvas.Pixel(7 * 56 + i, j), Navy);
        QVERIFY(!SolidNavy(canvas, 6, 0));
    }

    void drawFieldOnAnUnsizedCanvasKeepsSeparatorsNavy() {
        TFieldCanvas canvas;
        canvas.DrawField(ParseBoard(FullBoard), PatternPictures());
        QCOMPARE(canvas.Image().size(), QSize(1120, 560));
        QVERIFY(SeparatorMismatch(canvas).isEmpty());
    }

    void changeHookReportsPaintedAreas() {
        TFieldCanvas canvas;
        QRegion changed;
        canvas.SetChangeHook([&](const QRect& r) { changed += r; });
        canvas.ClearField();
        QCOMPARE(changed, QRegion(0, 0, 1120, 560));
        changed = QRegion();
        canvas.HLine(56, 3, 111);
        QCOMPARE(changed, QRegion(56, 3, 55, 1));
    }

    void picturesMustBe55By55() {
        TTilePictures pics = PatternPictures();
        pics[tkFly] = QImage(56, 55, QImage::Format_RGB888);
        TFieldCanvas canvas;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canvas.SetPictures(pics));
        pics[tkFly] = QImage();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canvas.SetPictures(pics));
        QVERIFY(!canvas.HasPictures());
    }

    void stockPicturesDrawTheirOwnPixels() {
        const TTilePictures stock = StockTilePictures();
        if (stock[0].isNull()) QSKIP("built without the program's pictures");
        TFieldCanvas canvas;
        canvas.ClearField();
        const TTileGrid grid = ParseBoard(MixedBoard);
        canvas.DrawField(grid);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r) {
                const QString bad = PictureMismatch(canvas, c, r, stock[grid[CellIndex(c, r)]]);
                if (!bad.isEmpty()) QFAIL(qPrintable(bad));
            }
        QVERIFY(SolidNavy(canvas, 7, 0));
        QVERIFY(SeparatorMismatch(canvas).isEmpty());
    }
};

QTEST_MAIN(TstFieldCanvas)
#include "tst_FieldCanvas.moc"
