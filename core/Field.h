// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Random.h"
#include "core/TileKind.h"

namespace zel {

// Overwrites the whole grid with a fresh field: plain tiles everywhere, then 25 roaches and
// 25 flies on distinct cells (column drawn before row; a pair that hits an insect is drawn again).
void DealField(TTileGrid& grid, IRandomSource& random);

} // namespace zel
