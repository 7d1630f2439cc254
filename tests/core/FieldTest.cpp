// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Field.h"
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel::test {
namespace {

// Checks the cell numbering, column * 10 + row, and the dealing of a new field: plain tiles in all
// 200 cells, then 25 roaches, then 25 flies placed over them. Seeded sources check the counts over
// many deals; scripted ones check the exact use of the numbers. TScriptedDeal queues the numbers
// and builds the expected grid side by side, so its methods must be called in the order in which
// DealField draws.
struct TIndexCase {
    int Col, Row, Index;
};

TEST(CellIndex, IsColumnMajorTopCellFirst) {
    const TIndexCase cases[] = {
        {0, 0, 0}, {0, 9, 9}, {1, 0, 10}, {19, 9, 199}, {7, 4, 74}, {19, 0, 190},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellIndex(c.Col, c.Row), c.Index) << c.Col << "," << c.Row;
}

// Both insect counts are exact, which leaves 200 - 50 = 150 plain tiles.
void ExpectFreshDeal(const TTileGrid& grid) {
    EXPECT_EQ(CountKind(grid, tkEmpty), 0);
    EXPECT_EQ(CountKind(grid, tkRoach), InsectsPerSide);
    EXPECT_EQ(CountKind(grid, tkFly), InsectsPerSide);
    EXPECT_EQ(CountPlain(grid), FieldCells - 2 * InsectsPerSide);
    for (TTileKind k : grid)
        EXPECT_LE(k, tkEmpty);
}

TEST(DealField, AlwaysGives25RoachesAnd25FliesOnAFullField) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        TSeededRandom random(seed);
        TTileGrid grid = FilledGrid(tkEmpty);
        DealField(grid, random);
        SCOPED_TRACE(seed);
        ExpectFreshDeal(grid);
    }
}

// Equal seeds with different starting contents: a cell left alone, or old insects taken for placed
// ones, would make the results differ.
TEST(DealField, OverwritesEveryCell) {
    TSeededRandom a(7), b(7);
    TTileGrid fromEmpty = FilledGrid(tkEmpty);
    TTileGrid fromInsects = FilledGrid(tkRoach);
    DealField(fromEmpty, a);
    DealField(fromInsects, b);
    EXPECT_EQ(fromEmpty, fromInsects);
}

// A scripted deal: 200 tile kinds, then the insect placements, each pair column first.
struct TScriptedDeal {
    std::vector<std::int64_t> Numbers;
    TTileGrid Expected{};

    void Tiles() {
        for (int i = 0; i < FieldCells; ++i) {
            // For i = 13 the kind is (39 + 1) % 5 = 0 and the number queued is 0 + 5 * 1 = 5, so a
            // deal that skips the modulo fails.
            const int kind = (i * 3 + i / 10) % 5;
            Numbers.push_back(kind + 5 * (i % 4)); // taken mod 5 by the deal
            Expected[i] = static_cast<TTileKind>(kind);
        }
    }
    // Called alone, this queues a pair that the deal must reject, and leaves Expected unchanged.
    void Pair(int col, int row) {
        Numbers.push_back(col);
        Numbers.push_back(row);
    }
    // Needs Tiles() first, since the insect replaces the plain tile expected there.
    void Place(int col, int row, TTileKind insect) {
        Pair(col, row);
        Expected[CellIndex(col, row)] = insect;
    }
};

// Queues 50 placements and 10 rejected pairs, 7 among the roaches and 3 among the flies: 200 + 60
// * 2 = 320 numbers.
TScriptedDeal DealWithRejectedPairs() {
    TScriptedDeal d;
    d.Tiles();
    // Roaches on (k, 2) for k = 0..19 and (k, 7) for k = 0..4, with repeats in between.
    for (int k = 0; k < 20; ++k) {
        d.Place(k, 2, tkRoach);
        if (k % 3 == 0) d.Pair(k, 2); // the same cell again: drawn anew, not counted
    }
    for (int k = 0; k < 5; ++k)
        d.Place(k, 7, tkRoach);
    // Flies: first a pair on a roach, then on a fly already placed, then free cells.
    for (int k = 0; k < 20; ++k) {
        if (k == 0) d.Pair(5, 2);
        d.Place(k, 4, tkFly);
        if (k == 1) d.Pair(0, 4);
    }
    d.Pair(2, 7); // a roach
    for (int k = 0; k < 5; ++k)
        d.Place(19 - k, 9, tkFly);
    return d;
}

TEST(DealField, ScriptedSequenceGivesExactlyTheScriptedField) {
    const TScriptedDeal d = DealWithRejectedPairs();
    TScriptedRandom random;
    for (auto v : d.Numbers)
        random.Push(v);
    TTileGrid grid{};
    DealField(grid, random);
    // A deal that counted a rejected pair as placed would stop early and leave numbers in the
    // queue.
    EXPECT_EQ(random.Pending(), 0u) << "every pushed number, rejected pairs included, is used";
    EXPECT_EQ(grid, d.Expected) << DrawBoard(grid) << "\nexpected\n" << DrawBoard(d.Expected);
    ExpectFreshDeal(grid);
}

TEST(DealField, DrawsTheColumnBeforeTheRow) {
    TScriptedDeal d;
    d.Tiles();
    d.Place(2, 7, tkRoach);
    // The other insects stay in columns 10 to 19, so (7, 2), where a row-first reading would put
    // the first roach, keeps its plain tile.
    for (int k = 0; k < 24; ++k)
        d.Place(10 + k % 10, k / 10, tkRoach);
    for (int k = 0; k < 25; ++k)
        d.Place(10 + k % 10, 3 + k / 10, tkFly);
    TScriptedRandom random;
    for (auto v : d.Numbers)
        random.Push(v);
    TTileGrid grid{};
    DealField(grid, random);
    EXPECT_EQ(grid[CellIndex(2, 7)], tkRoach);
    EXPECT_TRUE(IsPlain(grid[CellIndex(7, 2)]));
    EXPECT_EQ(grid, d.Expected);
}

TEST(DealField, SameSequenceGivesSameField) {
    const TScriptedDeal d = DealWithRejectedPairs();
    TScriptedRandom first, second;
    for (auto v : d.Numbers) {
        first.Push(v);
        second.Push(v);
    }
    // The two grids start out different, so equal results come from the numbers alone.
    TTileGrid a{}, b = FilledGrid(tkFly);
    DealField(a, first);
    DealField(b, second);
    EXPECT_EQ(a, b);

    TSeededRandom s1(12345), s2(12345);
    DealField(a, s1);
    DealField(b, s2);
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace zel::test
