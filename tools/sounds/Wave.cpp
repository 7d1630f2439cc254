// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace zel::sounds {

namespace {

// Writes samples as a mono 16-bit wave file, low byte first throughout. WriteWave works out the
// data size beforehand, because both length fields precede the samples.
void Put16(std::ofstream& out, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xff));
}

} // namespace

bool WriteWave(const std::string& path, const TSamples& samples, double gain) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 bytes are the header after this field: 4 + 24 + 8.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (double s : samples) {
        // Clamping before scaling keeps loud samples within 16 bits: 1.5 becomes 32767, not a
        // wrapped value.
        long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0);
        Put16(out, std::uint16_t(std::int16_t(v)));
    }
    return bool(out);
}

} // namespace zel::sounds
