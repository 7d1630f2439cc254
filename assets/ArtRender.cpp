// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/ArtRender.h"

#include <QImageReader>
#include <QPainter>
#include <stdexcept>

namespace zel::art::detail {

namespace {
// Reads SVG layers through Qt's image plugins, stacks them, and converts the result to the pixel
// formats the pictures are kept in. RenderLayers yields premultiplied ARGB, and the conversion
// functions each return a new image and leave their argument as it was. The RGB888 and grey forms
// carry no transparency, so they lay the picture over white first.
QImage ReadLayer(const QString& resource, QSize size) {
    QImageReader reader(resource, "svg");
    reader.setAutoDetectImageFormat(false); // the svg plugin alone, not every plugin asked first
    reader.setScaledSize(size);
    const QImage layer = reader.read();
    if (layer.isNull())
        throw std::runtime_error("cannot render picture " + resource.toStdString() + ": " +
                                 reader.errorString().toStdString());
    return layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

QImage RenderLayers(const QStringList& resources, QSize size) {
    // A lone layer is already premultiplied and of the right size, so it needs no canvas or
    // blending.
    if (resources.size() == 1) return ReadLayer(resources.front(), size);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    for (const QString& resource : resources)
        painter.drawImage(0, 0, ReadLayer(resource, size));
    return canvas;
}

QImage ToRgb888WithoutNavy(const QImage& picture) {
    QImage opaque(picture.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are edited directly.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    for (int y = 0; y < opaque.height(); ++y) {
        // Rows are fetched one at a time because Qt pads each to a multiple of four bytes: 55
        // pixels take 165 bytes but occupy 168.
        uchar* px = opaque.scanLine(y);
        for (int x = 0; x < opaque.width(); ++x, px += 3)
            if (px[0] == 0 && px[1] == 0 && px[2] == 128) px[2] = 129;
    }
    return opaque;
}

QImage ToGreyIndexed8(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    QList<QRgb> greys(256);
    // Entry i is grey i, so a grey value serves directly as its palette index below.
    for (int i = 0; i < 256; ++i)
        greys[i] = qRgb(i, i, i);
    QImage grey(picture.size(), QImage::Format_Indexed8);
    grey.setColorTable(greys);
    for (int y = 0; y < flat.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        uchar* dst = grey.scanLine(y);
        for (int x = 0; x < flat.width(); ++x)
            dst[x] = static_cast<uchar>(qGray(src[x]));
    }
    return grey;
}

QImage ToArgb32(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace zel::art::detail
