// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures built into the program against the art drawn afresh with QtSvg: at scale 1 every
// pixel the same (a build that missed a change to the art, or drew it otherwise, shows here);
// at other scales, drawn by the svg image plugin, the same picture within a step or two.
#include "assets/PictureMaking.h"
#include "assets/Pictures.h"
#include "assets/SvgLayers.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using zel::art::EPicture;
using namespace zel::art::detail;

Q_DECLARE_METATYPE(EPicture)

namespace {

// Where two pictures differ first, or an empty string when they are the same to the byte.
QString FirstDifference(const QImage& shown, const QImage& fresh) {
    if (shown.size() != fresh.size())
        return QStringLiteral("size %1x%2, drawn afresh %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(fresh.width())
            .arg(fresh.height());
    if (shown.format() != fresh.format())
        return QStringLiteral("format %1, drawn afresh %2").arg(shown.format()).arg(fresh.format());
    if (shown.colorTable() != fresh.colorTable()) return QStringLiteral("colour table");
    const auto rowBytes = static_cast<std::size_t>(shown.width() * shown.depth() / 8);
    for (int y = 0; y < shown.height(); ++y)
        if (std::memcmp(shown.constScanLine(y), fresh.constScanLine(y), rowBytes) != 0)
            return QStringLiteral("row %1").arg(y);
    return {};
}

// The largest difference in any channel of any pixel, with the share of pixels that differ.
std::pair<int, double> ChannelDifference(const QImage& a, const QImage& b) {
    const QImage ra = a.convertToFormat(QImage::Format_ARGB32);
    const QImage rb = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0, differing = 0;
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x) {
            const QRgb p = ra.pixel(x, y), q = rb.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            largest = std::max(largest, d);
            differing += d != 0;
        }
    return {largest, double(differing) / (ra.width() * ra.height())};
}

void AddEveryPicture() {
    QTest::addColumn<EPicture>("which");
    for (int i = 0; i < zel::art::PictureCount; ++i)
        QTest::newRow(PictureName(static_cast<EPicture>(i))) << static_cast<EPicture>(i);
}

} // namespace

class TstBuiltPictures : public QObject {
    Q_OBJECT

  private slots:
    void sameAsTheArtDrawnAfresh_data() { AddEveryPicture(); }
    void sameAsTheArtDrawnAfresh() {
        QFETCH(EPicture, which);
        const QString difference =
            FirstDifference(zel::art::Picture(which), MakePicture(which, 1, RenderLayersWithSvg));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void programIconSameAsTheArtDrawnAfresh() {
        const QIcon icon = zel::art::ProgramIcon();
        for (const int side : ProgramIconSides) {
            const QImage shown = icon.pixmap(side, side).toImage();
            const QString difference = FirstDifference(shown.convertToFormat(QImage::Format_ARGB32),
                                                       MakeProgramIcon(side, RenderLayersWithSvg));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(side).arg(difference)));
        }
    }

    // A picture for a screen of twice the pixels is that picture drawn at twice the size, not
    // another one and not the small one enlarged: an enlarged one differs by far more.
    void atScaleTwoDrawnFromTheArt_data() { AddEveryPicture(); }
    void atScaleTwoDrawnFromTheArt() {
        QFETCH(EPicture, which);
        const QImage shown = zel::art::PictureAt(which, 2);
        const QImage fresh = MakePicture(which, 2, RenderLayersWithSvg);
        QCOMPARE(shown.size(), fresh.size());
        QCOMPARE(shown.format(), fresh.format());
        const bool pixelArt = which == EPicture::splImage800 || which == EPicture::splimage640 ||
                              which == EPicture::Grip;
        QCOMPARE(shown.devicePixelRatio(), pixelArt ? 1.0 : 2.0);
        const auto [largest, share] = ChannelDifference(shown, fresh);
        QVERIFY2(
            largest <= 2 && share < 0.2,
            qPrintable(
                QStringLiteral("up to %1 in %2% of the pixels").arg(largest).arg(share * 100)));
    }
};

QTEST_MAIN(TstBuiltPictures)
#include "tst_built_pictures.moc"
