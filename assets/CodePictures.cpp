// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/CodePictures.h"

#include <QColor>

namespace zel::art::detail {

namespace {
// Sets pixels from fixed integer colours, without a painter, so no smoothing can alter them. The
// grip constants number diagonals by x + y, and GripPicture colours a pixel by that sum.
constexpr int ScaleWidth = 37;
constexpr int GripSize = 16;
constexpr int GripFirstDiagonal = 15; // x + y of the first white line: (2,13) .. (13,2)
constexpr int GripLastDiagonal = 26;  // x + y of the corner pixel (13,13)
} // namespace

QImage ScaleStrip(int height, std::initializer_list<int> yellowRows) {
    QImage strip(ScaleWidth, height, QImage::Format_RGB888);
    strip.fill(QColor(0, 0, 255));
    // Rows count from 0 at the top and must stay below height.
    for (int row : yellowRows)
        for (int x = 0; x < ScaleWidth; ++x)
            strip.setPixelColor(x, row, QColor(255, 255, 0));
    return strip;
}

QImage GripPicture() {
    QImage grip(GripSize, GripSize, QImage::Format_ARGB32);
    grip.fill(Qt::transparent);
    for (int y = 2; y <= 13; ++y) {
        for (int x = 2; x <= 13; ++x) {
            const int d = x + y;
            if (d < GripFirstDiagonal || d > GripLastDiagonal) continue;
            // A stripe takes four diagonals: one white, two grey, one clear. Diagonals 15 to 26
            // make three stripes; the corner, 26, gives 11 % 4 = 3 and stays clear.
            switch ((d - GripFirstDiagonal) % 4) {
            case 0:
                grip.setPixel(x, y, qRgb(255, 255, 255));
                break;
            case 1:
            case 2:
                grip.setPixel(x, y, qRgb(132, 132, 132));
                break;
            default:
                break; // the gap between stripes
            }
        }
    }
    return grip;
}

QImage EmptyCellPicture() {
    QImage empty(55, 55, QImage::Format_RGB888);
    empty.fill(QColor(0, 0, 128));
    return empty;
}

} // namespace zel::art::detail
