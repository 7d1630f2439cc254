// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Loudness.h"

#include <ebur128.h>

#include <cmath>
#include <limits>

namespace zel::sounds {

double Loudness(const std::vector<double>& samples, int sampleRate, int channels) {
    const double refused = std::numeric_limits<double>::quiet_NaN();
    const std::size_t frames = samples.size() / std::size_t(channels);
    if (frames == 0 || sampleRate <= 0) return refused;
    ebur128_state* meter = ebur128_init(unsigned(channels), unsigned(sampleRate), EBUR128_MODE_M);
    if (!meter) return refused;
    // The meter's window reaches back over the whole sound, in whole milliseconds: it holds
    // silence before the first frame, which the mean over the window counts and the mean over
    // the sound must not.
    const unsigned long windowMs =
        (frames * 1000 + unsigned(sampleRate) - 1) / unsigned(sampleRate);
    const std::size_t windowFrames = std::size_t(sampleRate) * windowMs / 1000;
    double loudness = refused;
    const int windowSet = ebur128_set_max_window(meter, windowMs); // 400 ms at least
    if ((windowSet == EBUR128_SUCCESS || windowSet == EBUR128_ERROR_NO_CHANGE) &&
        ebur128_add_frames_double(meter, samples.data(), frames) == EBUR128_SUCCESS &&
        ebur128_loudness_window(meter, windowMs, &loudness) == EBUR128_SUCCESS)
        loudness += 10 * std::log10(double(windowFrames) / double(frames));
    else
        loudness = refused;
    ebur128_destroy(&meter);
    return loudness;
}

} // namespace zel::sounds
