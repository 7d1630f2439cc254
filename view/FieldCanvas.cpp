// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zel::view {

void TFieldCanvas::SetPictures(const TTilePictures& pictures) {
    TTilePictures converted;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& p = pictures[i];
        if (p.isNull() || p.width() != PictureSize || p.height() != PictureSize)
            throw std::invalid_argument("tile picture " + std::to_string(i) + " is not 55x55");
        converted[i] = p.convertToFormat(QImage::Format_RGB32);
    }
    Pictures = std::move(converted);
    PicturesSet = true;
    StockPictures = false;
    ScaledPictures = {};
}

void TFieldCanvas::EnsureSized() {
    if (!IsSized()) Canvas = QImage(FieldWidth, FieldHeight, QImage::Format_RGB32);
}

void TFieldCanvas::ClearField() {
    EnsureSized();
    Pen = Navy;
    for (int y = 0; y < FieldHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(Canvas.scanLine(y));
        std::fill(line, line + FieldWidth, Pen);
    }
    Drawn.reset();
    Strips.clear();
    if (!Display.isNull()) Display.fill(Navy);
    Notify(Canvas.rect());
}

void TFieldCanvas::DrawField(const TTileGrid& grid, const TTilePictures& pictures) {
    SetPictures(pictures);
    DrawField(grid);
}

void TFieldCanvas::DrawField(const TTileGrid& grid) {
    if (!PicturesSet) {
        SetPictures(StockTilePictures());
        StockPictures = true;
    }
    if (!IsSized()) {
        // Never drawn before: the separators must still come out navy.
        EnsureSized();
        Canvas.fill(Navy);
    }
    uchar* base = Canvas.bits();
    const qsizetype stride = Canvas.bytesPerLine();
    constexpr std::size_t rowBytes = PictureSize * sizeof(QRgb);
    for (int c = 0; c < FieldCols; ++c) {
        for (int r = 0; r < FieldRows; ++r) {
            const QImage& pic = Pictures[grid[CellIndex(c, r)] & 7];
            const uchar* src = pic.constBits();
            const qsizetype srcStride = pic.bytesPerLine();
            uchar* dst = base + (r * CellSize) * stride + c * CellSize * sizeof(QRgb);
            for (int j = 0; j < PictureSize; ++j)
                std::memcpy(dst + j * stride, src + j * srcStride, rowBytes);
        }
    }
    Drawn = grid;
    Strips.clear();
    if (!Display.isNull()) {
        Display.fill(Navy);
        DisplayTiles(grid);
    }
    Notify(Canvas.rect());
}

void TFieldCanvas::HLine(int x, int y, int x2) {
    if (!IsSized() || y < 0 || y >= FieldHeight) return;
    x = std::max(x, 0);
    x2 = std::min(x2, FieldWidth);
    if (x2 <= x) return;
    auto* line = reinterpret_cast<QRgb*>(Canvas.scanLine(y));
    std::fill(line + x, line + x2, Pen);
    Strips.push_back({x, y, x2, Pen});
    if (!Display.isNull()) DisplayStrip(Strips.back());
    Notify(QRect(x, y, x2 - x, 1));
}

void TFieldCanvas::SetDisplayScale(qreal scale) {
    if (scale <= 0) scale = 1;
    if (qFuzzyCompare(scale, Scale)) return;
    Scale = scale;
    ScaledPictures = {};
    RenderDisplay();
    Notify(QRect(0, 0, FieldWidth, FieldHeight));
}

void TFieldCanvas::RenderDisplay() {
    if (qFuzzyCompare(Scale, 1)) {
        Display = QImage();
        return;
    }
    Display = QImage(Device(FieldWidth), Device(FieldHeight), QImage::Format_RGB32);
    Display.setDevicePixelRatio(Scale);
    Display.fill(Navy);
    if (Drawn) DisplayTiles(*Drawn);
    for (const TStrip& strip : Strips)
        DisplayStrip(strip);
}

void TFieldCanvas::DisplayTiles(const TTileGrid& grid) {
    if (ScaledPictures[0].isNull()) {
        const int side = Device(PictureSize);
        if (StockPictures) ScaledPictures = StockTilePictures(Scale);
        for (std::size_t k = 0; k < ScaledPictures.size(); ++k) {
            QImage& p = ScaledPictures[k];
            if (p.isNull() || p.width() != side || p.height() != side)
                p = Pictures[k].scaled(side, side); // no art behind it: enlarged
            p = p.convertToFormat(QImage::Format_RGB32);
            p.setDevicePixelRatio(1);
        }
    }
    // Painted pixel for pixel: the picture's ratio is set aside while the tiles go in.
    Display.setDevicePixelRatio(1);
    {
        QPainter painter(&Display);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r)
                painter.drawImage(QPoint(Device(c * CellSize), Device(r * CellSize)),
                                  ScaledPictures[grid[CellIndex(c, r)] & 7]);
    }
    Display.setDevicePixelRatio(Scale);
}

void TFieldCanvas::DisplayStrip(const TStrip& strip) {
    const QRect band(QPoint(Device(strip.X), Device(strip.Y)),
                     QPoint(Device(strip.X2) - 1, Device(strip.Y + 1) - 1));
    const QRgb colour = strip.Pen;
    for (int y = std::max(band.top(), 0); y <= band.bottom() && y < Display.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Display.scanLine(y));
        std::fill(line + std::max(band.left(), 0),
                  line + std::min(band.right() + 1, Display.width()), colour);
    }
}

QRgb TFieldCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Canvas.width() || y >= Canvas.height()) return 0;
    return reinterpret_cast<const QRgb*>(Canvas.constScanLine(y))[x];
}

} // namespace zel::view
