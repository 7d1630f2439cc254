// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <stdexcept>

#include "tests/view/ViewFixture.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"

using namespace zel;
using namespace zel::view;
using namespace zel::view::test;

namespace {

// Tests the field canvas, and the widget image that shows it, pixel by pixel. Small direct tests
// pin down clearing, line ends, cell borders, change reports and picture sizes. The larger ones
// run a painting script on the canvas and on a plain reference bitmap together, then demand equal
// pixels from single reads, a full render and the widget. Painting has to happen in the same order
// on both sides, since later lines cover earlier ones and separators keep their lines across
// redraws.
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

// Little paintings that tell a field kept as pictures and lines from one kept as a bitmap.
void AddScenarios() {
    QTest::addColumn<QString>("script");
    QTest::newRow("never painted") << "";
    // The clear also resets the red pen and leaves a field of plain navy.
    QTest::newRow("lines before the first paint are lost") << "L 0 0 100|P ff0000|L 5 5 50|C";
    QTest::newRow("clear") << "C";
    // Besides lines cut at each side, this has rows just outside the field (560 and -1), a
    // reversed line (30 to 10) and an empty one (40 to 40), none of which may paint.
    QTest::newRow("lines clipped at every edge")
        << "C|P c81e1e|L 0 0 3|L 1117 559 1120|L -5 100 2000|L 50 560 60|L 60 -1 70|L 30 5 10"
           "|L 1119 3 1125|L -10 4 1|L 40 6 40";
    QTest::newRow("grid on a canvas never cleared") << "D0";
    QTest::newRow("grid") << "C|D0";
    QTest::newRow("lines over pictures and separators")
        << "C|D0|P 090909|L 10 7 65|L 0 55 1120|L 50 300 1000|P 000080|L 56 3 111";
    QTest::newRow("overlapping lines, the later wins")
        << "C|D0|P ff0000|L 0 10 200|P 00ff00|L 50 10 100|P 0000ff|L 90 10 300|P ff0000"
           "|L 95 10 96|P 00ff00|L 0 10 5|P ffff00|L 20 10 250|P 0000ff|L 250 10 260|L 260 10 270"
           "|P ff0000|L 100 10 101|L 99 10 100|L 101 10 102";
    // Row 55 is a separator and survives the redraw whole. Of row 20 just the pixels in separator
    // columns 55, 111 and so on remain, because the new pictures cover the rest.
    QTest::newRow("a redraw keeps what lines left on the separators")
        << "C|D0|P 010203|L 0 55 1120|L 0 20 1120|L 40 30 60|D1";
    // The navy line erases red from 100 to 199 in separator row 55, and no redraw may bring it
    // back. The line from 55 to 56 is a single pixel in a separator column, which must outlast D0.
    QTest::newRow("navy over separator lines, redrawn twice")
        << "C|D0|P ff0000|L 0 55 1120|L 0 111 600|D1|P 000080|L 100 55 200|P 00ff00"
           "|L 0 20 1120|L 55 57 56|D0";
    // The second D1 must show navy separators: the red on row 55 outlived the first D1 but not the
    // clear.
    QTest::newRow("a clear forgets the separators' lines")
        << "C|D0|P ff0000|L 0 55 1120|L 0 3 1120|D1|C|D1";
    // No pen is set after the clear, so the last line is navy on navy and must not turn out red.
    QTest::newRow("lines, clear, lines in navy") << "C|D0|P ff0000|L 0 3 1120|C|L 10 3 20";
    QTest::newRow("many random lines") << RandomScript(7, 400);
    QTest::newRow("many more random lines") << RandomScript(11, 1500);
}

void PaintJunk(TFieldCanvas& canvas) {
    // Leaves this pen set and every pixel painted, so callers can see whether a clear resets both.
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
        QCOMPARE(canvas.Render().size(), QSize(1120, 560));
        QCOMPARE(canvas.PenColor(), Navy);
        QCOMPARE(canvas.Pixel(0, 0), qRgb(0, 0, 128));
        QCOMPARE(canvas.Pixel(1119, 559), qRgb(0, 0, 128));
        PaintJunk(canvas);
        QCOMPARE(canvas.Pixel(1119, 559), qRgb(1, 2, 3));
        const qsizetype held = canvas.HeldPixelBytes();
        canvas.ClearField();
        QCOMPARE(canvas.HeldPixelBytes(), held); // repainted, nothing new kept
        QCOMPARE(canvas.PenColor(), Navy);
        for (int y = 0; y < FieldHeight; ++y)
            for (int x = 0; x < FieldWidth; ++x)
                if (canvas.Pixel(x, y) != Navy) QFAIL(qPrintable(QString("(%1,%2)").arg(x).arg(y)));
    }

    void hLineExcludesItsEndPoint() {
        TFieldCanvas canvas;
        canvas.ClearField();
        canvas.SetPen(qRgb(9, 9, 9));
        // Paints columns 10 to 64, which is 65 - 10 = 55 pixels, the width of one picture.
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
        // This board has no empty cell, so every empty cell of the mixed board has to cover a
        // visible picture with navy.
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
        // (6,0) holds a roach; a navy result here would mean that the pictures were not drawn at
        // all.
        QVERIFY(!SolidNavy(canvas, 6, 0));
    }

    void drawFieldOnAnUnsizedCanvasKeepsSeparatorsNavy() {
        TFieldCanvas canvas;
        // No ClearField comes first, so DrawField itself has to size the canvas and fill the
        // separators.
        canvas.DrawField(ParseBoard(FullBoard), PatternPictures());
        QCOMPARE(canvas.Render().size(), QSize(1120, 560));
        QVERIFY(SeparatorMismatch(canvas).isEmpty());
    }

