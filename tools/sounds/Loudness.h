// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace zel::sounds {

// Loudness after ITU-R BS.1770 in LUFS, measured by libebur128: K-weighted, the mean square over
// every frame given, without gating (an effect is shorter than the standard's 400-ms blocks).
// `samples` holds `channels` channels interleaved (1: one channel, counted as the left one; 2:
// left and right, so the same signal in both reads 3 dB louder). NaN when the meter refuses.
double Loudness(const std::vector<double>& samples, int sampleRate, int channels = 1);

} // namespace zel::sounds
