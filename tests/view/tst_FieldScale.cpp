// SPDX-License-Identifier: GPL-3.0-or-later
// The field on a screen of two (and one and a half) pixels per point: the tiles drawn from their
// art at that scale, the rip's strips over the same logical rows, the field's own pixels
// untouched. Run at QT_SCALE_FACTOR=2, as a HiDPI screen shows the game.

#include <QApplication>
#include <QTest>

#include "core/Random.h"
#include "tests/view/ViewFixture.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"
#include "view/RipAnimation.h"

using namespace zel;
using namespace zel::view;
using namespace zel::view::test;

namespace {

const char* const Mixed = R"(
^v<>+FR.^v<>+FR.^v<>
v<>+FR.^v<>+FR.^v<>+
<>+FR.^v<>+FR.^v<>+F
>+FR.^v<>+FR.^v<>+FR
+FR.^v<>+FR.^v<>+FR.
FR.^v<>+FR.^v<>+FR.^
R.^v<>+FR.^v<>+FR.^v
.^v<>+FR.^v<>+FR.^v<
^v<>+FR.^v<>+FR.^v<>
v<>+FR.^v<>+FR.^v<>+
)";

int Dev(int logical, qreal scale) {
    return qRound(logical * scale);
}

// The part of the display that shows one cell's picture.
QImage TileArea(const QImage& display, int col, int row, qreal scale) {
    const int side = Dev(PictureSize, scale);
    QImage area = display.copy(Dev(col * CellSize, scale), Dev(row * CellSize, scale), side, side)
                      .convertToFormat(QImage::Format_RGB32);
    area.setDevicePixelRatio(1);
    return area;
}

// Whether the picture is the 1x picture with every pixel made a 2x2 block.
bool BlockUpscale(const QImage& shown, const QImage& small) {
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xffffff) != (small.pixel(x / 2, y / 2) & 0xffffff))
                return false;
    return true;
}

bool AllNavy(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (Navy & 0xffffff)) return false;
    return true;
}

} // namespace

class TstFieldScale : public QObject {
    Q_OBJECT
  private slots:
    void screenIsTwoPixelsPerPoint() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    // At scale 1 the screen shows the field's own pixels, and the canvas keeps no second
    // picture of anything (nor a first one of the field: only the eight tile pictures).
    void scaleOneHasNoSecondPicture() {
        TFieldCanvas canvas;
        canvas.DrawField(ParseBoard(Mixed));
        const qsizetype tiles = 8 * PictureSize * PictureSize * 4;
        QCOMPARE(canvas.HeldPixelBytes(), tiles);
        QCOMPARE(canvas.RenderShown(), canvas.Render());
        canvas.SetDisplayScale(2);
        QCOMPARE(canvas.RenderShown().size(), QSize(2240, 1120));
        QCOMPARE(canvas.HeldPixelBytes(), tiles + 4 * 8 * 2 * PictureSize * 2 * PictureSize);
        canvas.SetDisplayScale(1);
        QCOMPARE(canvas.HeldPixelBytes(), tiles);
        QCOMPARE(canvas.RenderShown(), canvas.Render());
    }

