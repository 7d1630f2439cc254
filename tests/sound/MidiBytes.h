// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard MIDI files written byte by byte, for the tests of the melody.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zel::snd::test {

using TBytes = std::vector<std::uint8_t>;

inline TBytes Header(int format, int tracks, int division, int length = 6) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            std::uint8_t(length),
            0,
            std::uint8_t(format),
            0,
            std::uint8_t(tracks),
            std::uint8_t(division >> 8),
            std::uint8_t(division)};
}

// A chunk of the kind named, whose length field says `length` (its real length when negative).
inline TBytes Chunk(const char* kind, std::initializer_list<std::uint8_t> data, int length = -1) {
    const std::uint32_t n = length < 0 ? std::uint32_t(data.size()) : std::uint32_t(length);
    TBytes c(kind, kind + 4);
    for (int shift : {24, 16, 8, 0})
        c.push_back(std::uint8_t(n >> shift));
    c.insert(c.end(), data);
    return c;
}

inline TBytes Track(std::initializer_list<std::uint8_t> events) {
    return Chunk("MTrk", events);
}

inline TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace zel::snd::test
