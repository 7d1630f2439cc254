// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Rip.h"
#include "core/Match.h"
#include "tests/core/Board.h"
#include "tests/core/RecordingObserver.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zel::test {
namespace {

// Places one tile in a field otherwise full of up arrows and copies its targets into a vector,
// which the table below can compare directly.
std::vector<TCell> TargetsOf(TTileKind kind, int col, int row) {
    TTileGrid grid = FilledGrid(tkUp);
    grid[CellIndex(col, row)] = kind;
    const TTargetList list = RipTargets(grid, col, row);
    return {list.begin(), list.end()};
}

struct TTargetCase {
    TTileKind Kind;
    int Col, Row;
    // Order counts, since vectors are compared element by element.
    std::vector<TCell> Expected;
};

// Row 0 is the top and row 9 the bottom, so up from (3, 0) is (3, 9). A four-way tile lists its
// targets from the left in the interior but from the top on an edge. CompleteRip charges targets
// in list order, so a changed order would also change the sequence of notifications.
TEST(RipTargets, ArrowsAndFourWayTilesAcrossTheTorus) {
    const TTargetCase cases[] = {
        // Interior arrows.
        {tkUp, 7, 4, {{7, 3}}},
        {tkDown, 7, 4, {{7, 5}}},
        {tkLeft, 7, 4, {{6, 4}}},
        {tkRight, 7, 4, {{8, 4}}},
        // Arrows leaving the field wrap; along an edge they do not.
        {tkUp, 3, 0, {{3, 9}}},
        {tkUp, 0, 5, {{0, 4}}},
        {tkDown, 3, 9, {{3, 0}}},
        {tkDown, 19, 0, {{19, 1}}},
        {tkLeft, 0, 6, {{19, 6}}},
        {tkLeft, 5, 0, {{4, 0}}},
        {tkRight, 19, 6, {{0, 6}}},
        {tkRight, 18, 9, {{19, 9}}},
        {tkUp, 0, 0, {{0, 9}}},
        {tkLeft, 0, 0, {{19, 0}}},
        {tkDown, 19, 9, {{19, 0}}},
        {tkRight, 19, 9, {{0, 9}}},
        // Interior four-way: left, up, right, down.
        {tkAll, 7, 4, {{6, 4}, {7, 3}, {8, 4}, {7, 5}}},
        {tkAll, 1, 1, {{0, 1}, {1, 0}, {2, 1}, {1, 2}}},
        {tkAll, 18, 8, {{17, 8}, {18, 7}, {19, 8}, {18, 9}}},
        // Edge four-way: up, right, down, left.
        {tkAll, 0, 0, {{0, 9}, {1, 0}, {0, 1}, {19, 0}}},
        {tkAll, 19, 9, {{19, 8}, {0, 9}, {19, 0}, {18, 9}}},
        {tkAll, 19, 0, {{19, 9}, {0, 0}, {19, 1}, {18, 0}}},
        {tkAll, 0, 9, {{0, 8}, {1, 9}, {0, 0}, {19, 9}}},
        {tkAll, 7, 0, {{7, 9}, {8, 0}, {7, 1}, {6, 0}}},
        {tkAll, 7, 9, {{7, 8}, {8, 9}, {7, 0}, {6, 9}}},
        {tkAll, 0, 5, {{0, 4}, {1, 5}, {0, 6}, {19, 5}}},
        {tkAll, 19, 4, {{19, 3}, {0, 4}, {19, 5}, {18, 4}}},
        {tkAll, 1, 9, {{1, 8}, {2, 9}, {1, 0}, {0, 9}}},
        // Insects and holes take nothing.
        {tkFly, 7, 4, {}},
        {tkRoach, 0, 0, {}},
        {tkEmpty, 19, 9, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetsOf(c.Kind, c.Col, c.Row), c.Expected)
            << "kind " << int(c.Kind) << " at " << c.Col << "," << c.Row;
}

bool TorusNeighbours(TCell a, TCell b) {
    // The field width is added first because % keeps the sign of a negative difference. Columns 0
    // and 19 give 1 one way round and 19 the other, and both count as adjacent.
    const int dc = (a.Col - b.Col + FieldCols) % FieldCols;
    const int dr = (a.Row - b.Row + FieldRows) % FieldRows;
    // Exactly one axis may differ, and by one step. The cell itself and its diagonal neighbours
    // are therefore rejected.
    return (dr == 0 && (dc == 1 || dc == FieldCols - 1)) ||
           (dc == 0 && (dr == 1 || dr == FieldRows - 1));
}

TEST(RipTargets, EveryCellGivesDistinctTorusNeighboursWhateverTheFieldHolds) {
    for (int col = 0; col < FieldCols; ++col)
        for (int row = 0; row < FieldRows; ++row)
            for (int k = tkUp; k <= tkAll; ++k) {
                // The loop relies on the plain kinds having consecutive values from tkUp to tkAll.
                const TTileKind kind = static_cast<TTileKind>(k);
                TTileGrid holes = FilledGrid(tkEmpty), insects = FilledGrid(tkRoach);
                // The same tile is set among holes and among insects. Equal lists prove that
                // targets follow from kind and position alone; skipping holes is left to the
                // charging.
                holes[CellIndex(col, row)] = insects[CellIndex(col, row)] = kind;
                const TTargetList a = RipTargets(holes, col, row);
                const TTargetList b = RipTargets(insects, col, row);
                ASSERT_EQ(std::vector<TCell>(a.begin(), a.end()),
                          std::vector<TCell>(b.begin(), b.end()));
                ASSERT_EQ(a.size(), kind == tkAll ? 4u : 1u);
                // Cell indexes collapse in the set if a target is repeated, which would make one
                // rip charge a cell twice.
                std::set<int> seen;
                for (TCell t : a) {
                    ASSERT_LT(t.Col, FieldCols);
                    ASSERT_LT(t.Row, FieldRows);
                    ASSERT_TRUE(TorusNeighbours(t, TCell{std::uint8_t(col), std::uint8_t(row)}))
                        << col << "," << row << " -> " << int(t.Col) << "," << int(t.Row);
                    seen.insert(CellIndex(t.Col, t.Row));
                }
                ASSERT_EQ(seen.size(), a.size()) << "targets are distinct";
            }
}

// A match whose state is set directly, with every notification recorded.
struct TRipFixture : ::testing::Test {
    // Declaration order matters here: Match takes Random and the address of Log, and S refers into
    // Match, so each must be constructed after what it uses.
    TScriptedRandom Random;
    TRecordingObserver Log;
    TMatch Match{Random, &Log};
    TMatchState& S = Match.MutableState();

    // Writes the position straight into the state, without StartMatch or a draw, so the log holds
    // only what the tested call reports. The phase is set to tpRipping so that CompleteRip can
    // follow at once.
    void SetUpPosition(std::string_view board, int side, int ripsLeft, int e1 = 250, int e2 = 250) {
        S.Grid = ParseBoard(board);
        S.CurrentSide = TSide(side);
        S.RipsLeft = ripsLeft;
        S.Energy[sdRoaches] = e1;
        S.Energy[sdFlies] = e2;
        S.Phase = tpRipping;
    }
};

using ChargeCell = TRipFixture;

struct TChargeCase {
    int Side;
    TTileKind Kind;
    // Energies expected after one charge, starting from 100 each.
    int Energy1, Energy2;
    std::vector<std::string> Events;
};

// A plain tile costs the side in turn 1 and an insect costs its owner 10, whoever rips. The side
// decides only whether the kill is reported as own or opponent: a fly takes 100/100 to 100/90 in
// both cases. A hole changes nothing and reports nothing.
TEST_F(ChargeCell, CostsByKindAndSide) {
    const TChargeCase cases[] = {
        {0, tkUp, 99, 100, {"energy 99 100"}},
        {0, tkDown, 99, 100, {"energy 99 100"}},
        {0, tkLeft, 99, 100, {"energy 99 100"}},
        {0, tkRight, 99, 100, {"energy 99 100"}},
        {0, tkAll, 99, 100, {"energy 99 100"}},
        {1, tkUp, 100, 99, {"energy 100 99"}},
        {1, tkAll, 100, 99, {"energy 100 99"}},
        {0, tkFly, 100, 90, {"energy 100 90", "killed opponent"}},
        {1, tkFly, 100, 90, {"energy 100 90", "killed own"}},
        {0, tkRoach, 90, 100, {"energy 90 100", "killed own"}},
        {1, tkRoach, 90, 100, {"energy 90 100", "killed opponent"}},
        {0, tkEmpty, 100, 100, {}},
        {1, tkEmpty, 100, 100, {}},
    };
    for (const auto& c : cases) {
        S.CurrentSide = TSide(c.Side);
        // The cases share one fixture, so energies and log are reset each time; otherwise charges
        // and events would add up.
        S.Energy[sdRoaches] = S.Energy[sdFlies] = 100;
        Log.Events.clear();
        Match.ChargeCell(c.Kind);
        SCOPED_TRACE(testing::Message() << "side " << c.Side << " kind " << int(c.Kind));
        EXPECT_EQ(S.Energy[sdRoaches], c.Energy1);
        EXPECT_EQ(S.Energy[sdFlies], c.Energy2);
        EXPECT_EQ(Log.Events, c.Events);
    }
}

TEST_F(ChargeCell, HasNoLowerBound) {
    S.CurrentSide = sdRoaches;
    S.Energy[sdRoaches] = 3;
    Match.ChargeCell(tkRoach);
    Match.ChargeCell(tkUp);
    // 3 - 10 - 1 = -8: a single charge does not clamp, which leaves the end test to deal with
    // negative energies.
    EXPECT_EQ(S.Energy[sdRoaches], -8);
}

using CompleteRip = TRipFixture;

// (7, 4) is a four-way tile: left a hole, up a roach, right a fly, down a plain tile.
constexpr const char* OwnAndOpponentBoard = R"(
    ^^^^^^.<^^^^^^^^^^^^
    ^^^^^^.v^^^^^^^^^^^^
    ^^^^^^.>^^^^^^^^^^^^
    ^^^^^^.R^^^^^^^^^^^^
    ^^^^^^.+F^^^^^^^^^^^
    ^^^^^^^>^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
)";

// Column 7 loses rows 3 to 5, so the three arrows above drop from rows 0..2 to rows 3..5. Column 8
// loses only the fly and gets one hole on top. No column is empty, so none moves sideways.
constexpr const char* OwnAndOpponentAfter = R"(
    ^^^^^^...^^^^^^^^^^^
    ^^^^^^..^^^^^^^^^^^^
    ^^^^^^..^^^^^^^^^^^^
    ^^^^^^.<^^^^^^^^^^^^
    ^^^^^^.v^^^^^^^^^^^^
    ^^^^^^^>^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
)";