    void changeHookReportsPaintedAreas() {
        TFieldCanvas canvas;
        QRegion changed;
        canvas.SetChangeHook([&](const QRect& r) { changed += r; });
        canvas.ClearField();
        QCOMPARE(changed, QRegion(0, 0, 1120, 560));
        // The region accumulates, so without this reset the line's area would vanish in the full
        // field reported by the clear.
        changed = QRegion();
        canvas.HLine(56, 3, 111);
        QCOMPARE(changed, QRegion(56, 3, 55, 1));
    }

    void picturesMustBe55By55() {
        TTilePictures pics = PatternPictures();
        // One pixel too wide; the null image further down is the other refused case.
        pics[tkFly] = QImage(56, 55, QImage::Format_RGB888);
        TFieldCanvas canvas;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canvas.SetPictures(pics));
        pics[tkFly] = QImage();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canvas.SetPictures(pics));
        // The other seven pictures were valid, yet a refused set must not be installed even in
        // part.
        QVERIFY(!canvas.HasPictures());
    }

    // Every pixel as the same painting done into one image the plain way: read back one by one,
    // rendered whole, and shown by the field image whole and in a part asked for alone.
    void answersAsAPlainBitmap_data() { AddScenarios(); }
    void answersAsAPlainBitmap() {
        QFETCH(QString, script);
        TFieldCanvas canvas;
        TReferenceField reference;
        RunScript(script, canvas, reference);
        const QImage& expected = reference.Own();
        // A script without C or D leaves both sides unpainted, even if it contains lines.
        QCOMPARE(canvas.IsSized(), !expected.isNull());
        QString bad = PixelMismatch(canvas, expected);
        if (!bad.isEmpty()) QFAIL(qPrintable("Pixel " + bad));
        if (expected.isNull()) {
            QVERIFY(canvas.Render().isNull());
            return;
        }
        bad = ImageMismatch(canvas.Render(), expected);
        if (!bad.isEmpty()) QFAIL(qPrintable("Render " + bad));
        // Created after the painting, so it must show what the canvas already holds and cannot
        // rely on change reports.
        TFieldImage image(canvas);
        // The sizes are compared in device pixels, so this expects a device pixel ratio of 1.
        bad = ImageMismatch(image.grab().toImage(), expected);
        if (!bad.isEmpty()) QFAIL(qPrintable("shown " + bad));
        // Covers columns 50 to 119 and rows 3 to 63, so it cuts through pictures and crosses
        // separator columns 55 and 111 and row 55.
        const QRect part(50, 3, 70, 61);
        QImage partial(FieldWidth, FieldHeight, QImage::Format_RGB32);
        // Magenta marks what was not painted, so any pixel drawn outside the requested part shows
        // up as a difference.
        partial.fill(Qt::magenta);
        // render() puts the top left of the region at the given offset, so passing the part's own
        // corner keeps the field's coordinates.
        image.render(&partial, part.topLeft(), QRegion(part));
        QImage want(FieldWidth, FieldHeight, QImage::Format_RGB32);
        want.fill(Qt::magenta);
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                want.setPixel(x, y, expected.pixel(x, y));
        bad = ImageMismatch(partial, want);
        if (!bad.isEmpty()) QFAIL(qPrintable("part " + bad));
    }

    // The field image repaints only what the canvas reports: those areas alone, painted over
    // the field as it was, show every line.
    void theReportedAreasShowEveryChange() {
        TFieldCanvas canvas;
        TReferenceField reference;
        RunScript("C|D0", canvas, reference);
        TFieldImage image(canvas);
        // Taken before the lines are drawn, so they can appear in it only through the partial
        // render below.
        QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRegion changed;
        // Set after the clear and the grid; otherwise the region would start out as the whole
        // field.
        canvas.SetChangeHook([&](const QRect& r) { changed += r; });
        QString lines = RandomScript(5, 300);
        lines = lines.mid(lines.indexOf("|P ")); // no clear or redraw before the first pen
        lines = lines.left(lines.indexOf("|D")); // nor after it
        RunScript(lines, canvas, reference);
        QVERIFY(!changed.isEmpty());
        qint64 area = 0;
        // The rectangles of a QRegion do not overlap, so their areas can be summed. 101 lines of
        // at most 300 pixels give 30300, well below the quarter field of 156800.
        for (const QRect& r : changed)
            area += qint64(r.width()) * r.height();
        QVERIFY(area < qint64(FieldWidth) * FieldHeight / 4);            // the lines, not the field
        image.render(&shown, changed.boundingRect().topLeft(), changed); // in place
        const QString bad = ImageMismatch(shown, reference.Own());
        if (!bad.isEmpty()) QFAIL(qPrintable(bad));
    }

    void stockPicturesDrawTheirOwnPixels() {
        const TTilePictures stock = StockTilePictures();
        if (stock[0].isNull()) QSKIP("built without the program's pictures");
        TFieldCanvas canvas;
        canvas.ClearField();
        const TTileGrid grid = ParseBoard(MixedBoard);
        // Called without pictures, so the canvas has to use the stock ones it is compared with.
        canvas.DrawField(grid);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r) {
                const QString bad = PictureMismatch(canvas, c, r, stock[grid[CellIndex(c, r)]]);
                if (!bad.isEmpty()) QFAIL(qPrintable(bad));
            }
        // (7,0) is an empty cell, so the stock picture for that kind has to be solid navy as well.
        QVERIFY(SolidNavy(canvas, 7, 0));
        QVERIFY(SeparatorMismatch(canvas).isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included after it, as the next line does.
QTEST_MAIN(TstFieldCanvas)
#include "tst_FieldCanvas.moc"
