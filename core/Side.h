// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TileKind.h"

namespace zel {

// The two sides of a match. Player 1 plays the roaches, player 2 the flies; per-side data is
// indexed by the side (Energy[sdFlies]).
enum TSide : std::uint8_t {
    sdRoaches = 0, // player 1, shown in navy
    sdFlies = 1,   // player 2, shown in maroon
};

inline constexpr int SideCount = 2;

constexpr TSide Opponent(TSide side) {
    return side == sdRoaches ? sdFlies : sdRoaches;
}

// The insect a side plays; tearing it costs that side.
constexpr TTileKind InsectOf(TSide side) {
    return side == sdRoaches ? tkRoach : tkFly;
}

// The side an insect belongs to; only for tkRoach and tkFly.
constexpr TSide OwnerOf(TTileKind insect) {
    return insect == tkRoach ? sdRoaches : sdFlies;
}

} // namespace zel
