// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measurement builds log the time of every rip-timer tick; ordinary builds log nothing.
#ifdef ZELVARY_TICK_TRACE
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zel::view {
inline void TickTrace() {
    static std::FILE* out = [] {
        const char* path = std::getenv("ZELVARY_TRACE_TICKS");
        return path ? std::fopen(path, "a") : nullptr;
    }();
    if (!out) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        out, "%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(out);
}
} // namespace zel::view
#else
namespace zel::view {
inline void TickTrace() {}
} // namespace zel::view
#endif
