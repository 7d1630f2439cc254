// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Match.h"
#include "core/Random.h"
#include "core/Side.h"
#include "core/Text.h"
#include "core/TileKind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zel {

// Who chooses the rips. The strengths are what the windows offer; random, greedy and lookahead
// are the yardsticks they are measured against.
enum TPlayerKind : std::uint8_t {
    pkRandom,    // any plain tile, uniformly
    pkGreedy,    // the rip worth most right now, ties at random
    pkNovice,    // "Новичок"
    pkAmateur,   // "Любитель"
    pkMaster,    // "Мастер"
    pkLookahead, // the rip worth most now plus the best single rip that follows it
    pkChampion,  // "Чемпион"
};

// One strength of the computer: its name as the windows and the rules show it (UTF-8, the
// windows translate it; a literal, so it ends in a zero), who
// plays it, and the object name of its item in the menu's "Сила компьютера".
struct TStrength {
    std::string_view Name;
    TPlayerKind Player;
    std::string_view MenuItem;
};

// The strengths, weakest first: strength n is row n - 1. The menu, the names window, the seats
// and the match tool (which spells strength n as the number n) all read this table.
inline constexpr std::array<TStrength, 4> Strengths{{
    {ZEL_TEXT_NOOP("zel::Strength", "Новичок"), pkNovice, "btNovice"},
    {ZEL_TEXT_NOOP("zel::Strength", "Любитель"), pkAmateur, "btAmateur"},
    {ZEL_TEXT_NOOP("zel::Strength", "Мастер"), pkMaster, "btMaster"},
    {ZEL_TEXT_NOOP("zel::Strength", "Чемпион"), pkChampion, "btChampion"},
}};

inline constexpr int MinStrength = 1;
inline constexpr int MaxStrength = static_cast<int>(Strengths.size());
// Checked in the menu at start.
inline constexpr int DefaultStrength = 2;

constexpr int ClampedStrength(int strength) {
    return strength < MinStrength ? MinStrength : (strength > MaxStrength ? MaxStrength : strength);
}

constexpr TPlayerKind StrengthPlayer(int strength) {
    return Strengths[ClampedStrength(strength) - 1].Player;
}

// "random", "greedy", "lookahead" and the strengths' numbers "1", "2", ... as the match tool
// spells them.
std::optional<TPlayerKind> ParsePlayerKind(std::string_view text);
std::string_view PlayerKindName(TPlayerKind kind);

// What the greedy yardstick scores a rip at on the grid as it stands, for the side that rips:
// 10 per opposing insect torn, -10 per own insect, -1 per plain tile (the clicked one included).
int ImmediateRipScore(const TTileGrid& grid, int col, int row, TSide ripper);

// How many draw ticks the computer lets run before it presses "СТОП": one to four, so the
// count it gets is as random as a person's.
int DrawTicksBeforeStop(IRandomSource& random);

// The rip the player chooses for the side to move in this state, with RipsLeft rips left this
// turn; nothing when no plain tile is left. Reads the state only; draws from random where the
// player leaves a choice to chance. The same as PickRip(WeighRips(kind, state), random).
std::optional<TCell> ChooseRip(TPlayerKind kind, const TMatchState& state, IRandomSource& random);

// ChooseRip in its two halves. The weighing is the slow part and reads nothing but the state
// it is given, so it may run on a copy on another thread; the pick draws from the random
// source, which stays with the match.
struct TRipWeighing {
    TPlayerKind Kind = pkRandom;
    std::vector<int> Cells;     // the plain tiles, by CellIndex
    std::vector<double> Values; // each one's worth to the side to move (empty for random play)
};
TRipWeighing WeighRips(TPlayerKind kind, const TMatchState& state);
std::optional<TCell> PickRip(const TRipWeighing& weighing, IRandomSource& random);

} // namespace zel
