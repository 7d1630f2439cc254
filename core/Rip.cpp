// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Rip.h"

namespace zel {

namespace {

// Turns the kind of a ripped cell into the ordered list of neighbours it takes along, without
// changing the grid. The four helpers step one cell and wrap at the border, so Up from row 0 gives
// row 9 and each target is a valid cell. What a target holds is not looked at: insects and holes
// are listed too, and the caller handles them.
TCell Up(int c, int r) {
    return {std::uint8_t(c), std::uint8_t(r == 0 ? FieldRows - 1 : r - 1)};
}
TCell Down(int c, int r) {
    return {std::uint8_t(c), std::uint8_t(r == FieldRows - 1 ? 0 : r + 1)};
}
TCell Left(int c, int r) {
    return {std::uint8_t(c == 0 ? FieldCols - 1 : c - 1), std::uint8_t(r)};
}
TCell Right(int c, int r) {
    return {std::uint8_t(c == FieldCols - 1 ? 0 : c + 1), std::uint8_t(r)};
}

bool IsEdge(int c, int r) {
    return c == 0 || c == FieldCols - 1 || r == 0 || r == FieldRows - 1;
}

} // namespace

TTargetList RipTargets(const TTileGrid& grid, int col, int row) {
    TTargetList targets;
    switch (grid[CellIndex(col, row)]) {
    case tkUp:
        targets.Add(Up(col, row));
        break;
    case tkDown:
        targets.Add(Down(col, row));
        break;
    case tkLeft:
        targets.Add(Left(col, row));
        break;
    case tkRight:
        targets.Add(Right(col, row));
        break;
    case tkAll:
        // Both branches add the same four neighbours; only their order differs.
        if (IsEdge(col, row)) {
            targets.Add(Up(col, row));
            targets.Add(Right(col, row));
            targets.Add(Down(col, row));
            targets.Add(Left(col, row));
        } else {
            targets.Add(Left(col, row));
            targets.Add(Up(col, row));
            targets.Add(Right(col, row));
            targets.Add(Down(col, row));
        }
        break;
    default:
        break;
    }
    return targets;
}

} // namespace zel
