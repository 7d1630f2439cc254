// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimSession.h"
#include "core/Computer.h"

#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel::sim {
namespace {

using TLines = std::vector<std::string>;

// Drives a TSimSession one text line at a time and compares the answers with exact expected lines.
// Two tables cover accepted and refused lines; for a refused line, a second session that never saw
// it serves as the reference for the state. The remaining tests follow one session over several
// lines, since the queue of random numbers, the generator and the record of misunderstood lines
// all persist between calls to Feed. Sessions are therefore created fresh wherever earlier draws
// would disturb a result.
const std::string AllUp(200, '0');
// The fields after the grid are the energy of roaches and flies, the side to move and the rips
// left.
const std::string InitialState = "state " + AllUp + " 250 250 0 1";

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Column 0 holds a roach at the bottom under nine holes; column 1 a fly under nine holes;
// column 2 is four-way tiles; the rest up arrows.
const std::string Mixed = "7777777776"
                          "7777777775" +
                          Repeat('4', 10) + Repeat('0', 170);

// The answers are joined into one flat list, so a line that answers nothing leaves no trace in it.
TLines FeedAll(TSimSession& s, const TLines& lines) {
    TLines out;
    for (const auto& l : lines)
        for (auto& o : s.Feed(l))
            out.push_back(o);
    return out;
}

struct TGoodCase {
    TLines Setup;
    std::string Line;
    TLines Expected;
};

TEST(SimSession, AnswersGoodLines) {
    // Grids are written column by column, ten cells each. Neighbours are listed up, right, down,
    // left and wrap at the edges, so the one above (7,0) is (7,9). A queued number n gives n mod 5
    // + 1 rips: 4 gives 5, 7 would give 3. A rip costs the mover one energy for the tile and one
    // for each neighbouring tile, none for a hole: at (2,0) with three tiles around it, 250 falls
    // to 246. At (2,9) the fourth neighbour is the fly, so the opponent's 10 drops to 0 and the
    // game ends.
    const TGoodCase cases[] = {
        {{}, "", {}},
        {{}, "    ", {}},
        {{}, "# state", {}},
        {{}, "#", {}},
        {{}, "state", {InitialState}},
        {{}, "state\r", {InitialState}},
        {{}, "\r", {}},
        {{"side 1", "rips 5", "energy -5 7"}, "state", {"state " + AllUp + " -5 7 1 5"}},
        {{"energy -0 0"}, "state", {InitialState.substr(0, 207) + "0 0 0 1"}},
        {{"energy -1000000 1000000", "rips 0"},
         "state",
         {"state " + AllUp + " -1000000 1000000 0 0"}},
        {{"grid " + Mixed}, "state", {"state " + Mixed + " 250 250 0 1"}},
        {{}, "targets 7 4", {"targets 7,3"}},
        {{}, "targets 7 0", {"targets 7,9"}},
        {{"grid " + Mixed}, "targets 2 0", {"targets 2,9 3,0 2,1 1,0"}},
        {{"grid " + Mixed}, "targets 2 5", {"targets 1,5 2,4 3,5 2,6"}},
        {{"grid " + Mixed}, "targets 0 9", {"targets"}},
        {{"grid " + Mixed}, "targets 0 0", {"targets"}},
        {{"random 0 4 7"}, "draw", {"rips 1", "done"}},
        {{"random 4"}, "draw", {"rips 5", "done"}},
        {{"random 9223372036854775807"}, "draw", {"rips 3", "done"}}, // 2^63-1 mod 5 = 2
        {{"seed 18446744073709551615", "random 00002"}, "draw", {"rips 3", "done"}},
        {{}, "start", {"field", "energy 250 250", "rips 1", "started", "done"}},
        {{"rips 1"},
         "rip 3 3",
         {"energy 249 250", "energy 248 250", "field", "rips 0", "energy 248 250", "rips 1",
          "turn 1", "done"}},
        // (2, 0) is an edge four-way: up (2,9) a tile, right (3,0) a tile, down (2,1) a tile,
        // left (1,0) a hole above the fly.
        {{"grid " + Mixed, "side 1", "rips 2"},
         "rip 2 0",
         {"energy 250 249", "energy 250 248", "energy 250 247", "energy 250 246", "field", "rips 1",
          "energy 250 246", "done"}},
        {{"grid " + Mixed, "rips 3", "energy 250 10"},
         "rip 2 9",
         {"energy 249 10", "energy 248 10", "energy 247 10", "energy 246 10", "energy 246 0",
          "killed opponent", "field", "rips 2", "energy 246 0", "over player1", "done"}},
    };
    for (const auto& c : cases) {
        TSimSession s;
        FeedAll(s, c.Setup);
        EXPECT_EQ(s.Feed(c.Line), c.Expected) << c.Line;
        // The flag covers the setup lines as well, so a mistyped setup fails here although its
        // answers are discarded.
        EXPECT_TRUE(s.AllUnderstood()) << c.Line;
    }
}

struct TBadCase {
    TLines Setup;
    std::string Line;
};

void ExpectSameState(TSimSession& a, TSimSession& b) {
    EXPECT_EQ(a.State().Grid, b.State().Grid);
    EXPECT_EQ(a.State().Energy[sdRoaches], b.State().Energy[sdRoaches]);
    EXPECT_EQ(a.State().Energy[sdFlies], b.State().Energy[sdFlies]);
    EXPECT_EQ(a.State().CurrentSide, b.State().CurrentSide);
    EXPECT_EQ(a.State().RipsLeft, b.State().RipsLeft);
    EXPECT_EQ(a.State().Phase, b.State().Phase);
    EXPECT_EQ(a.QueuedRandom(), b.QueuedRandom());
    // The random source too: both draw the same from here on.
    const TLines probe = {"draw", "draw", "draw", "draw", "start", "state"};
    // Feeding the probe changes both sessions, so this comparison has to come last. With two
    // numbers queued by the setup, the first two draws compare the queued values, where the check
    // above compares only their count, and the next two reach the sessions' own generators.
    EXPECT_EQ(FeedAll(a, probe), FeedAll(b, probe));
}

TEST(SimSession, RefusesBadLinesWithOneErrorAndNoChange) {
    // Each value differs from a new session's, so a refused line that reset something to its
    // default would be noticed.
    const TLines setup = {"grid " + Mixed, "side 1", "rips 3", "energy 40 -2", "random 2 3"};
    // The explicit length of 6 keeps the trailing zero byte; without it the string would be a
    // plain, valid state.
    const std::string nul("state\0", 6);
    // Many numbers sit one step past a limit, such as 1000001 for an energy. 18446744073709551617
    // is 2^64 + 1, which would wrap to the acceptable value 1 in 64-bit arithmetic, so overflow
    // has to be detected rather than wrapped.
    const TBadCase cases[] = {
        {{}, "fly"},
        {{}, "STATE"},
        {{}, "state x"},
        {{}, " state"},
        {{}, "state "},
        {{}, "state\r\r"},
        {{}, "\t"},
        {{}, nul},
        {{}, "\xff\xfe"},
        {{}, "grid"},
        {{}, "grid 0123"},
        {{}, "grid " + Repeat('0', 199)},
        {{}, "grid " + Repeat('0', 201)},
        {{}, "grid " + Repeat('0', 199) + "8"},
        {{}, "grid " + Repeat('0', 199) + "-"},
        {{}, "grid " + Repeat('0', 100) + " " + Repeat('0', 100)},
        {{}, "energy 1"},
        {{}, "energy 1 2 3"},
        {{}, "energy +1 2"},
        {{}, "energy 1 -"},
        {{}, "energy 1 --2"},
        {{}, "energy 1 1000001"},
        {{}, "energy -1000001 0"},
        {{}, "energy 99999999999999999999999 0"},
        {{}, "energy -9223372036854775809 0"},
        {{}, "energy 1  2"},
        {{}, "energy 1 2 "},
        {{}, "energy 1 0x10"},
        {{}, "side 2"},
        {{}, "side -1"},
        {{}, "side +1"},
        {{}, "side 1.0"},
        {{}, "side 1 1"},
        {{}, "side"},
        {{}, "rips 6"},
        {{}, "rips -0x"},
        {{}, "rips 18446744073709551617"},
        {{}, "random"},
        {{}, "random -1"},
        {{}, "random 1 2 x"},
        {{}, "random 9223372036854775808"},
        {{}, "random 1 +2"},
        {{}, "seed"},
        {{}, "seed -1"},
        {{}, "seed +1"},
        {{}, "seed 18446744073709551616"},
        {{}, "seed 1 2"},
        {{}, "start now"},
        {{}, "draw 1"},
        {{}, "targets 20 0"},
        {{}, "targets 0 10"},
        {{}, "targets -1 0"},
        {{}, "targets 0"},
        {{}, "targets 0 0 0"},
        {{}, "rip 0 9"}, // a roach
        {{}, "rip 1 9"}, // a fly
        {{}, "rip 0 0"}, // a hole
        {{}, "rip 20 0"},
        {{}, "rip 0 10"},
        {{}, "rip 3"},
        {{}, "rip 3 3 3"},
        {{}, "rip 3 3\n"},
        {{}, "think"},
        {{}, "think 0"},
        {{}, "think " + std::to_string(MaxStrength + 1)},
        {{}, "think +1"},
        {{}, "think 1 1"},
        {{"grid " + Repeat('5', 200)}, "rip 4 4"},
    };
    for (const auto& c : cases) {
        TSimSession bad, reference;
        FeedAll(bad, setup);
        FeedAll(bad, c.Setup);
        FeedAll(reference, setup);
        FeedAll(reference, c.Setup);
        // Makes sure that the false flag expected further down comes from the bad line and not
        // from the setup.
        ASSERT_TRUE(bad.AllUnderstood());
        const TLines out = bad.Feed(c.Line);
        SCOPED_TRACE(testing::Message() << "line \"" << c.Line << "\"");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind("error ", 0), 0u) << out[0];
        // The prefix alone is six characters, so a message must follow it.
        EXPECT_GT(out[0].size(), 6u);
        // Several bad lines hold control bytes or bytes above 0x7f, which must not reach the
        // answer raw.
        for (char ch : out[0])
            EXPECT_TRUE(ch >= ' ' && ch <= '~') << "plain text only";
        EXPECT_FALSE(bad.AllUnderstood());
        ExpectSameState(bad, reference);
    }
}

