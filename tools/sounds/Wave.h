// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zel::sounds {

inline constexpr int SampleRate = 22050;

using TSamples = std::vector<double>; // mono, nominally -1..1

// Writes the samples times `gain` as a 16-bit mono PCM wave file. Returns false on failure.
bool WriteWave(const std::string& path, const TSamples& samples, double gain);

} // namespace zel::sounds
