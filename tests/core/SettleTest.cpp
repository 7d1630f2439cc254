// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settle.h"
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

// One column written top to bottom, one board character a cell.
std::string ColumnText(const TTileGrid& grid, int col) {
    // Index 0 of the text is the top row, so holes in a settled column stand at the front.
    std::string s;
    for (int row = 0; row < FieldRows; ++row)
        s += KindChar(grid[CellIndex(col, row)]);
    return s;
}

// Needs one character for every row, and stores them as given without settling anything.
void SetColumn(TTileGrid& grid, int col, const std::string& text) {
    for (int row = 0; row < FieldRows; ++row)
        grid[CellIndex(col, row)] = CharKind(text[row]);
}

// Both texts describe the same column, ten cells from the top, before and after the drop.
struct TDropCase {
    const char* Before;
    const char* After;
};

// A drop moves the holes to the top and keeps the tiles in their old order: in \"^v.>+.R^v<\" the
// holes in rows 2 and 5 rise, so '^' and 'v' move down two rows while '>' and '+' move down one.
TEST(DropTiles, HolesRiseAndTilesKeepTheirOrder) {
    const TDropCase cases[] = {
        {"^v<>+FR^..", "..^v<>+FR^"}, // holes at the bottom rise
        {"^v<>+FR..v", "..^v<>+FRv"}, // rows 7 and 8 ripped: rows 0..6 move down two
        {"^v.>+.R^v<", "..^v>+R^v<"}, // rows 2 and 5 empty
        {"^v<>+FR^v<", "^v<>+FR^v<"}, // full column
        {".v<>+FR^v<", ".v<>+FR^v<"}, // only the top row empty
        {"^v<>+FR^v.", ".^v<>+FR^v"}, // only the bottom row empty
        {"..........", ".........."}, // empty column
        {".^.^.^.^.^", ".....^^^^^"}, // alternating
        {"F.R.F.R.F.", ".....FRFRF"}, // insects fall like tiles
        {"^.........", ".........^"}, // one tile drops all the way
    };
    for (const auto& c : cases) {
        const std::string after = c.After;
        TTileGrid grid = FilledGrid(tkAll);
        // The case is tried in the first and the last column, where a wrong column bound would
        // show.
        SetColumn(grid, 0, c.Before);
        SetColumn(grid, 19, c.Before);
        // A full column of alternating insects has nothing to drop, so any change in it comes from
        // work on another column.
        SetColumn(grid, 11, "FRFRFRFRFR");
        DropTiles(grid);
        EXPECT_EQ(ColumnText(grid, 0), after) << c.Before;
        EXPECT_EQ(ColumnText(grid, 19), after) << c.Before;
        EXPECT_EQ(ColumnText(grid, 11), "FRFRFRFRFR") << "other columns untouched";
        EXPECT_EQ(ColumnText(grid, 5), "++++++++++");
    }
}

TEST(DropTiles, RowsSevenAndEightRipped) {
    TTileGrid grid = ParseBoard(R"(
        <^^^^^^^^^^^^^^^^^^^
        v^^^^^^^^^^^^^^^^^^^
        >^^^^^^^^^^^^^^^^^^^
        +^^^^^^^^^^^^^^^^^^^
        F^^^^^^^^^^^^^^^^^^^
        R^^^^^^^^^^^^^^^^^^^
        <^^^^^^^^^^^^^^^^^^^
        .^^^^^^^^^^^^^^^^^^^
        .^^^^^^^^^^^^^^^^^^^
        v^^^^^^^^^^^^^^^^^^^
    )");
    // Rows 0 to 6 of column 0 move down two and the tile in row 9 stays where it is.
    DropTiles(grid);
    EXPECT_EQ(ColumnText(grid, 0), "..<v>+FR<v");
}

// Columns are named by letters: each letter is a distinct full column, '.' an empty one.
TTileGrid ColumnsFromLetters(const std::string& letters) {
    TTileGrid grid = FilledGrid(tkEmpty);
    for (int col = 0; col < FieldCols; ++col) {
        // The grid starts out empty, so a '.' needs no writing.
        if (letters[col] == '.') continue;
        // The letter's number is stored as two base-7 digits in rows 8 and 9, one digit for each
        // of the seven kinds that are not holes. 'T' is 19 and becomes 2 and 5.
        const int id = letters[col] - 'A';
        for (int row = 0; row < FieldRows - 2; ++row)
            grid[CellIndex(col, row)] = tkAll;
        grid[CellIndex(col, 8)] = static_cast<TTileKind>(id / 7);
        grid[CellIndex(col, 9)] = static_cast<TTileKind>(id % 7);
    }
    return grid;
}

// Reverses ColumnsFromLetters. It looks only at the top cell to tell whether a column is empty, so
// it suits full or empty columns but not partly filled ones.
std::string LettersFromColumns(const TTileGrid& grid) {
    std::string letters;
    for (int col = 0; col < FieldCols; ++col) {
        const TTileKind top = grid[CellIndex(col, 0)];
        // Digits 2 and 5 give 'A' + 14 + 5, which is 'T' again.
        letters += top == tkEmpty
                       ? '.'
                       : char('A' + 7 * grid[CellIndex(col, 8)] + grid[CellIndex(col, 9)]);
    }
    return letters;
}

