// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Computer.h"
#include "core/Random.h"
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zel {

void PrintTo(const TCell& c, std::ostream* os) {
    *os << "(" << int(c.Col) << "," << int(c.Row) << ")";
}

namespace {

using test::DrawBoard;
using test::ParseBoard;

TMatchState Position(std::string_view board, TSide toMove, int ripsLeft, int energy1 = StartEnergy,
                     int energy2 = StartEnergy) {
    TMatchState s;
    s.Grid = ParseBoard(board);
    s.CurrentSide = toMove;
    s.RipsLeft = ripsLeft;
    s.Energy = {energy1, energy2};
    s.Phase = tpRipping;
    return s;
}

// The thinking players: each must find what the boards below show.
constexpr TPlayerKind Thinkers[] = {pkAmateur, pkMaster};

TCell Choice(TPlayerKind kind, const TMatchState& s) {
    TScriptedRandom random(7);
    const auto cell = ChooseRip(kind, s, random);
    EXPECT_TRUE(cell.has_value());
    return cell.value_or(TCell{99, 99});
}

// The four-way tile at (9,9) tears the two flies beside it; three other tiles tear one fly each.
constexpr std::string_view DoubleKill = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ...............R....
    vvvvvvvvvvvvvvFvvvvv
    vvvvvvvvF+Fvvv^vvvvv
)";

TEST(Computer, TakesTheDoubleKill) {
    for (TPlayerKind kind : {pkGreedy, pkAmateur, pkMaster})
        EXPECT_EQ(Choice(kind, Position(DoubleKill, sdRoaches, 1)), (TCell{9, 9}))
            << PlayerKindName(kind);
}

// Every tile but one tears a roach of its own side: the up arrow at (18,9) tears nothing.
constexpr std::string_view OwnRoaches = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    R<R<R<R<R<R<R<R<R<^F
)";

TEST(Computer, SparesItsOwnInsects) {
    for (TPlayerKind kind : Thinkers) {
        EXPECT_EQ(Choice(kind, Position(OwnRoaches, sdRoaches, 1)), (TCell{18, 9}))
            << PlayerKindName(kind);
        // The same board seen by the flies, with the insects swapped.
        std::string swapped(OwnRoaches);
        for (char& c : swapped)
            c = c == 'R' ? 'F' : (c == 'F' ? 'R' : c);
        EXPECT_EQ(Choice(kind, Position(swapped, sdFlies, 1)), (TCell{18, 9}))
            << PlayerKindName(kind);
    }
}

// With 2 energy left, the four-way tile at (15,8) tears two flies but costs two tiles and so
// ends the match lost; only the up arrow at (5,9), tearing nothing else, costs a single point.
constexpr std::string_view LowEnergy = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    vvvvv.vvvvvvvvF+Fvvv
    <<<<<^<<<<<<<<<<<<<<
)";

TEST(Computer, WithLittleEnergyLeftTakesTheCheapestRip) {
    const TMatchState low = Position(LowEnergy, sdRoaches, 1, 2, StartEnergy);
    for (TPlayerKind kind : Thinkers)
        EXPECT_EQ(Choice(kind, low), (TCell{5, 9})) << PlayerKindName(kind);
    // The yardstick grabs the kills and loses.
    EXPECT_EQ(Choice(pkGreedy, low), (TCell{15, 8}));
    // With energy to spare the kills are worth it.
    const TMatchState rich = Position(LowEnergy, sdRoaches, 1, 40, StartEnergy);
    for (TPlayerKind kind : Thinkers)
        EXPECT_EQ(Choice(kind, rich), (TCell{15, 8})) << PlayerKindName(kind);
}

TEST(Computer, NothingToChooseOnAFieldWithoutPlainTiles) {
    std::string board(FieldRows * (FieldCols + 1), '.');
    for (int r = 0; r < FieldRows; ++r)
        board[r * (FieldCols + 1) + FieldCols] = '\n';
    board[FieldRows * (FieldCols + 1) - 2] = 'F';
    const TMatchState s = Position(board, sdRoaches, 3);
    TScriptedRandom random(1);
    for (TPlayerKind kind : {pkRandom, pkGreedy, pkNovice, pkAmateur, pkMaster})
        EXPECT_FALSE(ChooseRip(kind, s, random).has_value()) << PlayerKindName(kind);
}

TEST(Computer, TheWeakestRipsAnyPlainTileTheRandomSourceNames) {
    // Plain tiles in grid order: (0,9), (1,9), ... ; the queued number picks among them.
    const TMatchState s = Position(OwnRoaches, sdRoaches, 1);
    TScriptedRandom random(1);
    random.Push(0);
    random.Push(9);
    EXPECT_EQ(ChooseRip(pkNovice, s, random), (TCell{1, 9}));
    EXPECT_EQ(ChooseRip(pkNovice, s, random), (TCell{18, 9}));
}

} // namespace
} // namespace zel
