// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace zel {

// What a cell of the field holds. Kinds 0..4 are the plain tiles, the only ones a click rips.
enum TTileKind : std::uint8_t {
    tkUp = 0,
    tkDown = 1,
    tkLeft = 2,
    tkRight = 3,
    tkAll = 4,
    tkFly = 5,   // player 2's insect
    tkRoach = 6, // player 1's insect
    tkEmpty = 7,
};

inline constexpr int FieldCols = 20;
inline constexpr int FieldRows = 10;
inline constexpr int FieldCells = FieldCols * FieldRows;
inline constexpr int InsectsPerSide = 25;
inline constexpr int StartEnergy = 250;
inline constexpr int TileCost = 1;
inline constexpr int InsectCost = 10;
inline constexpr int ColumnClosePasses = 3;
inline constexpr int MaxRipsPerTurn = 5;

// Column-major: the ten cells of a column are contiguous, top cell first.
using TTileGrid = std::array<TTileKind, FieldCells>;

struct TCell {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
};

constexpr int CellIndex(int col, int row) {
    return row + FieldRows * col;
}

constexpr bool IsPlain(TTileKind k) {
    return k <= tkAll;
}
constexpr bool IsInsect(TTileKind k) {
    return k == tkFly || k == tkRoach;
}

} // namespace zel
