// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace zel {

// The program's one source of random numbers: Random(n) is uniform in 0..n-1.
class IRandomSource {
  public:
    virtual ~IRandomSource() = default;
    virtual int Random(int n) = 0;
};

// A Mersenne twister with a chosen seed; the program seeds it once from the clock.
class TSeededRandom : public IRandomSource {
  public:
    explicit TSeededRandom(std::uint64_t seed) : Engine(seed) {}
    static std::uint64_t ClockSeed();
    void Reseed(std::uint64_t seed) { Engine.seed(seed); }
    int Random(int n) override;

  private:
    std::mt19937_64 Engine;
};

// Answers queued numbers first (each as V mod n), then falls back to its own seeded generator.
// Tests and the replay tool drive the game through it.
class TScriptedRandom : public IRandomSource {
  public:
    explicit TScriptedRandom(std::uint64_t seed = 1) : Fallback(seed) {}
    void Push(std::int64_t value) { Queue.push_back(value); }
    void Reseed(std::uint64_t seed) { Fallback.Reseed(seed); }
    std::size_t Pending() const { return Queue.size(); }
    int Random(int n) override;

  private:
    std::deque<std::int64_t> Queue;
    TSeededRandom Fallback;
};

} // namespace zel
