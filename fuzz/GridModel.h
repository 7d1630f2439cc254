// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TileKind.h"

#include <array>

namespace zel::fuzz {

// The settling rules written out the simplest way, as the oracle for the core's versions.
using TColumn = std::array<TTileKind, FieldRows>;

TColumn ColumnOf(const TTileGrid& grid, int col);
bool ColumnEmpty(const TColumn& column);
// Holes above, the other cells below in their former top-to-bottom order.
TColumn Fallen(const TColumn& column);
bool HolesOnTop(const TColumn& column);
// Every run of n empty columns with a non-empty column to its right keeps n / 8 of them (three
// passes each halving it); runs at the right end stay; non-empty columns keep their order.
TTileGrid ColumnsClosed(const TTileGrid& grid);
TTileGrid Fallen(const TTileGrid& grid);
// No empty column stands left of a non-empty one.
bool NoGaps(const TTileGrid& grid);
bool HasPlainTile(const TTileGrid& grid);

} // namespace zel::fuzz
