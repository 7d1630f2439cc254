// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settle.h"

namespace zel {

// Brings the field to rest after a rip and works out whether the match has ended. Tiles fall and
// columns close in place, without a second grid. CheckFieldExhausted reports nothing itself: it
// zeroes energies, and the outcome is then read from those.
void DropTiles(TTileGrid& grid) {
    for (int col = 0; col < FieldCols; ++col) {
        TTileKind* cells = &grid[CellIndex(col, 0)];
        for (int j = 1; j < FieldRows; ++j) {
            if (cells[j] != tkEmpty) continue;
            // Rows above j already have their holes on top; copying from j upwards moves each cell
            // before it is overwritten.
            for (int r = j; r >= 1; --r)
                cells[r] = cells[r - 1];
            cells[0] = tkEmpty;
        }
    }
}

namespace {

bool ColumnEmpty(const TTileGrid& grid, int col) {
    for (int row = 0; row < FieldRows; ++row)
        if (grid[CellIndex(col, row)] != tkEmpty) return false;
    return true;
}

void ShiftColumnsLeftFrom(TTileGrid& grid, int col) {
    for (int c = col; c < FieldCols - 1; ++c)
        for (int row = 0; row < FieldRows; ++row)
            grid[CellIndex(c, row)] = grid[CellIndex(c + 1, row)];
    for (int row = 0; row < FieldRows; ++row)
        grid[CellIndex(FieldCols - 1, row)] = tkEmpty;
}

} // namespace

void CloseEmptyColumns(TTileGrid& grid) {
    // A pass halves a run of empty columns, rounding down: 7 goes to 3, 1, 0, but 8 goes to 4, 2,
    // 1.
    for (int pass = 0; pass < ColumnClosePasses; ++pass)
        for (int col = 0; col < FieldCols - 1; ++col)
            if (ColumnEmpty(grid, col)) ShiftColumnsLeftFrom(grid, col);
}

void CheckFieldExhausted(const TTileGrid& grid, int& energy1, int& energy2) {
    int flies = 0;
    int roaches = 0;
    for (TTileKind kind : grid) {
        if (IsPlain(kind)) return;
        flies += kind == tkFly;
        roaches += kind == tkRoach;
    }
    if (flies >= roaches) energy1 = 0;
    if (flies <= roaches) energy2 = 0;
}

TMatchOutcome DecideOutcome(int& energy1, int& energy2) {
    energy1 = ClampedEnergy(energy1);
    energy2 = ClampedEnergy(energy2);
    if (energy2 == 0 && energy1 > 0) return moPlayer1Wins;
    if (energy1 == 0 && energy2 > 0) return moPlayer2Wins;
    return moDraw;
}

} // namespace zel
