// SPDX-License-Identifier: GPL-3.0-or-later
// Composes the game's five sound files into the folder given (default: sndTrack).
#include "tools/sounds/Loudness.h"
#include "tools/sounds/Melody.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

using namespace zel::sounds;

namespace {

// The effects are written equally loud, each measured over its whole length, as loud as the one
// with the sharpest peak allows under this peak (the game mixes them lower still, with room for
// each other and the melody).
constexpr double TargetLoudness = -18.0; // LUFS, one channel
constexpr double PeakCeiling = -3.0;     // dBFS

struct TEffect {
    const char* Name;
    TSamples Samples;
    double Loudness = 0, Peak = 0;
};

double PeakDb(const TSamples& s) {
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    return top > 0 ? 20 * std::log10(top) : -99;
}

} // namespace

namespace {

int Run(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "sndTrack";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    TEffect effects[] = {{"bells1.wav", BellClick()},
                         {"gunshot.wav", Gunshot()},
                         {"oops.wav", Oops()},
                         {"commbrk.wav", WinFanfare()}};
    double target = TargetLoudness;
    for (auto& e : effects) {
        e.Loudness = Loudness(e.Samples, SampleRate);
        e.Peak = PeakDb(e.Samples);
        target = std::min(target, PeakCeiling - (e.Peak - e.Loudness));
    }
    bool ok = true;
    for (auto& e : effects) {
        const double gainDb = target - e.Loudness;
        std::printf("%-12s %.3f s  %6.1f LUFS  peak %5.1f dBFS\n", e.Name,
                    double(e.Samples.size()) / SampleRate, target, e.Peak + gainDb);
        ok = ok && WriteWave((dir / e.Name).string(), e.Samples, std::pow(10.0, gainDb / 20));
    }
    ok = ok && WriteWindMelody((dir / "wind.mid").string());
    if (!ok) {
        std::fprintf(stderr, "zelvary-make-sounds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zelvary-make-sounds: the report cannot be written\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvary-make-sounds: %s\n", e.what());
        return 1;
    }
}
