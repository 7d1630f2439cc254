// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldCanvas.h"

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
    Notify(Canvas.rect());
}

void TFieldCanvas::DrawField(const TTileGrid& grid, const TTilePictures& pictures) {
    SetPictures(pictures);
    DrawField(grid);
}

void TFieldCanvas::DrawField(const TTileGrid& grid) {
    if (!PicturesSet) SetPictures(StockTilePictures());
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
    Notify(Canvas.rect());
}

void TFieldCanvas::HLine(int x, int y, int x2) {
    if (!IsSized() || y < 0 || y >= FieldHeight) return;
    x = std::max(x, 0);
    x2 = std::min(x2, FieldWidth);
    if (x2 <= x) return;
    auto* line = reinterpret_cast<QRgb*>(Canvas.scanLine(y));
    std::fill(line + x, line + x2, Pen);
    Notify(QRect(x, y, x2 - x, 1));
}

QRgb TFieldCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Canvas.width() || y >= Canvas.height()) return 0;
    return reinterpret_cast<const QRgb*>(Canvas.constScanLine(y))[x];
}

} // namespace zel::view
