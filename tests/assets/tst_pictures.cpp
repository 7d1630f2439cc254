// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Pictures.h"

#include <QSet>
#include <QTest>
#include <cstdlib>

using zel::art::EPicture;
using zel::art::Picture;

// Checks the built pictures by their pixels: exact sizes and formats for the whole set, then the
// properties that matter for each group, such as colours, arrow directions, stripes and
// transparency. The tests fetch pictures through Picture, TilePicture or ProgramIcon and keep no
// state between them. Data-driven tests get their rows from the slot of the same name ending in
// _data, which Qt Test runs first. The metatype declarations let these types travel through the
// test tables.
Q_DECLARE_METATYPE(EPicture)
Q_DECLARE_METATYPE(QImage::Format)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Alpha is part of the value: pixel() reports formats without alpha as opaque, so a plain
// comparison works.
constexpr QRgb Navy = 0xff000080;

// The empty cell is left out because it is navy throughout, which the tests over this list forbid.
const QList<EPicture> TilesAndInsects = {EPicture::ZelUp,    EPicture::ZelDown, EPicture::ZelLeft,
                                         EPicture::ZelRight, EPicture::ZelAll,  EPicture::ZelFly,
                                         EPicture::ZelRoach};

// The table is indexed by the enum's value, so its order must follow EPicture exactly. A picture
// added to the enum needs its name at the same position, as there is no bounds check here.
const char* Name(EPicture which) {
    static const char* const names[] = {
        "ZelUp",    "ZelDown",       "ZelLeft",     "ZelRight",   "ZelAll",      "ZelFly",
        "ZelRoach", "imEmpty",       "imBwRoach",   "imBwFly",    "splImage800", "splimage640",
        "Grip",     "ProgramIcon",   "BtnPlay",     "BtnNoEntry", "BtnYes",      "BtnAgain",
        "BtnCross", "WinnerPicture", "AboutPicture"};
    return names[static_cast<int>(which)];
}

// Sum of the red, green and blue differences, from 0 for equal colours to 765 between black and
// white. Alpha is ignored. The thresholds in the tests below are on this scale.
int ColourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Mean per-pixel colour distance of two pictures of equal size.
double MeanDistance(const QImage& a, const QImage& b) {
    // Converting both to one format lets palette pictures be compared in the same way as coloured
    // ones.
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            sum += ColourDistance(ra.pixel(x, y), rb.pixel(x, y));
    // The loops follow the first picture's size, so a smaller second one would be read out of
    // range, and an empty first one would divide by zero.
    return sum / (ra.width() * ra.height());
}

// Colours are told apart by their full value, alpha included: two that differ by one step in one
// channel count as two.
QSet<QRgb> DistinctColours(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

} // namespace

class TstPictures : public QObject {
    Q_OBJECT

