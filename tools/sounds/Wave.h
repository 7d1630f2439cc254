#pragma once

#include <string>
#include <vector>

namespace zel::sounds {

inline constexpr int SampleRate = 22050;

using TSamples = std::vector<double>; // mono, nominally -1..1

// Scales to the given peak and writes a 16-bit mono PCM wave file. Returns false on failure.
bool WriteWave(const std::string& path, TSamples samples, double peak = 0.9);

} // namespace zel::sounds
