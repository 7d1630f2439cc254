// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TileKind.h"

namespace zel {

enum TMatchOutcome : std::uint8_t { moPlayer1Wins, moPlayer2Wins, moDraw };

// Holes rise to the top of every column; the other cells keep their top-to-bottom order.
void DropTiles(TTileGrid& grid);

// Three passes over columns 0..18: an all-empty column takes the columns to its right one
// place left and column 19 becomes empty; the column moved in is not tested again that pass.
void CloseEmptyColumns(TTileGrid& grid);

// With no plain tile left, the side with fewer insects loses all energy (both on a tie).
void CheckFieldExhausted(const TTileGrid& grid, int& energy1, int& energy2);

constexpr int ClampedEnergy(int energy) {
    return energy <= 0 ? 0 : (energy > StartEnergy ? StartEnergy : energy);
}

constexpr bool IsMatchOver(int energy1, int energy2) {
    return ClampedEnergy(energy1) == 0 || ClampedEnergy(energy2) == 0;
}

// Stores the clamped energies back and names the outcome of a finished match.
TMatchOutcome DecideOutcome(int& energy1, int& energy2);

} // namespace zel
