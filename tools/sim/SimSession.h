// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Computer.h"
#include "core/Match.h"
#include "core/Random.h"
#include "tools/sim/NotificationPrinter.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel::sim {

// One replay of the game core, driven a line at a time. The commands:
//
//   grid D            D: 200 digits 0..7, digit i the kind of grid element i (column-major)
//   energy E1 E2      the two signed energies, each -1000000..1000000
//   side S            the side to move, 0 or 1
//   rips N            rips left, 0..5
//   random V1 V2 ...  numbers 0..9223372036854775807 queued for the random source; random(n)
//                     answers the next one mod n, or the own generator once the queue is empty
//   seed N            reseeds the own generator (0..18446744073709551615)
//   start             a new match: its notifications, then "done"
//   draw              one tick of the rip-count draw: its notifications, then "done"
//   targets C R       "targets" and " C,R" for each target of (C, R) in order
//   rip C R           the completed rip of the plain tile (C, R): its notifications, then "done"
//   state             "state D E1 E2 S N"
//   think L           "think C R": the rip the computer of strength L (1..3) would choose now,
//                     drawing from the queued numbers where it draws any; "think none" with no
//                     plain tile left. The match state stays as it was.
//
// Notifications print as TNotificationPrinter writes them.
//
// Blank lines (nothing but spaces) and lines starting with '#' are skipped. Tokens are separated
// by single spaces. One '\r' at the end of a line is dropped, so CRLF scripts read like LF ones;
// a '\r' anywhere else is an ordinary byte. A line the session cannot use prints one
// "error <what>" line and changes nothing.
class TSimSession {
  public:
    // Every command word above; whatever checks or drives the session takes the list from here.
    static constexpr std::array<std::string_view, 12> Commands = {
        "grid",  "energy", "side",    "rips", "random", "seed",
        "start", "draw",   "targets", "rip",  "state",  "think"};

    static constexpr std::uint64_t DefaultSeed = 1;
    static constexpr std::size_t MaxLineLength = 65536;
    static constexpr std::size_t MaxQueuedRandom = 1u << 20;
    static constexpr std::int64_t EnergyLimit = 1'000'000;
    // No rip is resolved while an energy is below this: keeps every sum far from overflow.
    static constexpr int RipEnergyFloor = -1'000'000'000;

    TSimSession() = default;
    TSimSession(const TSimSession&) = delete;
    TSimSession& operator=(const TSimSession&) = delete;

    // Runs one line, given without its '\n'; returns the lines to print.
    std::vector<std::string> Feed(std::string_view line);
    // A line longer than MaxLineLength, whose text was not kept.
    std::vector<std::string> RejectLongLine();

    bool AllUnderstood() const { return Understood; }
    const TMatchState& State() const { return Match.State(); }
    std::size_t QueuedRandom() const { return Rng.Pending(); }

  private:
    using TTokens = std::vector<std::string_view>;

    void Run(const TTokens& t, std::vector<std::string>& out);
    void Grid(const TTokens& t);
    void Energy(const TTokens& t);
    void Random(const TTokens& t);
    void Seed(const TTokens& t);
    void Targets(const TTokens& t, std::vector<std::string>& out);
    void Rip(const TTokens& t, std::vector<std::string>& out);
    void Think(const TTokens& t, std::vector<std::string>& out);
    std::string StateLine() const;

    TScriptedRandom Rng{DefaultSeed};
    TNotificationPrinter Printer;
    TMatch Match{Rng, &Printer};
    bool Understood = true;
};

} // namespace zel::sim
