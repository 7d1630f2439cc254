// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zel::test {
namespace {

// Checks the drawing helpers that the other board tests build on: where each character lands in
// the grid, that drawing and parsing undo each other, and that wrong shapes or characters throw.
// The first row holds one of each kind.
TEST(BoardFixture, ReadsRowsTopFirstIntoColumnMajorCells) {
    const TTileGrid grid = ParseBoard(R"(
        ^v<>+FR.............
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ...................R
    )");
    EXPECT_EQ(grid[CellIndex(0, 0)], tkUp);
    EXPECT_EQ(grid[CellIndex(1, 0)], tkDown);
    EXPECT_EQ(grid[CellIndex(2, 0)], tkLeft);
    EXPECT_EQ(grid[CellIndex(3, 0)], tkRight);
    EXPECT_EQ(grid[CellIndex(4, 0)], tkAll);
    EXPECT_EQ(grid[CellIndex(5, 0)], tkFly);
    EXPECT_EQ(grid[CellIndex(6, 0)], tkRoach);
    EXPECT_EQ(grid[CellIndex(7, 0)], tkEmpty);
    // The bottom right cell: 19 * 10 + 9 = 199.
    EXPECT_EQ(grid[199], tkRoach);
    EXPECT_EQ(CountKind(grid, tkEmpty), 192);
}

TEST(BoardFixture, DrawingRoundTrips) {
    TTileGrid grid{};
    // The kinds run 0, 7, 6, 5 and so on, so all eight occur.
    for (int i = 0; i < FieldCells; ++i)
        grid[i] = static_cast<TTileKind>(i * 7 % 8);
    EXPECT_EQ(ParseBoard(DrawBoard(grid)), grid);
}

TEST(BoardFixture, RejectsMalformedDrawings) {
    // One row of the right width, but ten are needed.
    EXPECT_THROW(ParseBoard("...................."), std::invalid_argument);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "...................\n"; // 19 cells
    EXPECT_THROW(ParseBoard(rows), std::invalid_argument);
    rows.clear();
    // The shape is right here, so the unknown 'x' has to cause the throw.
    for (int i = 0; i < 10; ++i)
        rows += "...................x\n";
    EXPECT_THROW(ParseBoard(rows), std::invalid_argument);
}

} // namespace
} // namespace zel::test