// The grid line for a board drawn as text.
std::string GridLine(std::string_view board) {
    std::string line = "grid ";
    for (TTileKind k : test::ParseBoard(board))
        line += static_cast<char>('0' + k);
    return line;
}

TEST(SimSession, ThinkNamesTheComputersRipAndChangesNothing) {
    // The four-way tile at (9,9) tears the two flies beside it, the down arrows a fly each.
    TSimSession s;
    FeedAll(s, {GridLine(R"(
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        vvvvvvvvvvvvvvvvvvvv
        vvvvvvvvF+Fvvvvvvvvv)"),
                "rips 1"});
    const TLines before = s.Feed("state");
    EXPECT_EQ(s.Feed("think 2"), TLines{"think 9 9"});
    EXPECT_EQ(s.Feed("think 3"), TLines{"think 9 9"});
    EXPECT_EQ(s.Feed("state"), before);
    // The weakest takes the queued number: plain tile 11 in grid order is (5,9).
    FeedAll(s, {"random 11 4"});
    // Only the bottom two rows hold tiles, so each column adds two. Columns 0 to 4 take numbers 0
    // to 9, and column 5 has 10 at row 8 and 11 at row 9.
    EXPECT_EQ(s.Feed("think 1"), TLines{"think 5 9"});
    EXPECT_EQ(s.QueuedRandom(), 1u);
    EXPECT_EQ(s.Feed("draw"), (TLines{"rips 5", "done"})) << "the next number is still queued";
    FeedAll(s, {"grid " + Repeat('6', 200)});
    // With a roach in every cell there is no tile to rip, which is an answer and not an error.
    EXPECT_EQ(s.Feed("think 3"), TLines{"think none"});
    EXPECT_TRUE(s.AllUnderstood());
}

