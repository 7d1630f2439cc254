// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Field.h"

namespace zel {

namespace {

// Deals in two stages: every cell first gets a plain tile, then each side's insects are laid over
// random cells, so a later insect replaces a plain tile but not an earlier insect.
void PlaceInsects(TTileGrid& grid, IRandomSource& random, TTileKind insect) {
    for (int placed = 0; placed < InsectsPerSide;) {
        const int col = random.Random(FieldCols);
        const int row = random.Random(FieldRows);
        TTileKind& cell = grid[CellIndex(col, row)];
        // The retry leaves placed unchanged, so a collision costs two draws but no insect.
        if (IsInsect(cell)) continue;
        cell = insect;
        ++placed;
    }
}

} // namespace

void DealField(TTileGrid& grid, IRandomSource& random) {
    for (int col = 0; col < FieldCols; ++col)
        for (int row = 0; row < FieldRows; ++row)
            grid[CellIndex(col, row)] = static_cast<TTileKind>(random.Random(5));
    PlaceInsects(grid, random, tkRoach);
    PlaceInsects(grid, random, tkFly);
}

} // namespace zel