    void tilesAreDrawnFromTheirArt_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("2") << 2.0;
        QTest::newRow("1.5") << 1.5;
    }
    void tilesAreDrawnFromTheirArt() {
        QFETCH(qreal, scale);
        TFieldCanvas canvas;
        const TTileGrid grid = ParseBoard(Mixed);
        canvas.DrawField(grid);
        const QImage own = canvas.Render();
        canvas.SetDisplayScale(scale);
        QCOMPARE(canvas.Render(), own); // the rip's pixels stay as they were
        const QImage display = canvas.RenderShown();
        QCOMPARE(display.size(), QSize(Dev(1120, scale), Dev(560, scale)));
        QCOMPARE(display.devicePixelRatio(), scale);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r) {
                const TTileKind kind = grid[CellIndex(c, r)];
                const QImage shown = TileArea(display, c, r, scale);
                QImage expected =
                    StockTilePictures(scale)[kind].convertToFormat(QImage::Format_RGB32);
                expected.setDevicePixelRatio(1);
                QCOMPARE(shown.size(), expected.size());
                QVERIFY2(shown == expected, qPrintable(QString("cell %1,%2").arg(c).arg(r)));
                if (scale == 2 && kind != tkEmpty)
                    QVERIFY2(!BlockUpscale(shown, own.copy(c * 56, r * 56, 55, 55)),
                             qPrintable(QString("cell %1,%2 is pixel-doubled").arg(c).arg(r)));
            }
        // The separators stay navy: the last device column and row of every cell.
        for (int c = 0; c < FieldCols; ++c) {
            const int x0 = Dev(c * CellSize + PictureSize, scale);
            QVERIFY(AllNavy(display,
                            QRect(x0, 0, Dev((c + 1) * CellSize, scale) - x0, display.height())));
        }
    }

    // A strip covers the same two logical rows on the screen as in the field's own pixels, and
    // the rip completes when the tile's left column is navy in both.
    void stripsKeepTheirRows_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("2") << 2.0;
        QTest::newRow("1.5") << 1.5;
    }
    void stripsKeepTheirRows() {
        QFETCH(qreal, scale);
        TFieldCanvas canvas;
        TTileGrid grid = ParseBoard(Mixed);
        canvas.DrawField(grid);
        canvas.SetDisplayScale(scale);
        TSeededRandom rng(3);
        TRipAnimation rip(canvas, rng, grid);
        rip.Start(4, 0); // a four-way tile
        TRipTick tick = TRipTick::Running;
        int ticks = 0;
        while (tick == TRipTick::Running && ticks < 200) {
            tick = rip.Tick();
            ++ticks;
            const int k = rip.LastStrip();
            const QRect band(Dev(4 * CellSize, scale), Dev(k, scale),
                             Dev(4 * CellSize + PictureSize, scale) - Dev(4 * CellSize, scale),
                             Dev(k + 2, scale) - Dev(k, scale));
            QVERIFY2(AllNavy(canvas.RenderShown(), band), qPrintable(QString("strip %1").arg(k)));
        }
        QCOMPARE(tick, TRipTick::Complete);
        // Torn on the screen as in the field: every row of the tile shows navy at its left.
        const int x0 = Dev(4 * CellSize, scale);
        QVERIFY(AllNavy(canvas.RenderShown(),
                        QRect(x0, 0, Dev(4 * CellSize + 1, scale) - x0, Dev(PictureSize, scale))));
    }

    // Painted at one scale, the field shows the same at another: the strips are painted again.
    void aNewScalePaintsEverythingAgain() {
        TFieldCanvas canvas;
        canvas.DrawField(ParseBoard(Mixed));
        canvas.SetPen(Navy);
        canvas.HLine(0, 10, 55);
        canvas.HLine(0, 11, 55);
        canvas.SetDisplayScale(2);
        QVERIFY(AllNavy(canvas.RenderShown(), QRect(0, 20, 110, 4)));
        QVERIFY(!AllNavy(canvas.RenderShown(), QRect(0, 18, 110, 2)));
        canvas.ClearField();
        QVERIFY(AllNavy(canvas.RenderShown(), canvas.RenderShown().rect()));
    }

    // At a scale the field shows what the same painting shows done the plain way into one
    // device-sized image: the field image at 2 (the screen's), whole and in a part alone.
    void shownAsPaintedPlainly_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("script");
        const QList<std::pair<const char*, QString>> scripts{
            {"grid", "C|D0"},
            {"lines over pictures and separators",
             "C|D0|P 090909|L 10 7 65|L 0 55 1120|L 50 300 1000|P 000080|L 56 3 111"},
            {"overlapping lines", "C|D0|P ff0000|L 0 10 200|P 00ff00|L 50 10 100|P 0000ff"
                                  "|L 90 10 300|P ff0000|L 95 10 96|L 1110 559 1130"},
            {"separator lines, then a redraw", "C|D0|P 010203|L 0 55 1120|L 0 20 1120|D1"},
            {"lines on a cleared field", "C|P c81e1e|L 0 0 3|L -5 100 2000|L 1117 559 1120"},
            {"random lines", RandomScript(3, 300)},
        };
        for (qreal scale : {2.0, 1.5})
            for (const auto& [name, script] : scripts)
                QTest::addRow("%s at %g", name, scale) << scale << script;
    }
    void shownAsPaintedPlainly() {
        QFETCH(qreal, scale);
        QFETCH(QString, script);
        TFieldCanvas canvas;
        canvas.SetDisplayScale(scale);
        TReferenceField reference;
        RunScript(script, canvas, reference);
        TTilePictures enlarged = PatternPictures(); // no art behind them
        for (QImage& p : enlarged)
            p = p.scaled(Dev(PictureSize, scale), Dev(PictureSize, scale));
        const QImage expected = reference.Shown(scale, enlarged);
        QString bad = ImageMismatch(canvas.RenderShown(), expected);
        if (!bad.isEmpty()) QFAIL(qPrintable("rendered " + bad));
        bad = PixelMismatch(canvas, reference.Own()); // the field's own pixels stay
        if (!bad.isEmpty()) QFAIL(qPrintable("own " + bad));
        if (scale != 2) return;
        TFieldImage image(canvas);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        bad = ImageMismatch(image.grab().toImage(), expected);
        if (!bad.isEmpty()) QFAIL(qPrintable("shown " + bad));
        const QRect part(50, 3, 70, 61);
        QImage partial(expected.size(), QImage::Format_RGB32);
        partial.setDevicePixelRatio(2);
        partial.fill(Qt::magenta);
        image.render(&partial, part.topLeft(), QRegion(part));
        QImage want(expected.size(), QImage::Format_RGB32);
        want.fill(Qt::magenta);
        const QRect device(part.topLeft() * 2, part.size() * 2);
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                want.setPixel(x, y, expected.pixel(x, y));
        bad = ImageMismatch(partial, want);
        if (!bad.isEmpty()) QFAIL(qPrintable("part " + bad));
    }

    // What the screen shows: the field image at a scale of 2 draws the second picture.
    void fieldImageShowsTheScaledPicture() {
        TFieldCanvas canvas;
        canvas.DrawField(ParseBoard(Mixed));
        TFieldImage image(canvas);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        QCOMPARE(image.devicePixelRatioF(), 2.0);
        const QImage shot = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(2240, 1120));
        QCOMPARE(canvas.DisplayScale(), 2.0);
        QImage display = canvas.RenderShown().convertToFormat(QImage::Format_RGB32);
        display.setDevicePixelRatio(1);
        QImage shown = shot;
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown, display);
        QVERIFY(!BlockUpscale(TileArea(shot, 0, 0, 2), canvas.Render().copy(0, 0, 55, 55)));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstFieldScale tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_FieldScale.moc"