TEST(SimSession, GoesOnAfterAnError) {
    TSimSession s;
    EXPECT_EQ(s.Feed("side 3").size(), 1u);
    EXPECT_TRUE(s.Feed("side 1").empty());
    EXPECT_EQ(s.Feed("state"), TLines{"state " + AllUp + " 250 250 1 1"});
    EXPECT_FALSE(s.AllUnderstood()) << "one bad line is enough";
}

TEST(SimSession, OwnGeneratorRepeatsFromTheDefaultSeedAndFollowsSeed) {
    const TLines draws(30, "draw");
    TSimSession a, b, c, d;
    EXPECT_EQ(FeedAll(a, draws), FeedAll(b, draws));
    FeedAll(c, {"seed 99"});
    FeedAll(d, {"seed 99"});
    const TLines fromC = FeedAll(c, draws);
    EXPECT_EQ(fromC, FeedAll(d, draws));
    TSimSession e;
    // A single draw has just five outcomes and would often agree by chance; thirty in a row tell
    // the seeds apart. A new session is needed because a and b have already advanced.
    EXPECT_NE(fromC, FeedAll(e, draws));
    TSimSession f;
    FeedAll(f, {"seed " + std::to_string(TSimSession::DefaultSeed)});
    TSimSession g;
    EXPECT_EQ(FeedAll(f, draws), FeedAll(g, draws));
}