  private slots:
    void sizesAndFormats_data() {
        QTest::addColumn<EPicture>("which");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QImage::Format>("format");
        // The picture's name serves as the row's name, so a failure says which picture it was.
        const auto row = [](EPicture p, int w, int h, QImage::Format f) {
            QTest::newRow(Name(p)) << p << w << h << f;
        };
        for (EPicture p : TilesAndInsects)
            row(p, 55, 55, QImage::Format_RGB888);
        row(EPicture::imEmpty, 55, 55, QImage::Format_RGB888);
        row(EPicture::imBwRoach, 55, 55, QImage::Format_Indexed8);
        row(EPicture::imBwFly, 55, 55, QImage::Format_Indexed8);
        row(EPicture::splImage800, 37, 428, QImage::Format_RGB888);
        row(EPicture::splimage640, 37, 320, QImage::Format_RGB888);
        row(EPicture::Grip, 16, 16, QImage::Format_ARGB32);
        row(EPicture::ProgramIcon, 32, 32, QImage::Format_ARGB32);
        for (EPicture p : {EPicture::BtnPlay, EPicture::BtnNoEntry, EPicture::BtnYes,
                           EPicture::BtnAgain, EPicture::BtnCross})
            row(p, 16, 16, QImage::Format_ARGB32);
        row(EPicture::WinnerPicture, 161, 217, QImage::Format_ARGB32);
        row(EPicture::AboutPicture, 150, 199, QImage::Format_ARGB32);
    }
    void sizesAndFormats() {
        QFETCH(EPicture, which);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QImage::Format, format);
        const QImage picture = Picture(which);
        QCOMPARE(picture.size(), QSize(width, height));
        QCOMPARE(picture.format(), format);
    }

    // The array's position is the tile kind's number, 0 to 7, so this pins the order of TTileKind
    // as well as the choice of picture. Images are compared by content.
    void tilePictureFollowsKind() {
        const EPicture expected[] = {EPicture::ZelUp,    EPicture::ZelDown, EPicture::ZelLeft,
                                     EPicture::ZelRight, EPicture::ZelAll,  EPicture::ZelFly,
                                     EPicture::ZelRoach, EPicture::imEmpty};
        for (int kind = 0; kind < 8; ++kind)
            QCOMPARE(zel::art::TilePicture(static_cast<zel::TTileKind>(kind)),
                     Picture(expected[kind]));
    }

    // Copies of a QImage that share their data have the same cache key, while an image made again
    // gets a new one. Equal keys thus show that the second call drew nothing.
    void picturesAreMadeOnce() {
        QCOMPARE(Picture(EPicture::ZelFly).cacheKey(), Picture(EPicture::ZelFly).cacheKey());
        QCOMPARE(Picture(EPicture::WinnerPicture).cacheKey(),
                 Picture(EPicture::WinnerPicture).cacheKey());
    }

    void emptyIsSolidNavy() {
        const QImage empty = Picture(EPicture::imEmpty);
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 55; ++x)
                QCOMPARE(empty.pixel(x, y), Navy);
    }

    void noNavyInTilesAndInsects_data() {
        QTest::addColumn<EPicture>("which");
        for (EPicture p : TilesAndInsects)
            QTest::newRow(Name(p)) << p;
    }
    void noNavyInTilesAndInsects() {
        QFETCH(EPicture, which);
        const QImage picture = Picture(which);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == Navy)
                    QFAIL(qPrintable(QStringLiteral("navy pixel at %1,%2").arg(x).arg(y)));
    }

    // The rip animation ends when a tile's left column is all navy; a tile must never start so.
    void leftColumnOfPlainTilesHasNoNavy() {
        // Counts on the plain kinds being consecutive in the enum, from tkUp to tkAll.
        for (int kind = zel::tkUp; kind <= zel::tkAll; ++kind) {
            const QImage tile = zel::art::TilePicture(static_cast<zel::TTileKind>(kind));
            for (int y = 0; y < 55; ++y)
                QVERIFY2(tile.pixel(0, y) != Navy, qPrintable(QString::number(kind)));
        }
    }

    void plainTilesAndInsectsAreRichAndDistinct() {
        // A flat drawing with a few colours would stay far below 150.
        for (EPicture p : TilesAndInsects)
            QVERIFY2(DistinctColours(Picture(p)).size() > 150, Name(p));
        // Starting j after i compares each pair once and no picture with itself: 21 pairs for
        // seven pictures.
        for (int i = 0; i < TilesAndInsects.size(); ++i)
            for (int j = i + 1; j < TilesAndInsects.size(); ++j)
                QVERIFY2(MeanDistance(Picture(TilesAndInsects[i]), Picture(TilesAndInsects[j])) >
                             100,
                         qPrintable(QStringLiteral("%1 vs %2")
                                        .arg(Name(TilesAndInsects[i]), Name(TilesAndInsects[j]))));
    }

    // A point in the arrow has the arrow's colour; its mirror in the other half does not.
    void arrowsPointTheirWay_data() {
        // The points mirror each other across the tile's middle, pixel 27 of 0 to 54: 16 becomes
        // 54 - 16 = 38. Each arrow has its own colour, so a tile with the right shape but
        // another's colour can fail too.
        QTest::addColumn<EPicture>("which");
        QTest::addColumn<QPoint>("inArrow");
        QTest::addColumn<QPoint>("mirrored");
        QTest::addColumn<QRgb>("arrowColour");
        QTest::newRow("up") << EPicture::ZelUp << QPoint(27, 16) << QPoint(27, 38)
                            << qRgb(224, 32, 24);
        QTest::newRow("down") << EPicture::ZelDown << QPoint(27, 38) << QPoint(27, 16)
                              << qRgb(255, 140, 192);
        QTest::newRow("left") << EPicture::ZelLeft << QPoint(16, 27) << QPoint(38, 27)
                              << qRgb(255, 144, 196);
        QTest::newRow("right") << EPicture::ZelRight << QPoint(38, 27) << QPoint(16, 27)
                               << qRgb(232, 28, 176);
    }
    void arrowsPointTheirWay() {
        QFETCH(EPicture, which);
        QFETCH(QPoint, inArrow);
        QFETCH(QPoint, mirrored);
        QFETCH(QRgb, arrowColour);
        const QImage tile = Picture(which);
        // The limits leave a gap between a match and a mismatch. Shading that moves each channel
        // by 20 gives 60 and still matches, while the mirrored point must be more than 120 away.
        QVERIFY(ColourDistance(tile.pixel(inArrow), arrowColour) < 90);
        QVERIFY(ColourDistance(tile.pixel(mirrored), arrowColour) > 120);
    }

    void fourWayTileIsADiamondWithACentre() {
        const QImage tile = Picture(EPicture::ZelAll);
        const QRgb salmon = qRgb(250, 140, 114);
        // One point near each corner of the diamond, the same 9 pixels from the top, left, right
        // and bottom edges.
        for (QPoint p : {QPoint(27, 9), QPoint(9, 27), QPoint(45, 27), QPoint(27, 45)})
            QVERIFY2(ColourDistance(tile.pixel(p), salmon) < 90,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        const QRgb centre = tile.pixel(27, 27);
        // The centre must lean to blue as well as be far from salmon, so a merely darker salmon
        // does not pass.
        QVERIFY(qBlue(centre) > qRed(centre) + 20);
        QVERIFY(ColourDistance(centre, salmon) > 150);
    }

    void flyAndRoachAreEasyToTellApart() {
        QVERIFY(MeanDistance(Picture(EPicture::ZelFly), Picture(EPicture::ZelRoach)) > 100);
        // Grey pictures have less room to differ, so the limit is half that of the coloured pair.
        QVERIFY(MeanDistance(Picture(EPicture::imBwFly), Picture(EPicture::imBwRoach)) > 50);
    }

    void greyInsectsUseAGreyPalette_data() {
        QTest::addColumn<EPicture>("which");
        QTest::newRow("roach") << EPicture::imBwRoach;
        QTest::newRow("fly") << EPicture::imBwFly;
    }
    void greyInsectsUseAGreyPalette() {
        QFETCH(EPicture, which);
        const QImage picture = Picture(which);
        QCOMPARE(picture.colorCount(), 256);
        // Every palette entry must be grey, even one that no pixel uses.
        for (QRgb entry : picture.colorTable()) {
            QCOMPARE(qRed(entry), qGreen(entry));
            QCOMPARE(qGreen(entry), qBlue(entry));
        }
        // An insect on a light ground: both dark and light pixels, many shades.
        QSet<int> shades;
        int dark = 0, light = 0;
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 55; ++x) {
                // pixel() looks the index up in the palette. With a grey palette, red alone gives
                // the shade.
                const int g = qRed(picture.pixel(x, y));
                shades.insert(g);
                // A comparison adds 0 or 1. Shades from 90 to 190 count as neither dark nor light;
                // the picture has 3025 pixels in all.
                dark += g < 90;
                light += g > 190;
            }
        QVERIFY(dark > 100);
        QVERIFY(light > 1000);
        QVERIFY(shades.size() > 40);
    }

    void scaleStripsHaveYellowRowsOnBlue_data() {
        QTest::addColumn<EPicture>("which");
        QTest::addColumn<QList<int>>("yellowRows");
        // The rows are 86 apart here and 64 apart in the shorter strip.
        QTest::newRow("800") << EPicture::splImage800 << QList<int>{84, 170, 256, 342};
        QTest::newRow("640") << EPicture::splimage640 << QList<int>{64, 128, 192, 256};
    }
    void scaleStripsHaveYellowRowsOnBlue() {
        QFETCH(EPicture, which);
        QFETCH(QList<int>, yellowRows);
        const QImage strip = Picture(which);
        for (int y = 0; y < strip.height(); ++y) {
            // The match is exact over the full width, so a blended edge or a line one row off
            // fails.
            const QRgb expected = yellowRows.contains(y) ? qRgb(255, 255, 0) : qRgb(0, 0, 255);
            for (int x = 0; x < strip.width(); ++x)
                if (strip.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }

    void gripHasThreeDiagonalStripes() {
        const QImage grip = Picture(EPicture::Grip);
        const QRgb white = qRgb(255, 255, 255), grey = qRgb(132, 132, 132);
        // The starting values lie outside the picture, so the first visible pixel replaces them; a
        // wholly transparent grip would leave them and fail the checks below.
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb px = grip.pixel(x, y);
                if (qAlpha(px) == 0) continue;
                QVERIFY(px == white || px == grey);
                // The diagonal from (2, 13) to (13, 2) has x + y = 15, so everything above and to
                // the left of it must be transparent.
                QVERIFY2(x + y >= 15, "outside the lower-right triangle");
                // A stripe runs lower left to upper right: its colour is the same along x + y.
                if (x > 2 && y < 13) QCOMPARE(grip.pixel(x - 1, y + 1), px);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        QCOMPARE(minX, 2);
        QCOMPARE(maxX, 13);
        QCOMPARE(minY, 2);
        QCOMPARE(maxY, 13);
        // Crossing the stripes towards the corner: white, grey, grey, gap, three times.
        QString crossing;
        // Going down column 13, x + y runs from 15 to 26 and meets each diagonal once. White falls
        // on 15, 19 and 23, followed by two greys and a gap.
        for (int y = 2; y <= 13; ++y) {
            const QRgb px = grip.pixel(13, y);
            // The loop above has already shown that visible pixels are white or grey, so what is
            // not white here is grey.
            crossing += qAlpha(px) == 0 ? '.' : px == white ? 'W' : 'G';
        }
        QCOMPARE(crossing, QStringLiteral("WGG.WGG.WGG."));
    }

    // The flag chooses the channel that must dominate: green when true, red when false.
    void buttonsShowTheirColour_data() {
        QTest::addColumn<EPicture>("which");
        QTest::addColumn<bool>("green");
        QTest::newRow("play") << EPicture::BtnPlay << false;
        QTest::newRow("no entry") << EPicture::BtnNoEntry << false;
        QTest::newRow("yes") << EPicture::BtnYes << true;
        QTest::newRow("again") << EPicture::BtnAgain << true;
        QTest::newRow("cross") << EPicture::BtnCross << false;
    }
    void buttonsShowTheirColour() {
        QFETCH(EPicture, which);
        QFETCH(bool, green);
        const QImage button = Picture(which);
        int coloured = 0, clear = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb px = button.pixel(x, y);
                if (qAlpha(px) == 0) ++clear;
                const int main = green ? qGreen(px) : qRed(px);
                const int other = green ? qRed(px) : qGreen(px);
                // Only opaque pixels with a clear lead count, which leaves out soft edges and
                // greys. For a red button, red 200 with green 100 counts, but red 200 with green
                // 130 leads by just 70 and does not. Blue is not looked at.
                if (qAlpha(px) == 255 && main > 150 && main > other + 80) ++coloured;
            }
        // The limits are out of 256 pixels.
        QVERIFY2(coloured >= 15, qPrintable(QString::number(coloured)));
        QVERIFY(clear >= 20); // a glyph, not a filled square
    }

    void windowPicturesAreOpaqueAndColourful_data() {
        QTest::addColumn<EPicture>("which");
        QTest::newRow("winner") << EPicture::WinnerPicture;
        QTest::newRow("about") << EPicture::AboutPicture;
        QTest::newRow("icon") << EPicture::ProgramIcon;
    }
    void windowPicturesAreOpaqueAndColourful() {
        QFETCH(EPicture, which);
        const QImage picture = Picture(which);
        QVERIFY(DistinctColours(picture).size() > 200);
        // Opacity is tested at the middle pixel alone, (80, 108) for the winner picture, so clear
        // corners are allowed.
        const QPoint centre(picture.width() / 2, picture.height() / 2);
        QCOMPARE(qAlpha(picture.pixel(centre)), 255);
    }

    void programIconComesInEverySize() {
        const QIcon icon = zel::art::ProgramIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int side : {16, 32, 48, 64, 128, 256}) {
            // The listed sizes are checked first because QIcon can shrink a larger pixmap to the
            // side asked for, and the size check below would then pass without a drawing of that
            // size.
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
            const QImage image = icon.pixmap(side, side).toImage();
            QCOMPARE(image.size(), QSize(side, side));
            QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
        }
    }
};

// The macro creates the application object that the icon's pixmaps need. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