TEST_F(CompleteRip, PlayerOneTakesOwnRoachAndOpponentFlyInTargetOrder) {
    SetUpPosition(OwnAndOpponentBoard, 0, 2);
    Match.CompleteRip(7, 4);
    // Each charge reports the running energies, and an insect's kill follows its energy line. The
    // last energy line repeats the final values after the field has settled and the rip has been
    // counted.
    const std::vector<std::string> expected = {
        "energy 249 250",                    // the clicked tile
        "energy 239 250", "killed own",      // up: the roach (left was a hole: nothing)
        "energy 239 240", "killed opponent", // right: the fly
        "energy 238 240",                    // down: a plain tile
        "field",          "rips 1",          "energy 238 240",
    };
    EXPECT_EQ(Log.Events, expected);
    EXPECT_EQ(S.Grid, ParseBoard(OwnAndOpponentAfter)) << DrawBoard(S.Grid);
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.Phase, tpRipping);
}

TEST_F(CompleteRip, PlayerTwoPaysTheTilesAndLosesOwnFly) {
    // The same board with the other side in turn: flies pay 1 + 10 + 1 = 12 and end at 238,
    // roaches pay only for their insect and end at 240. The two kill labels swap.
    SetUpPosition(OwnAndOpponentBoard, 1, 2);
    Match.CompleteRip(7, 4);
    const std::vector<std::string> expected = {
        "energy 250 249", "energy 240 249", "killed opponent", "energy 240 239", "killed own",
        "energy 240 238", "field",          "rips 1",          "energy 240 238",
    };
    EXPECT_EQ(Log.Events, expected);
    EXPECT_EQ(S.CurrentSide, 1);
}