TEST(SimSession, QueuedNumbersComeFirstThenTheOwnGenerator) {
    TSimSession a, b;
    FeedAll(a, {"random 4 0"});
    EXPECT_EQ(FeedAll(a, {"draw", "draw"}), (TLines{"rips 5", "done", "rips 1", "done"}));
    // b has drawn nothing yet, so equality shows that the queued draws left a's own generator at
    // its starting point.
    EXPECT_EQ(FeedAll(a, {"draw", "draw"}), FeedAll(b, {"draw", "draw"}));
}

TEST(SimSession, SeedDoesNotDropQueuedNumbers) {
    TSimSession s;
    FeedAll(s, {"random 3", "seed 5"});
    EXPECT_EQ(s.Feed("draw"), (TLines{"rips 4", "done"}));
}

TEST(SimSession, LimitsQueuedRandomNumbers) {
    TSimSession s;
    std::string line = "random";
    for (int i = 0; i < 5000; ++i)
        line += " 7";
    // Adds batches of 5000 while a whole one still fits, so the next batch must overshoot the
    // limit.
    for (std::size_t n = 0; n + 5000 <= TSimSession::MaxQueuedRandom; n += 5000)
        ASSERT_TRUE(s.Feed(line).empty());
    const std::size_t queued = s.QueuedRandom();
    const auto out = s.Feed(line);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("error ", 0), 0u);
    // The batch is refused as a whole; none of its numbers are kept to fill the remaining room.
    EXPECT_EQ(s.QueuedRandom(), queued);
    // Relies on MaxQueuedRandom not being a multiple of 5000, or the loop would have filled the
    // queue completely.
    EXPECT_TRUE(s.Feed("random 1").empty()) << "still room for one more";
}

TEST(SimSession, RefusesOverlongLines) {
    TSimSession s;
    std::string comment(TSimSession::MaxLineLength, 'x');
    comment[0] = '#';
    EXPECT_TRUE(s.Feed(comment).empty());
    // One byte over the limit is refused even though the line is a comment and would otherwise be
    // ignored.
    const auto out = s.Feed(comment + "x");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("error ", 0), 0u);
}

} // namespace
} // namespace zel::sim
