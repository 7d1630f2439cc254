// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both machines of a network match compute alike, bit for bit, whatever their compiler.

#include "core/Match.h"
#include "core/Random.h"

#include <cstdint>

namespace zel::net {

// The deal's random source in a network match: splitmix64 with rejection sampling, so the same
// seed gives the same field on every machine (the standard library's distributions may differ).
class TDealRandom : public IRandomSource {
  public:
    explicit TDealRandom(std::uint64_t seed) : State(seed) {}
    int Random(int n) override;

  private:
    std::uint64_t Next();
    std::uint64_t State;
};

// A 64-bit FNV-1a digest of everything the rules decide: names, grid, energies, side, rips left
// and the phase.
std::uint64_t StateDigest(const TMatchState& state);

} // namespace zel::net
