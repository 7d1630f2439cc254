// SPDX-License-Identifier: GPL-3.0-or-later
// The sound tools' loudness meter against the figures ITU-R BS.1770 gives for a sine: a full-scale
// 997 Hz tone in one channel reads -3.01 LUFS, at any rate, over any length, even one shorter
// than the standard's 400-ms blocks.
#include "tools/sounds/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using zel::sounds::Loudness;

namespace {

// `channels` copies of a 997 Hz sine of the amplitude given, interleaved.
std::vector<double> Sine(int rate, double seconds, double amplitude, int channels) {
    std::vector<double> s;
    const int frames = int(std::lround(seconds * rate));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.push_back(amplitude * std::sin(2 * std::numbers::pi * 997.0 * f / rate));
    return s;
}

} // namespace

TEST(Loudness, SineReadsWhatTheStandardSays) {
    const struct {
        int Rate;
        double Seconds, Amplitude;
        int Channels;
        double Lufs;
    } cases[] = {
        {48000, 2.0, 1.0, 1, -3.01},  // the standard's own case
        {44100, 2.0, 1.0, 1, -3.01},  // the device's rate
        {22050, 2.0, 1.0, 1, -3.01},  // the effect files' rate
        {22050, 0.11, 1.0, 1, -3.01}, // as short as the click
        {44100, 0.37, 1.0, 2, 0.00},  // both channels: twice the power
        {48000, 1.0, 0.5, 1, -9.03},  // half the amplitude: 6.02 dB less
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Loudness(Sine(c.Rate, c.Seconds, c.Amplitude, c.Channels), c.Rate, c.Channels),
                    c.Lufs, 0.05)
            << c.Rate << " Hz, " << c.Seconds << " s, amplitude " << c.Amplitude << ", "
            << c.Channels << " channel(s)";
}

// Silence before a sound lengthens it: the same energy over twice the frames reads 3 dB lower.
TEST(Loudness, TheMeanIsOverEveryFrameGiven) {
    auto sound = Sine(22050, 0.2, 1.0, 1);
    const double alone = Loudness(sound, 22050);
    sound.insert(sound.begin(), sound.size(), 0.0);
    EXPECT_NEAR(Loudness(sound, 22050), alone - 3.01, 0.05);
}
