// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-match: plays whole matches between two players through the game core and prints the
// first player's wins, losses and draws with a 95% confidence interval of its score.
#include "core/Computer.h"
#include "core/Match.h"
#include "core/Random.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <time.h>

namespace {

using namespace zel;

// The exit statuses.
enum TMatchExit : int {
    meDone = 0,
    meFailure = 1, // a player found no rip, out of memory
    meUsage = 2,   // a bad argument
    meOutputFailed = 4,
};

// Processor time of one player's choices over the whole run, in milliseconds. The mean isn't kept:
// Run divides TotalMs by Count when it prints.
struct TTiming {
    double TotalMs = 0;
    double MaxMs = 0;
    long Count = 0;
};

// What the command line asks for. Matches and Seed keep these values when -n or -s is absent; Run
// replaces both players, since it insists on two names.
struct TOptions {
    TPlayerKind First = pkMaster;
    TPlayerKind Second = pkGreedy;
    long Matches = 1000;
    std::uint64_t Seed = 1;
};

// Processor time of this thread: other programs on the machine do not count.
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Makes one 64-bit seed out of two numbers, so that neighbouring inputs such as pair 6 and pair 7
// give unrelated seeds. The arithmetic is unsigned and wraps, and the result depends on nothing
// else, which makes a run repeatable from its seed.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull + b;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
}

// One match; `firstPlays` is the side of the first player. Returns the outcome.
TMatchOutcome PlayOne(const TOptions& o, std::uint64_t dealSeed, TSide firstPlays,
                      TTiming (&timing)[2]) {
    TSeededRandom table(dealSeed);                  // deal and draws, the same for both sides
    // Kept apart from `table`, so a player that uses up more random numbers cannot shift the draws
    // that follow. The side goes into the seed, so the two matches of a pair share the table but
    // not these chances.
    TSeededRandom hands(Mix(dealSeed, firstPlays)); // the players' own chances
    TMatch match(table);
    // A view of the live state: both loops below end because the calls on `match` change what `s`
    // shows.
    const TMatchState& s = match.State();
    match.StartMatch();
    while (s.Phase != tpMatchOver) {
        // One pass is one whole turn, and the calls must keep this order: handover, draw, its
        // ticks, the stop, then rips until the phase leaves tpRipping.
        match.AcknowledgeHandover();
        match.BeginDraw();
        for (int t = DrawTicksBeforeStop(table); t > 0; --t)
            match.DrawTick();
        match.EndDraw();
        while (s.Phase == tpRipping) {
            // Index 0 is the player named first on the command line, whichever side it has in this
            // match.
            const int who = s.CurrentSide == firstPlays ? 0 : 1;
            // Only ChooseRip stands between the two clock readings, so the cost of the game's own
            // rules is not charged to the player.
            const double t0 = ThreadMs();
            const auto cell = ChooseRip(who == 0 ? o.First : o.Second, s, hands);
            const double ms = ThreadMs() - t0;
            timing[who].TotalMs += ms;
            timing[who].MaxMs = std::max(timing[who].MaxMs, ms);
            ++timing[who].Count;
            // Without a valid rip the phase would stay tpRipping and the loop would never end, so
            // the whole run stops here and no partial score is printed.
            if (!cell || !match.BeginRip(cell->Col, cell->Row)) {
                std::fprintf(stderr, "zelvary-match: a player found no rip on a live field\n");
                std::exit(meFailure);
            }
            match.CompleteRip(cell->Col, cell->Row);
        }
    }
    // The energies go in by side, roaches first, not by player. Run turns the outcome into the
    // first player's win or loss.
    int e1 = s.Energy[sdRoaches], e2 = s.Energy[sdFlies];
    return DecideOutcome(e1, e2);
}

// Wilson's interval for a proportion p of n at 95%.
void Wilson(double p, double n, double& low, double& high) {
    const double z = 1.959963984540054, z2 = z * z;
    // Needs n above zero. An even score over 1000 matches gives about 0.469 to 0.531. The interval
    // keeps a width at the extremes too: p = 0 with n = 10 gives 0 to about 0.278.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // At p = 0 or 1 one bound falls exactly on the edge, and rounding could carry it just past.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// The players line lists the yardsticks and the strengths from the core's table.
std::string UsageText() {
    std::string players;
    // Each of these names brings its own trailing comma, so the strengths' loop puts a separator
    // only from its second entry on.
    for (TPlayerKind kind : {pkRandom, pkGreedy, pkLookahead})
        players += std::string(PlayerKindName(kind)) + ", ";
    for (int i = 0; i < MaxStrength; ++i)
        players += (i > 0 ? ", " : "") + std::string(PlayerKindName(Strengths[i].Player)) + " " +
                   std::string(Strengths[i].Name);
    return "usage: zelvary-match PLAYER1 PLAYER2 [-n MATCHES] [-s SEED]\n"
           "players: " +
           players +
           " (the computer's strengths by number)\n"
           "MATCHES: 1..100000000 (default 1000); SEED: 0..18446744073709551615 (default 1)\n"
           "Matches come in pairs on the same deal and draws, sides swapped.\n"
           "Exit status: 0 done, 1 a failure, 2 a bad argument, 4 the output could not be "
           "written.\n";
}

// Names what is wrong with the arguments, then the usage.
int Usage(const std::string& what) {
    std::fprintf(stderr, "zelvary-match: %s\n%s", what.c_str(), UsageText().c_str());
    return meUsage;
}

// Accepts plain decimal digits up to `max` and nothing else; `out` is left as it was on failure.
bool ParseCount(const char* text, std::uint64_t max, std::uint64_t& out) {
    char* end = nullptr;
    // strtoull by itself would skip leading blanks and turn "-1" into a huge number. This also
    // refuses an empty text.
    if (*text < '0' || *text > '9') return false;
    // strtoull reports overflow only through errno and never clears it. With UINT64_MAX as the
    // limit, the comparison with `max` could not notice an overflow.
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || *end || v > max) return false;
    out = v;
    return true;
}

