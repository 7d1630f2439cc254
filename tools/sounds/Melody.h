// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zel::sounds {

// "Wind over the field": 24 bars in G major at 96 beats a minute, a minute long. Flute tune,
// string pad, nylon-guitar broken chords, bass and light drums; the last bar leads back to the
// first so the melody loops without a seam.
bool WriteWindMelody(const std::string& path);

} // namespace zel::sounds