struct TCloseCase {
    const char* Before;
    const char* After;
    const char* What;
};

// Columns keep their order and move left over the gaps. In these cases a long gap keeps one empty
// column for every eight in its run: 7 leaves none, 8 and 9 leave one, 16 leaves two. Empty
// columns already at the right end stay there.
TEST(CloseEmptyColumns, ClosesRunsTowardsTheLeft) {
    const TCloseCase cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", "no empty column"},
        {"ABCDE.GHIJKLMNOPQRST", "ABCDEGHIJKLMNOPQRST.", "column 5"},
        {"ABCD...HIJKLMNOPQRST", "ABCDHIJKLMNOPQRST...", "columns 4, 5, 6"},
        {"..CDEFGHIJKLMNOPQRST", "CDEFGHIJKLMNOPQRST..", "columns 0 and 1"},
        {".BCDEFGHIJKLMNOPQRST", "BCDEFGHIJKLMNOPQRST.", "column 0"},
        {"ABCDEFGHIJKLMNOPQR.T", "ABCDEFGHIJKLMNOPQRT.", "column 18"},
        {"ABCDEFGHIJKLMNOPQRS.", "ABCDEFGHIJKLMNOPQRS.", "column 19 stays"},
        {"ABCDEFGHIJKLMNOP....", "ABCDEFGHIJKLMNOP....", "empty columns at the right end stay"},
        {"AB.......JKLMNOPQRST", "ABJKLMNOPQRST.......", "a run of seven closes"},
        {"AB........KLMNOPQRST", "AB.KLMNOPQRST.......", "a run of eight leaves one"},
        {"A.........KLMNOPQRST", "A.KLMNOPQRST........", "a run of nine leaves one"},
        {"................QRST", "..QRST..............", "a run of sixteen leaves two"},
        {"A.C.E.G.I.K.M.O.Q.S.", "ACEGIKMOQS..........", "single holes everywhere"},
        {"A..D...H....M.....ST", "ADHMST..............", "runs of 2, 3, 4 and 5"},
        {"....................", "....................", "all empty"},
    };
    for (const auto& c : cases) {
        TTileGrid grid = ColumnsFromLetters(c.Before);
        CloseEmptyColumns(grid);
        EXPECT_EQ(LettersFromColumns(grid), c.After) << c.What;
    }
}