// Column 19 is empty, so the arrow at (0, 5) wraps round to a hole.
constexpr const char* RightColumnEmpty = R"(
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    <^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
    ^^^^^^^^^^^^^^^^^^^.
)";

TEST_F(CompleteRip, LeftArrowInColumnZeroIntoEmptyColumnCostsOnlyTheTileAndPassesTheTurn) {
    SetUpPosition(RightColumnEmpty, 0, 1);
    Match.CompleteRip(0, 5);
    // The last rip is announced as 0 left, then the next side's count of 1 comes before the turn
    // notification.
    const std::vector<std::string> expected = {
        "energy 249 250", "field", "rips 0", "energy 249 250", "rips 1", "turn 1",
    };
    EXPECT_EQ(Log.Events, expected);
    EXPECT_EQ(S.CurrentSide, 1);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.Phase, tpHandover);
    EXPECT_EQ(S.Grid[CellIndex(0, 0)], tkEmpty);
    // Ten holes from column 19 plus one in column 0, where the five tiles above row 5 moved down
    // and left row 0 empty.
    EXPECT_EQ(CountKind(S.Grid, tkEmpty), 11);
}

TEST_F(CompleteRip, DownArrowInBottomRowTakesTopRowOnlyWhenTheColumnIsFull) {
    // Three rips are allowed so that both calls below fall in the same turn.
    SetUpPosition(R"(
        .^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        vv^^^^^^^^^^^^^^^^^^
    )",
                  0, 3);
    Match.CompleteRip(0, 9); // row 0 of column 0 is a hole
    EXPECT_EQ(S.Energy[sdRoaches], 249);
    EXPECT_EQ(CountKind(S.Grid, tkEmpty), 2);
    Match.CompleteRip(1, 9); // column 1 is full
    // The second arrow costs two: its own tile and the one in row 0 that it wraps to, so 249
    // becomes 247.
    EXPECT_EQ(S.Energy[sdRoaches], 247);
    EXPECT_EQ(CountKind(S.Grid, tkEmpty), 4);
    // Column 1 lost rows 0 and 9. The other eight tiles moved down one, leaving rows 0 and 1
    // empty.
    EXPECT_EQ(S.Grid[CellIndex(1, 1)], tkEmpty);
    EXPECT_EQ(S.Grid[CellIndex(1, 2)], tkUp);
}

TEST_F(CompleteRip, EnergyBelowZeroStandsUntilTheEndTestThenCountsAsZero) {
    SetUpPosition(R"(
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^R^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
    )",
                  0, 3, 3, 250);
    // The tile costs 3 - 1 = 2 and the roach above it takes that to -8. The rip is still finished,
    // with field and rip count reported, before the match is declared over.
    Match.CompleteRip(3, 5);
    const std::vector<std::string> expected = {
        "energy 2 250", "energy -8 250", "killed own",   "field",
        "rips 2",       "energy -8 250", "over player2",
    };
    EXPECT_EQ(Log.Events, expected);
    // The state holds the clamped value, while the log above still shows the raw -8.
    EXPECT_EQ(S.Energy[sdRoaches], 0);
    EXPECT_EQ(S.Energy[sdFlies], 250);
    EXPECT_EQ(S.Phase, tpMatchOver);
}

} // namespace
} // namespace zel::test
