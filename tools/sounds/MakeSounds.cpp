// Composes the game's five sound files into the folder given (default: sndTrack).
#include "tools/sounds/Melody.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace zel::sounds;

namespace {

bool Wave(const std::filesystem::path& dir, const char* name, TSamples samples) {
    std::printf("%-12s %.3f s\n", name, double(samples.size()) / SampleRate);
    return WriteWave((dir / name).string(), std::move(samples));
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "sndTrack";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = Wave(dir, "bells1.wav", BellClick()) && Wave(dir, "gunshot.wav", Gunshot()) &&
              Wave(dir, "oops.wav", Oops()) && Wave(dir, "commbrk.wav", WinFanfare()) &&
              WriteWindMelody((dir / "wind.mid").string());
    if (!ok) {
        std::fprintf(stderr, "zelvary-make-sounds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
