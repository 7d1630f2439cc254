// SPDX-License-Identifier: GPL-3.0-or-later
// What the melody costs to synthesise: one second of the game's melody rendered by
// FluidSynth's player and synthesiser with the soundfont the game would load, at the device's rate,
// a device buffer at a time. The CPU time of one iteration, read in milliseconds, divided by 10 is
// the share of one core (in per cent) the melody adds to the game while it plays live, as over
// its first pass; after that the game plays it from its rendering.
#include <benchmark/benchmark.h>

#include "sound/MusicMixer.h"
#include "sound/SdlAudio.h"
#include "sound/SoundFiles.h"

#include <cstdint>
#include <vector>

using namespace zel::snd;

namespace {

// One second of the melody, well into the song where the most voices sound; a song that ends
// starts again. Live: the synthesiser plays it. Rendered: the game's mixer has rendered the
// song (in the background while its first pass plays) and reads it back, the synthesiser
// resting; the rendering itself, once, is BM_MelodyRendering.
void MelodyOneSecond(benchmark::State& state, bool rendered) {
    const int rate = TSdlAudioSystem::DeviceRate;
    const int channels = TSdlAudioSystem::DeviceChannels;
    const int frames = TSdlAudioSystem::DeviceFrames;
    const TMidiSong song = LoadMidiSong(ZELVARY_SNDTRACK_DIR "/wind.mid");
    TMusicMixer mixer(rate, channels, MusicSoundFonts(), rendered);
    std::vector<std::int16_t> buffer(std::size_t(frames * channels));
    const auto restart = [&] { mixer.Start(&song, {}); };
    restart();
    if (rendered) mixer.WaitForRendering();
    for (int i = 0; i < 10 * rate / frames; ++i)
        mixer.Render(buffer.data(), frames);
    for (auto _ : state) {
        for (int done = 0; done < rate; done += frames) {
            if (!mixer.Active(&song)) restart();
            mixer.Render(buffer.data(), frames);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}

void BM_MelodyOneSecond(benchmark::State& state) {
    MelodyOneSecond(state, false);
}
BENCHMARK(BM_MelodyOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_MelodyOneSecondRendered(benchmark::State& state) {
    MelodyOneSecond(state, true);
}
BENCHMARK(BM_MelodyOneSecondRendered)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The whole song rendered once, on the renderer's thread.
void BM_MelodyRendering(benchmark::State& state) {
    const TMidiSong song = LoadMidiSong(ZELVARY_SNDTRACK_DIR "/wind.mid");
    for (auto _ : state) {
        TMusicMixer mixer(TSdlAudioSystem::DeviceRate, TSdlAudioSystem::DeviceChannels,
                          MusicSoundFonts(), true);
        mixer.Start(&song, {});
        mixer.WaitForRendering();
    }
}
BENCHMARK(BM_MelodyRendering)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
