// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/RipAnimation.h"

#include <array>

namespace zel::view {

void TRipAnimation::Start(int col, int row) {
    TileCol = col;
    TileRow = row;
    TileTargets = RipTargets(Grid, col, row);
    LastK = -1;
    Canvas.SetPen(Navy); // the strips are navy whatever the pen was
    Active = true;
}

bool TRipAnimation::LeftColumnTorn() const {
    const int x0 = CellSize * TileCol, y0 = CellSize * TileRow;
    for (int j = 0; j < PictureSize; ++j)
        if (Canvas.Pixel(x0, y0 + j) != Navy) return false;
    return true;
}

bool TRipAnimation::PairShowsPicture(int k) const {
    const int x0 = CellSize * TileCol, y = CellSize * TileRow + k;
    return Canvas.Pixel(x0, y) != Navy || Canvas.Pixel(x0, y + 1) != Navy;
}

int TRipAnimation::ChooseStrip() {
    for (int draw = 0; draw < MaxDrawsPerTick; ++draw) {
        const int k = Rng.Random(StripRange);
        if (PairShowsPicture(k)) return k;
    }
    // Long unlucky run: pick fairly among the pairs that still show picture.
    std::array<int, StripRange> open{};
    int count = 0;
    for (int k = 0; k < StripRange; ++k)
        if (PairShowsPicture(k)) open[count++] = k;
    return open[Rng.Random(count)];
}

void TRipAnimation::PaintStrip(int col, int row, int k) {
    const int x = CellSize * col, y = CellSize * row + k;
    Canvas.HLine(x, y, x + PictureSize);
    Canvas.HLine(x, y + 1, x + PictureSize);
}

TRipTick TRipAnimation::Tick() {
    if (!Active) return TRipTick::Abandoned;
    // Nothing left to tear: the canvas is not showing the grid. Searching would never end.
    if (LeftColumnTorn()) {
        Active = false;
        return TRipTick::Abandoned;
    }
    const int k = ChooseStrip();
    LastK = k;
    PaintStrip(TileCol, TileRow, k);
    for (const TCell& t : TileTargets)
        PaintStrip(t.Col, t.Row, k);
    if (LeftColumnTorn()) {
        Active = false;
        return TRipTick::Complete;
    }
    return TRipTick::Running;
}

} // namespace zel::view
