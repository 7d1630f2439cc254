#pragma once

namespace zel::snd {

// The platform answer of the main window's creation. Linux has no Windows 95/98/Me family, so
// the melody is available and the rip-count draw ticks every 280 ms.
constexpr int DrawIntervalMs() {
    return 280;
}
constexpr bool MusicAvailable() {
    return true;
}

} // namespace zel::snd
