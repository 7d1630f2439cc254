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

    void scaleOneHasNoSecondPicture() {
        TFieldCanvas canvas;
        canvas.DrawField(ParseBoard(Mixed));
        QVERIFY(canvas.DisplayImage().isNull());
        canvas.SetDisplayScale(2);
        canvas.SetDisplayScale(1);
        QVERIFY(canvas.DisplayImage().isNull());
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
        const QImage own = canvas.Image().copy();
        canvas.SetDisplayScale(scale);
        QCOMPARE(canvas.Image(), own); // the rip's pixels stay as they were
        const QImage& display = canvas.DisplayImage();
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
            QVERIFY2(AllNavy(canvas.DisplayImage(), band), qPrintable(QString("strip %1").arg(k)));
        }
        QCOMPARE(tick, TRipTick::Complete);
        // Torn on the screen as in the field: every row of the tile shows navy at its left.
        const int x0 = Dev(4 * CellSize, scale);
        QVERIFY(AllNavy(canvas.DisplayImage(),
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
        QVERIFY(AllNavy(canvas.DisplayImage(), QRect(0, 20, 110, 4)));
        QVERIFY(!AllNavy(canvas.DisplayImage(), QRect(0, 18, 110, 2)));
        canvas.ClearField();
        QVERIFY(AllNavy(canvas.DisplayImage(), canvas.DisplayImage().rect()));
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
        QImage display = canvas.DisplayImage().convertToFormat(QImage::Format_RGB32);
        display.setDevicePixelRatio(1);
        QImage shown = shot;
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown, display);
        QVERIFY(!BlockUpscale(TileArea(shot, 0, 0, 2), canvas.Image().copy(0, 0, 55, 55)));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstFieldScale tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_FieldScale.moc"
