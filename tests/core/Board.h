// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TileKind.h"

#include <string>
#include <string_view>

namespace zel::test {

// A board drawn as text: 10 rows of 20 characters, top row first, one character a cell:
//   ^ up   v down   < left   > right   + four-way   F fly   R roach   . empty
// Blank lines and blanks around a row are ignored, so raw string literals can be indented.
TTileGrid ParseBoard(std::string_view text);

// The same drawing back, rows joined by '\n' (for readable failure messages).
std::string DrawBoard(const TTileGrid& grid);

char KindChar(TTileKind kind);
TTileKind CharKind(char c);

// A grid with every cell of one kind.
TTileGrid FilledGrid(TTileKind kind);

int CountKind(const TTileGrid& grid, TTileKind kind);
int CountPlain(const TTileGrid& grid);

} // namespace zel::test
