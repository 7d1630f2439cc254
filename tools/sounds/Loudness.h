// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace zel::sounds {

// Loudness after ITU-R BS.1770: K-weighted (the head's high shelf and a low cut, designed for
// the rate given), mean square over all the samples given, without gating (the effects are
// shorter than the standard's blocks). In LUFS for one channel; a second channel with the
// same signal adds 3 dB.
double KWeightedLoudness(const std::vector<double>& samples, int sampleRate);

} // namespace zel::sounds
