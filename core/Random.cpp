// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Random.h"

#include <chrono>

namespace zel {

// Supplies numbers from a seeded twister or a scripted queue, with 0 for n of 1 or less.
std::uint64_t TSeededRandom::ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

int TSeededRandom::Random(int n) {
    if (n <= 1) return 0;
    std::uniform_int_distribution<int> dist(0, n - 1);
    return dist(Engine);
}

int TScriptedRandom::Random(int n) {
    if (n <= 1) {
        // Even a call with one possible answer uses up a queued number.
        if (!Queue.empty()) Queue.pop_front();
        return 0;
    }
    if (Queue.empty()) return Fallback.Random(n);
    std::int64_t v = Queue.front();
    Queue.pop_front();
    // The remainder keeps its sign: -3 with n = 5 gives -3, raised to 2.
    std::int64_t r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

} // namespace zel
