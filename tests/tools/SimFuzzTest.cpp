// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimRun.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zel::sim {
namespace {

// Bytes of every kind, leaning towards what the parser looks at.
std::string RandomBytes(std::mt19937_64& rng) {
    std::string s;
    // The target is 0 to 1999 bytes, so a run can start from empty input; a word added last may
    // carry the text past it.
    const int length = static_cast<int>(rng() % 2000);
    while (static_cast<int>(s.size()) < length) {
        switch (rng() % 8) {
        case 0:
            s += static_cast<char>(rng() % 256);
            break;
        case 1:
            s += ' ';
            break;
        case 2:
            s += '\n';
            break;
        case 3:
            // A NUL lands inside the string as an ordinary byte, because a single char is appended
            // and not a C string.
            s += (rng() % 2) ? '\r' : '\0';
            break;
        case 4:
            s += static_cast<char>('0' + rng() % 10);
            break;
        case 5:
            s += (rng() % 2) ? '-' : '+';
            break;
        default: {
            const auto& words = TSimSession::Commands;
            // The pick has one value more than there are words; that last one stands for "#" and
            // must not be used as an index.
            const std::size_t pick = rng() % (words.size() + 1);
            s += pick < words.size() ? words[pick] : "#";
            break;
        }
        }
    }
    return s;
}

// A line counts by its beginning alone: rfind with position 0 can match only at the start. Heads
// ending in a space need that space, so a bare "turn" is not known, nor is an empty line.
bool KnownOutput(const std::string& line) {
    static const char* const heads[] = {"error ", "energy ", "killed ", "field",
                                        "rips ",  "started", "turn ",   "over ",
                                        "done",   "targets", "state ",  "think "};
    for (const char* h : heads)
        if (line.rfind(h, 0) == 0) return true;
    return false;
}

TEST(SimFuzz, RandomBytesNeverCrashAndTheExitFollowsTheErrors) {
    // The seed fixes the whole input, so the number printed on failure is enough to replay it.
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        std::mt19937_64 rng(seed);
        std::istringstream in(RandomBytes(rng));
        std::ostringstream out;
        const int status = RunSim(in, out);
        std::istringstream lines(out.str());
        bool anyError = false;
        for (std::string line; std::getline(lines, line);) {
            ASSERT_TRUE(KnownOutput(line)) << "seed " << seed << ": " << line;
            // Bytes above 127 fail whether char is signed (below ' ') or unsigned (above '~').
            for (char c : line)
                ASSERT_TRUE(c >= ' ' && c <= '~') << "seed " << seed;
            anyError |= line.rfind("error ", 0) == 0;
        }
        ASSERT_EQ(status, anyError ? 1 : 0) << "seed " << seed;
    }
}

// Both ends are included, and hi must not be below lo. For -60 and 260 the remainder is 0 to 320,
// giving -60 to 260. The cast comes before the sum is taken: added to the unsigned 64-bit
// remainder, a negative lo would wrap to a huge number.
std::string Num(std::mt19937_64& rng, int lo, int hi) {
    return std::to_string(lo + static_cast<int>(rng() % (hi - lo + 1)));
}

// Mostly sensible commands, with values now and then out of range, and some lines damaged.
std::string RandomCommand(std::mt19937_64& rng) {
    std::string line;
    switch (rng() % 12) {
    case 0: {
        line = "grid ";
        const int kinds = (rng() % 2) ? 5 : 8; // plain-only fields keep rips possible
        for (int i = 0; i < 200; ++i)
            line += static_cast<char>('0' + rng() % kinds);
        break;
    }
    case 1:
        line = "energy " + Num(rng, -60, 260) + " " + Num(rng, -60, 260);
        break;
    case 2:
        line = "side " + Num(rng, 0, 2);
        break;
    case 3:
        line = "rips " + Num(rng, 0, 6);
        break;
    case 4:
        line = "random " + Num(rng, 0, 1000) + " " + Num(rng, 0, 9);
        break;
    case 5:
        line = "seed " + Num(rng, 0, 100000);
        break;
    case 6:
        line = "start";
        break;
    case 7:
        line = "draw";
        break;
    case 8:
        line = "targets " + Num(rng, 0, 20) + " " + Num(rng, 0, 10);
        break;
    case 9:
        line = "state";
        break;
    // Draws 10 and 11 both land here, so a rip comes twice as often as any other command.
    default:
        line = "rip " + Num(rng, 0, 20) + " " + Num(rng, 0, 10);
        break;
    }
    if (rng() % 6 == 0) {
        // The position may be the line's end: an insertion then appends, while the erasure is
        // skipped and leaves the line whole.
        const std::size_t at = rng() % (line.size() + 1);
        switch (rng() % 3) {
        case 0:
            line.insert(at, 1, static_cast<char>(rng() % 256));
            break;
        case 1:
            if (at < line.size()) line.erase(at, 1);
            break;
        default:
            line.insert(at, " ");
            break;
        }
    }
    return line;
}

// The ASSERT macros return from the function they stand in, so it has to be void.
void ExpectSameVisibleState(const TSimSession& a, const TSimSession& b) {
    ASSERT_EQ(a.State().Grid, b.State().Grid);
    ASSERT_EQ(a.State().Energy[sdRoaches], b.State().Energy[sdRoaches]);
    ASSERT_EQ(a.State().Energy[sdFlies], b.State().Energy[sdFlies]);
    ASSERT_EQ(a.State().CurrentSide, b.State().CurrentSide);
    ASSERT_EQ(a.State().RipsLeft, b.State().RipsLeft);
    ASSERT_EQ(a.QueuedRandom(), b.QueuedRandom());
}

TEST(SimFuzz, RefusedLinesChangeNothingAndStateStaysInRange) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937_64 rng(seed);
        TSimSession all, accepted; // `accepted` sees only the lines `all` took
        for (int i = 0; i < 300; ++i) {
            const std::string line = RandomCommand(rng);
            const auto out = all.Feed(line);
            // Only a reply of exactly one error line counts as a refusal; anything else is fed to
            // the second session, which must answer the same.
            const bool refused = out.size() == 1 && out[0].rfind("error ", 0) == 0;
            if (!refused) {
                ASSERT_EQ(accepted.Feed(line), out) << line;
            }
            // After a refusal this is the real check: `accepted` never saw the line, so any trace
            // it left in `all` shows as a difference.
            ExpectSameVisibleState(all, accepted);
            for (TTileKind k : all.State().Grid)
                ASSERT_LE(k, tkEmpty);
            ASSERT_GE(all.State().RipsLeft, 0);
            ASSERT_LE(all.State().RipsLeft, MaxRipsPerTurn);
            ASSERT_TRUE(all.State().CurrentSide == 0 || all.State().CurrentSide == 1);
        }
        // Equal fields don't prove equal sessions; eight draws on each compare what later answers
        // depend on as well.
        const std::vector<std::string> probe(8, "draw");
        for (const auto& line : probe)
            ASSERT_EQ(all.Feed(line), accepted.Feed(line));
        // Asked of `accepted` alone, since `all` was also given the refused lines.
        ASSERT_TRUE(accepted.AllUnderstood());
    }
}

} // namespace
} // namespace zel::sim
