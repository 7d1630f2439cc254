// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/GridModel.h"

#include <vector>

namespace zel::fuzz {

// Computes settled fields by building new columns and grids, where the core shifts cells in place,
// so the two results can be compared. The grid form of Fallen applies the column form throughout,
// and ColumnsClosed lists the columns that stay and lays them out from the left. The remaining
// functions test a property of a column or grid.
TColumn ColumnOf(const TTileGrid& grid, int col) {
    TColumn column;
    for (int row = 0; row < FieldRows; ++row)
        column[row] = grid[CellIndex(col, row)];
    return column;
}

bool ColumnEmpty(const TColumn& column) {
    for (TTileKind k : column)
        if (k != tkEmpty) return false;
    return true;
}

TColumn Fallen(const TColumn& column) {
    TColumn out;
    out.fill(tkEmpty);
    int row = FieldRows - 1;
    // Reading and writing both go from the bottom up, which keeps the tiles in order.
    for (int r = FieldRows - 1; r >= 0; --r)
        if (column[r] != tkEmpty) out[row--] = column[r];
    return out;
}

bool HolesOnTop(const TColumn& column) {
    // A hole fails only below a tile, so full and entirely empty columns both pass.
    bool seenTile = false;
    for (TTileKind k : column) {
        if (k != tkEmpty)
            seenTile = true;
        else if (seenTile)
            return false;
    }
    return true;
}

TTileGrid ColumnsClosed(const TTileGrid& grid) {
    TColumn empty;
    empty.fill(tkEmpty);
    std::vector<TColumn> kept;
    int run = 0;
    for (int col = 0; col < FieldCols; ++col) {
        const TColumn column = ColumnOf(grid, col);
        if (ColumnEmpty(column)) {
            ++run;
            continue;
        }
        // A run of 7 keeps none, 8 to 15 keep one, and 16 to 19 keep two.
        for (int i = 0; i < run / 8; ++i)
            kept.push_back(empty);
        run = 0;
        kept.push_back(column);
    }
    // A run reaching the right end was not added to the list; the empty fill supplies those
    // columns.
    TTileGrid out;
    out.fill(tkEmpty);
    for (int col = 0; col < static_cast<int>(kept.size()); ++col)
        for (int row = 0; row < FieldRows; ++row)
            out[CellIndex(col, row)] = kept[col][row];
    return out;
}

TTileGrid Fallen(const TTileGrid& grid) {
    TTileGrid out;
    for (int col = 0; col < FieldCols; ++col) {
        const TColumn column = Fallen(ColumnOf(grid, col));
        for (int row = 0; row < FieldRows; ++row)
            out[CellIndex(col, row)] = column[row];
    }
    return out;
}

bool NoGaps(const TTileGrid& grid) {
    // Empty columns at the right end, or a wholly empty grid, are no gap.
    bool seenEmpty = false;
    for (int col = 0; col < FieldCols; ++col) {
        const bool empty = ColumnEmpty(ColumnOf(grid, col));
        if (empty)
            seenEmpty = true;
        else if (seenEmpty)
            return false;
    }
    return true;
}

bool HasPlainTile(const TTileGrid& grid) {
    for (TTileKind k : grid)
        if (IsPlain(k)) return true;
    return false;
}

} // namespace zel::fuzz