TEST(CloseEmptyColumns, MovesWholeColumnsSoHolesStayOnTop) {
    // Column 0 has tiles only in rows 8 and 9, so a hole in the top row does not make a column
    // empty. Column 2 moves to 1 with its top hole, the full block moves from 6..17 to 2..13, and
    // the short column 19 ends in 14.
    TTileGrid grid = ParseBoard(R"(
        ......^^^^^^^^^^^^..
        ..^...^^^^^^^^^^^^..
        ..^...^^^^^^^^^^^^..
        ..v...^^^^^^^^^^^^..
        ..<...^^^^^^^^^^^^..
        ..>...^^^^^^^^^^^^..
        ..+...^^^^^^^^^^^^..
        ..F...^^^^^^^^^^^^..
        R.R...^^^^^^^^^^^^.F
        <.R...^^^^^^^^^^^^.F
    )");
    CloseEmptyColumns(grid);
    EXPECT_EQ(grid, ParseBoard(R"(
        ..^^^^^^^^^^^^......
        .^^^^^^^^^^^^^......
        .^^^^^^^^^^^^^......
        .v^^^^^^^^^^^^......
        .<^^^^^^^^^^^^......
        .>^^^^^^^^^^^^......
        .+^^^^^^^^^^^^......
        .F^^^^^^^^^^^^......
        RR^^^^^^^^^^^^F.....
        <R^^^^^^^^^^^^F.....
    )")) << DrawBoard(grid);
}

struct TExhaustCase {
    const char* What;
    bool PlainLeft;
    // Used only when PlainLeft is set.
    TTileKind PlainKind;
    int Flies, Roaches;
    int Energy1, Energy2;
    int After1, After2;
};

TTileGrid ExhaustedField(const TExhaustCase& c) {
    TTileGrid grid = FilledGrid(tkEmpty);
    // Insects are placed backwards from the last cell, flies first, and the plain tile goes into
    // cell 0. The largest case has 50 insects, so the two never meet. The field need not look
    // settled, as the test depends only on the numbers.
    int i = FieldCells - 1;
    for (int n = 0; n < c.Flies; ++n)
        grid[i--] = tkFly;
    for (int n = 0; n < c.Roaches; ++n)
        grid[i--] = tkRoach;
    if (c.PlainLeft) grid[0] = c.PlainKind;
    return grid;
}

// With no plain tile left, the side with fewer insects is set to 0, and both sides are on a tie.
// One plain tile of whatever kind switches the rule off. The energy of the side that does not lose
// is left as it is, even when negative: 1 fly against 6 roaches turns -4/30 into -4/0.
TEST(CheckFieldExhausted, SideWithFewerInsectsLosesAllEnergy) {
    const TExhaustCase cases[] = {
        {"a plain tile left", true, tkUp, 3, 2, 100, 120, 100, 120},
        {"one four-way tile left", true, tkAll, 0, 5, 7, 8, 7, 8},
        {"3 flies, 2 roaches", false, tkUp, 3, 2, 100, 120, 0, 120},
        {"2 flies, 3 roaches", false, tkUp, 2, 3, 100, 120, 100, 0},
        {"no insects", false, tkUp, 0, 0, 100, 120, 0, 0},
        {"equal numbers", false, tkUp, 4, 4, 100, 120, 0, 0},
        {"fewer flies, Energy1 at -4", false, tkUp, 1, 6, -4, 30, -4, 0},
        {"more flies, Energy2 at -3", false, tkUp, 9, 6, 12, -3, 0, -3},
        {"25 each", false, tkUp, 25, 25, 250, 250, 0, 0},
        {"only roaches", false, tkUp, 0, 1, 5, 5, 5, 0},
    };
    for (const auto& c : cases) {
        const TTileGrid grid = ExhaustedField(c);
        // CheckFieldExhausted changes its arguments, so each case works on copies.
        int e1 = c.Energy1, e2 = c.Energy2;
        CheckFieldExhausted(grid, e1, e2);
        EXPECT_EQ(e1, c.After1) << c.What;
        EXPECT_EQ(e2, c.After2) << c.What;
    }
}

// Both ends are checked on either side of the limit, and a value near the lowest int shows that
// the clamp does not overflow.
TEST(ClampedEnergy, LimitsToZeroTo250) {
    const std::pair<int, int> cases[] = {{-7, 0},    {0, 0},     {1, 1},          {249, 249},
                                         {250, 250}, {251, 250}, {-2147483647, 0}};
    for (auto [in, out] : cases)
        EXPECT_EQ(ClampedEnergy(in), out) << in;
}

struct TOutcomeCase {
    int Energy1, Energy2;
    bool Over;
    TMatchOutcome Outcome;
    // Energies after DecideOutcome has written the clamped values back.
    int Stored1, Stored2;
};

// A match is over once either energy is zero or less. Negative values count as zero when the
// winner is chosen, so -4 against -3 is a draw and not a win for the higher one.
TEST(DecideOutcome, UsesClampedEnergiesAndStoresThem) {
    const TOutcomeCase cases[] = {
        {250, 250, false, moDraw, 250, 250},
        {1, 1, false, moDraw, 1, 1},
        {250, 0, true, moPlayer1Wins, 250, 0},
        {0, 250, true, moPlayer2Wins, 0, 250},
        {0, 0, true, moDraw, 0, 0},
        {-7, 100, true, moPlayer2Wins, 0, 100},
        {100, -1, true, moPlayer1Wins, 100, 0},
        {-4, -3, true, moDraw, 0, 0},
        {-4, 0, true, moDraw, 0, 0},
        {1, -41, true, moPlayer1Wins, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Energy1 << " " << c.Energy2);
        EXPECT_EQ(IsMatchOver(c.Energy1, c.Energy2), c.Over);
        // DecideOutcome is called only for a finished match, so the outcome and stored energies in
        // the first two rows are not checked.
        if (!c.Over) continue;
        int e1 = c.Energy1, e2 = c.Energy2;
        EXPECT_EQ(DecideOutcome(e1, e2), c.Outcome);
        EXPECT_EQ(e1, c.Stored1);
        EXPECT_EQ(e2, c.Stored2);
    }
}

// Runs the two steps in the order a rip needs: the exhausted field first takes energy away, then
// the outcome is decided from what is left. With 3 flies and 2 roaches, 50/60 becomes 0/60 and
// player two wins.
TEST(EndOfGame, ExhaustedFieldThenOutcome) {
    struct TCase {
        int Flies, Roaches, Energy1, Energy2;
        TMatchOutcome Outcome;
    };
    const TCase cases[] = {
        {3, 2, 50, 60, moPlayer2Wins}, {2, 3, 50, 60, moPlayer1Wins}, {0, 0, 50, 60, moDraw},
        {5, 5, 50, 60, moDraw},        {1, 2, -4, 60, moDraw}, // fewer flies while Energy1 is
                                                               // already gone
    };
    for (const auto& c : cases) {
        // ExhaustedField reads only the insect counts and the plain-tile fields, so the four
        // energies can be left at zero.
        const TTileGrid grid = ExhaustedField({"", false, tkUp, c.Flies, c.Roaches, 0, 0, 0, 0});
        int e1 = c.Energy1, e2 = c.Energy2;
        CheckFieldExhausted(grid, e1, e2);
        // An exhausted field sets at least one energy to 0, so the match has to be over before the
        // outcome is asked for. In the last case -4/60 becomes -4/0, which clamps to a draw.
        ASSERT_TRUE(IsMatchOver(e1, e2));
        EXPECT_EQ(DecideOutcome(e1, e2), c.Outcome) << c.Flies << " flies " << c.Roaches;
    }
}

} // namespace
} // namespace zel::test
