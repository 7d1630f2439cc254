// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/view/ViewFixture.h"

namespace zel::view::test {

TTilePictures PatternPictures() {
    TTilePictures pics;
    for (int k = 0; k < 8; ++k) {
        QImage img(PictureSize, PictureSize, QImage::Format_RGB888);
        for (int j = 0; j < PictureSize; ++j)
            for (int i = 0; i < PictureSize; ++i)
                img.setPixel(i, j, k == tkEmpty ? Navy : qRgb(4 * i + k, 4 * j, 200 + k));
        pics[k] = img;
    }
    return pics;
}

QString PictureMismatch(const TFieldCanvas& canvas, int col, int row, const QImage& picture) {
    for (int j = 0; j < PictureSize; ++j)
        for (int i = 0; i < PictureSize; ++i) {
            const QRgb got = canvas.Pixel(CellSize * col + i, CellSize * row + j);
            const QRgb want = picture.pixel(i, j);
            if (got != want)
                return QStringLiteral("cell (%1,%2) pixel (%3,%4): %5 instead of %6")
                    .arg(col)
                    .arg(row)
                    .arg(i)
                    .arg(j)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        }
    return QString();
}

QString SeparatorMismatch(const TFieldCanvas& canvas) {
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            const bool separator = x % CellSize == PictureSize || y % CellSize == PictureSize;
            if (separator && canvas.Pixel(x, y) != Navy)
                return QStringLiteral("separator (%1,%2) is %3")
                    .arg(x)
                    .arg(y)
                    .arg(canvas.Pixel(x, y), 8, 16);
        }
    return QString();
}

bool SolidNavy(const TFieldCanvas& canvas, int col, int row) {
    for (int j = 0; j < PictureSize; ++j)
        for (int i = 0; i < PictureSize; ++i)
            if (canvas.Pixel(CellSize * col + i, CellSize * row + j) != Navy) return false;
    return true;
}

} // namespace zel::view::test