// Output is buffered, so a full disk may show only at the flush; ferror remembers a failure from
// an earlier write.
bool Written() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int Run(int argc, char** argv) {
    TOptions o;
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(UsageText().c_str(), stdout);
        return Written() ? meDone : meOutputFailed;
    }
    if (argc < 3) return Usage("two players are needed");
    // Both names are checked before the results are dereferenced below.
    for (int i = 1; i <= 2; ++i)
        if (!ParsePlayerKind(argv[i]))
            return Usage("\"" + std::string(argv[i]) + "\" is not a player");
    o.First = *ParsePlayerKind(argv[1]);
    o.Second = *ParsePlayerKind(argv[2]);
    // Options come as name and value, hence the step of two. A repeated option takes its last
    // value.
    for (int i = 3; i < argc; i += 2) {
        const std::string_view opt = argv[i];
        std::uint64_t v = 0;
        if (opt != "-n" && opt != "-s") return Usage("unknown option \"" + std::string(opt) + "\"");
        if (i + 1 >= argc) return Usage(std::string(opt) + " needs a value");
        const std::string value = argv[i + 1];
        if (opt == "-n") {
            // ParseCount has no lower limit, so zero is refused here; it would make the score a
            // division by zero.
            if (!ParseCount(argv[i + 1], 100'000'000, v) || v == 0)
                return Usage("-n \"" + value + "\": the number of matches is 1..100000000");
            o.Matches = static_cast<long>(v);
        } else {
            if (!ParseCount(argv[i + 1], UINT64_MAX, v))
                return Usage("-s \"" + value + "\": the seed is 0..18446744073709551615");
            o.Seed = v;
        }
    }

    long wins = 0, losses = 0, draws = 0;
    TTiming timing[2];
    for (long m = 0; m < o.Matches; ++m) {
        // Matches 6 and 7 both use m / 2 = 3 and so the same deal, with the sides swapped. An odd
        // number of matches leaves the last deal played from one side only.
        const TSide firstPlays = m % 2 == 0 ? sdRoaches : sdFlies;
        const TMatchOutcome r = PlayOne(o, Mix(o.Seed, m / 2), firstPlays, timing);
        // moPlayer1Wins stands for the roaches here. If the flies win while the first player has
        // the flies, both comparisons are false, hence equal, and it is a win.
        if (r == moDraw)
            ++draws;
        else if ((r == moPlayer1Wins) == (firstPlays == sdRoaches))
            ++wins;
        else
            ++losses;
    }
    const double n = static_cast<double>(o.Matches);
    const double score = (wins + 0.5 * draws) / n;
    double low = 0, high = 0;
    Wilson(score, n, low, high);
    std::printf("%s against %s: %ld matches, seed %llu\n",
                std::string(PlayerKindName(o.First)).c_str(),
                std::string(PlayerKindName(o.Second)).c_str(), o.Matches,
                static_cast<unsigned long long>(o.Seed));
    std::printf("wins %ld, losses %ld, draws %ld\n", wins, losses, draws);
    std::printf("score %.1f%% (draws half), 95%% interval %.1f%% .. %.1f%% (Wilson)\n", 100 * score,
                100 * low, 100 * high);
    // A player that never came to choose is left out, which also avoids dividing by a zero Count.
    for (int who = 0; who < 2; ++who)
        if (timing[who].Count > 0)
            std::printf("player %d (%s): %ld choices, mean %.3f ms, max %.3f ms\n", who + 1,
                        std::string(PlayerKindName(who == 0 ? o.First : o.Second)).c_str(),
                        timing[who].Count, timing[who].TotalMs / timing[who].Count,
                        timing[who].MaxMs);
    // The printf results above are not looked at one by one; this single check decides the exit
    // status for all of them.
    if (!Written()) {
        std::fprintf(stderr, "zelvary-match: the output cannot be written (%s)\n",
                     std::strerror(errno));
        return meOutputFailed;
    }
    return meDone;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // An exception that escaped main would abort the program with a status outside TMatchExit.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvary-match: %s\n", e.what());
        return meFailure;
    }
}
