// SPDX-License-Identifier: GPL-3.0-or-later
// The melody's timing as FluidSynth's player keeps it, heard offline through the music mixer:
// where notes sound in time, where the song ends (at its last end-of-track, not when the tails
// die away), where a repeat starts, that the block size changes nothing, and the fade of a stop.
#include "sound/MusicMixer.h"
#include "tests/sound/MidiBytes.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zel::snd;
using namespace zel::snd::test;

namespace {

constexpr int Rate = 22050;
constexpr double MsPerFrame = 1000.0 / Rate;
// The player acts at the start of the synthesiser's 64-frame blocks and counts whole
// milliseconds: a note may sound this much before or after its time.
constexpr double SlackMs = 64 * MsPerFrame + 1.0;

// 96 ticks a quarter at the default 120 a minute: a quarter is 500 ms. The note-on at 0 has
// velocity 0 (a note-off); the one note that sounds comes at 250 ms through running status, is
// released at 500 ms, and the song ends at its end-of-track at 1500 ms.
TBytes RunningStatusSong() {
    return Join({Header(0, 1, 96), Track({0x00, 0xc0, 19,     // organ
                                          0x00, 0x90, 60, 0,  // a note-on at velocity 0
                                          0x30, 64, 110,      // E4 at 48 (running status)
                                          0x30, 0x80, 64, 64, // off at 96
                                          0x81, 0x40, 0xff, 0x2f, 0x00})}); // end at 288
}

// A tempo change on the first track of a format-1 file times the second: one second a quarter
// for the first 100 ticks, half a second after. The note sounds from 1 s to 1.5 s, the end.
TBytes TempoSong() {
    return Join({Header(1, 2, 100),
                 Track({0x00, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, // 1 s a quarter at 0
                        0x64, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, // 0.5 s a quarter at 100
                        0x00, 0xff, 0x2f, 0x00}),
                 Track({0x00, 0xc1, 19, 0x64, 0x91, 70, 110, // on at tick 100: 1 s
                        0x64, 0x81, 70, 0,                   // off at tick 200: 1.5 s
                        0x00, 0xff, 0x2f, 0x00})});
}

struct TRun {
    std::vector<std::int16_t> Left; // the left channel, frame by frame
    std::vector<long> Ends;         // frames at which the end was reported
    std::vector<long> NearEnds;     // frames at which the repeat was asked for
    bool SynthAtStart = false;      // the synthesiser loaded for the first block
    bool FileAtStart = false;       // the first block read from a cache file
    bool FileAtEnd = false;         // the last block read from a cache file
    bool RenderingAtEnd = false;    // the last block read from the rendering
};

class MusicMixerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(MusicSoundFonts().empty()) << "no soundfont installed"; }

    // Plays the song for `ms`, `block` frames a call; answers yes to the repeat when asked.
    // With `renderedFromMs` at 0 or more, the song is prerendered, and the rendering waited for
    // when the play reaches that time.
    // With a `cache` folder, the rendering goes there, and Prepare looks for it before the start.
    TRun Play(const TBytes& bytes, double ms, int block, bool repeat = false,
              double renderedFromMs = -1, const std::string& cache = {}) {
        const TMidiSong song = ReadMidiSong(bytes);
        TMusicMixer mixer(Rate, 2, MusicSoundFonts(), renderedFromMs >= 0, cache);
        TRun run;
        long frame = 0;
        std::vector<std::uint64_t> asked;
        if (!cache.empty()) mixer.Prepare(&song);
        mixer.Start(&song, {[&] { run.Ends.push_back(frame); },
                            [&](std::uint64_t pass) {
                                run.NearEnds.push_back(frame);
                                asked.push_back(pass);
                            }});
        std::vector<std::int16_t> buffer;
        while (frame < long(ms / MsPerFrame)) {
            if (renderedFromMs >= 0 && frame >= long(renderedFromMs / MsPerFrame)) {
                mixer.WaitForRendering();
                renderedFromMs = -1;
            }
            buffer.assign(std::size_t(block) * 2, 0);
            mixer.Render(buffer.data(), block);
            if (frame == 0) {
                run.SynthAtStart = mixer.SynthLoaded();
                run.FileAtStart = mixer.RenderingInFile();
            }
            for (int f = 0; f < block; ++f)
                run.Left.push_back(buffer[std::size_t(f) * 2]);
            frame += block;
            // Answered between two calls, as the user-interface thread would.
            if (repeat)
                for (auto pass : asked)
                    mixer.RepeatAtEnd(pass);
            asked.clear();
        }
        run.FileAtEnd = mixer.RenderingInFile();
        run.RenderingAtEnd = mixer.PlaysRendering();
        return run;
    }

    // The first sample of sound at or after `from` ms (the synthesiser gives exact zeros while
    // no voice sounds), in ms; -1 when silence holds to the end.
    static double OnsetMs(const std::vector<std::int16_t>& s, double from) {
        for (auto f = std::size_t(from / MsPerFrame); f < s.size(); ++f)
            if (s[f] != 0) return double(f) * MsPerFrame;
        return -1;
    }

    // Where the 300 ms from `fromMs` sound again, searched within `withinMs` of `nearMs` later
    // (the tails of the first pass ring on under the repeat): the lag of the best match, in ms.
    static double RepeatLagMs(const std::vector<std::int16_t>& s, double fromMs, double nearMs,
                              double withinMs) {
        const long from = long(fromMs / MsPerFrame), length = long(300 / MsPerFrame);
        const auto at = [&](long f) { return double(s[std::size_t(f)]); };
        double best = -2;
        long bestLag = 0;
        for (long lag = long((nearMs - withinMs) / MsPerFrame);
             lag <= long((nearMs + withinMs) / MsPerFrame); ++lag) {
            double tr = 0, tt = 0, rr = 0;
            for (long i = 0; i < length; ++i)
                tr += at(from + i) * at(from + lag + i), tt += at(from + i) * at(from + i),
                    rr += at(from + lag + i) * at(from + lag + i);
            const double c = tt > 0 && rr > 0 ? tr / std::sqrt(tt * rr) : 0;
            if (c > best) best = c, bestLag = lag;
        }
        return double(bestLag) * MsPerFrame;
    }

    // How alike two plays' loudness goes: the RMS of 10 ms windows, correlated.
    static double EnvelopeCorrelation(const std::vector<std::int16_t>& a,
                                      const std::vector<std::int16_t>& b) {
        const std::size_t window = Rate / 100, n = std::min(a.size(), b.size()) / window;
        std::vector<double> ea(n), eb(n);
        for (std::size_t w = 0; w < n; ++w) {
            for (std::size_t i = w * window; i < (w + 1) * window; ++i)
                ea[w] += double(a[i]) * a[i], eb[w] += double(b[i]) * b[i];
            ea[w] = std::sqrt(ea[w] / window), eb[w] = std::sqrt(eb[w] / window);
        }
        double ma = 0, mb = 0;
        for (std::size_t w = 0; w < n; ++w)
            ma += ea[w] / n, mb += eb[w] / n;
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t w = 0; w < n; ++w)
            ab += (ea[w] - ma) * (eb[w] - mb), aa += (ea[w] - ma) * (ea[w] - ma),
                bb += (eb[w] - mb) * (eb[w] - mb);
        return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    }
};

} // namespace

TEST_F(MusicMixerTest, NotesFollowTheDefaultTempoAndRunningStatus) {
    const TRun run = Play(RunningStatusSong(), 2500, 64);
    EXPECT_NEAR(OnsetMs(run.Left, 0), 250, SlackMs);
    ASSERT_EQ(run.Ends.size(), 1u);
    EXPECT_NEAR(double(run.Ends[0]) * MsPerFrame, 1500, SlackMs + 64 * MsPerFrame);
}

TEST_F(MusicMixerTest, TempoOnTheFirstTrackTimesTheOthers) {
    const TRun run = Play(TempoSong(), 2500, 64);
    EXPECT_NEAR(OnsetMs(run.Left, 0), 1000, SlackMs);
    ASSERT_EQ(run.Ends.size(), 1u);
    EXPECT_NEAR(double(run.Ends[0]) * MsPerFrame, 1500, SlackMs + 64 * MsPerFrame);
}

// Told yes a second before the end, the player goes on into the song's start on the beat, a
// large device buffer or not, and reports no end.
TEST_F(MusicMixerTest, ARepeatStartsAtTheSongsEnd) {
    for (int block : {64, 3000}) {
        const TRun run = Play(RunningStatusSong(), 3500, block, true);
        ASSERT_EQ(run.NearEnds.size(), 1u) << block;
        EXPECT_GE(double(run.NearEnds[0]) * MsPerFrame, 500 - SlackMs - block * MsPerFrame);
        EXPECT_TRUE(run.Ends.empty()) << block;
        const double first = OnsetMs(run.Left, 0);
        EXPECT_NEAR(RepeatLagMs(run.Left, first - 5, 1500, 100), 1500, SlackMs) << block;
    }
}

// Asked, but not told yes: the song ends, is reported once, and nothing more sounds of it.
TEST_F(MusicMixerTest, WithoutAYesTheSongEnds) {
    const TRun run = Play(RunningStatusSong(), 3500, 512, false);
    EXPECT_EQ(run.NearEnds.size(), 1u);
    ASSERT_EQ(run.Ends.size(), 1u);
    EXPECT_LT(OnsetMs(run.Left, 1600), 0);
}

TEST_F(MusicMixerTest, TheSoundDoesNotDependOnTheBlockSize) {
    const TRun small = Play(TempoSong(), 2000, 64), large = Play(TempoSong(), 2000, 3000);
    ASSERT_GE(large.Left.size(), small.Left.size());
    EXPECT_TRUE(std::equal(small.Left.begin(), small.Left.end(), large.Left.begin()));
}

// A stop fades out within its 8 ms and then gives silence, not the tails of the notes.
TEST_F(MusicMixerTest, HoldFadesOutAndFallsSilent) {
    const TMidiSong song = ReadMidiSong(TempoSong());
    TMusicMixer mixer(Rate, 2, MusicSoundFonts());
    mixer.Start(&song, {});
    std::vector<std::int16_t> buffer(2 * 1024);
    for (int i = 0; i < 1200 / 1024.0 * Rate / 1000; ++i) // into the note
        mixer.Render(buffer.data(), 1024);
    std::fill(buffer.begin(), buffer.end(), 0);
    mixer.Render(buffer.data(), 1024);
    ASSERT_GT(*std::max_element(buffer.begin(), buffer.end()), 1000) << "the note is not heard";
    mixer.Hold();
    std::fill(buffer.begin(), buffer.end(), 0);
    mixer.Render(buffer.data(), 1024);
    const auto fadeEnd = std::size_t(TMusicMixer::FadeMs * Rate / 1000) * 2;
    EXPECT_TRUE(std::all_of(buffer.begin() + long(fadeEnd), buffer.end(),
                            [](std::int16_t v) { return v == 0; }));
    // The fade falls steadily: its last millisecond is far quieter than its first.
    const auto peak = [&](std::size_t from, std::size_t to) {
        int p = 0;
        for (std::size_t i = from; i < to; ++i)
            p = std::max(p, std::abs(int(buffer[i])));
        return p;
    };
    const std::size_t ms = std::size_t(Rate / 1000) * 2;
    EXPECT_LT(peak(fadeEnd - ms, fadeEnd), peak(0, ms) / 4);
}

// Held and resumed, the song goes on from where it was held: its end comes as much later as
// it was held, not a whole song later.
TEST_F(MusicMixerTest, ResumePlaysOnFromTheHeldPosition) {
    const TMidiSong song = ReadMidiSong(TempoSong());
    TMusicMixer mixer(Rate, 2, MusicSoundFonts());
    long frame = 0, end = -1;
    mixer.Start(&song, {[&] { end = frame; }, {}});
    std::vector<std::int16_t> buffer(2 * 256);
    const auto render = [&](double ms) {
        for (const long until = frame + long(ms / MsPerFrame); frame < until; frame += 256)
            mixer.Render(buffer.data(), 256);
    };
    render(1200);
    mixer.Hold();
    render(700); // held
    EXPECT_TRUE(mixer.Active(&song));
    mixer.Resume();
    render(1000);
    ASSERT_GE(end, 0) << "the end never came";
    EXPECT_NEAR(double(end) * MsPerFrame, 1500 + 700, 2 * SlackMs + 256 * MsPerFrame);
}

// Prerendered, the melody sounds as the live play does: the same samples, whether the rendering
// is there from the first note or the play goes over to it on the way; the same end and the
// same repeat, the last notes ringing into it.
TEST_F(MusicMixerTest, TheRenderingSoundsAsTheLivePlay) {
    struct TCase {
        bool Repeat;
        double RenderedFromMs;
        int Block;
    };
    for (const TCase c : {TCase{true, 0, 512}, TCase{true, 700, 300}, TCase{false, 0, 64},
                          TCase{false, 1200, 3000}, TCase{true, 2000, 1024}}) {
        for (const TBytes& bytes : {RunningStatusSong(), TempoSong()}) {
            const TRun live = Play(bytes, 4000, c.Block, c.Repeat);
            const TRun rendered = Play(bytes, 4000, c.Block, c.Repeat, c.RenderedFromMs);
            const std::string what = "repeat " + std::to_string(c.Repeat) + " from " +
                                     std::to_string(c.RenderedFromMs) + " block " +
                                     std::to_string(c.Block);
            ASSERT_EQ(live.Left.size(), rendered.Left.size()) << what;
            ASSERT_EQ(live.NearEnds.size(), rendered.NearEnds.size()) << what;
            ASSERT_EQ(live.Ends.size(), rendered.Ends.size()) << what;
            // The live play finds its end at the block after; the rendering on the frame.
            for (std::size_t i = 0; i < live.Ends.size(); ++i)
                EXPECT_NEAR(rendered.Ends[i], live.Ends[i], c.Block + 64) << what;
            // Up to the end of the first pass, the same samples but for rounding.
            int worst = 0;
            for (std::size_t f = 0; f < std::size_t(1450 / MsPerFrame); ++f)
                worst = std::max(worst, std::abs(live.Left[f] - rendered.Left[f]));
            EXPECT_LE(worst, 2) << what;
            // Over the repeats, the same envelope: the live player's repeats drift by a block
            // or so, and a note struck again cuts its own tail short there.
            EXPECT_GT(EnvelopeCorrelation(live.Left, rendered.Left), 0.98) << what;
        }
    }
}

// Held and resumed while the rendering plays: on from the held position, the end as much later.
TEST_F(MusicMixerTest, TheRenderingHoldsAndResumes) {
    const TMidiSong song = ReadMidiSong(TempoSong());
    TMusicMixer mixer(Rate, 2, MusicSoundFonts(), true);
    long frame = 0, end = -1;
    mixer.Start(&song, {[&] { end = frame; }, {}});
    mixer.WaitForRendering();
    std::vector<std::int16_t> buffer(2 * 256);
    const auto render = [&](double ms) {
        for (const long until = frame + long(ms / MsPerFrame); frame < until; frame += 256) {
            std::fill(buffer.begin(), buffer.end(), 0);
            mixer.Render(buffer.data(), 256);
        }
    };
    render(1200);
    EXPECT_TRUE(mixer.PlaysRendering());
    mixer.Hold();
    render(700);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::int16_t v) { return v == 0; }));
    mixer.Resume();
    render(1000);
    ASSERT_GE(end, 0) << "the end never came";
    EXPECT_NEAR(double(end) * MsPerFrame, 1500 + 700, 2 * SlackMs + 256 * MsPerFrame);
    // Rewound and started again: from the first note, the rendering still.
    mixer.Rewind();
    render(100);
    end = -1;
    mixer.Start(&song, {[&] { end = frame; }, {}});
    const long started = frame;
    render(2000);
    EXPECT_TRUE(mixer.PlaysRendering());
    EXPECT_NEAR(double(end - started) * MsPerFrame, 1500, SlackMs + 256 * MsPerFrame);
}

namespace {

// A folder of its own under the temporary folder, gone with the test.
class TTempFolder {
  public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvary-loop-XXXXXX");
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        Path = pattern;
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(Path))
            found.push_back(entry.path());
        return found;
    }
    std::string Path;
};

std::vector<char> ReadAllOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAllOf(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Never waited for: the rendering comes when it comes.
constexpr double NoWait = 1e9;

} // namespace

// The rendering goes into the cache folder and out of the memory; a later start finds it and
// plays it from the first note, with no synthesiser loaded, sounding as the live play does.
TEST_F(MusicMixerTest, ALaterStartPlaysTheCachedRendering) {
    for (const bool repeat : {true, false}) {
        const TTempFolder cache;
        const TRun live = Play(TempoSong(), 4000, 512, repeat);
        const TRun first = Play(TempoSong(), 4000, 512, repeat, 700, cache.Path);
        EXPECT_TRUE(!first.FileAtStart && first.SynthAtStart) << "nothing was cached yet";
        EXPECT_TRUE(first.FileAtEnd) << "the rendering is read from its file";
        ASSERT_EQ(cache.Files().size(), 1u) << "one file, no temporary left behind";
        const TRun later = Play(TempoSong(), 4000, 512, repeat, NoWait, cache.Path);
        EXPECT_TRUE(later.FileAtStart);
        EXPECT_FALSE(later.SynthAtStart);
        ASSERT_EQ(live.Left.size(), later.Left.size());
        EXPECT_EQ(live.Ends.size(), later.Ends.size());
        int worst = 0;
        for (std::size_t f = 0; f < std::size_t(1450 / MsPerFrame); ++f)
            worst = std::max(worst, std::abs(live.Left[f] - later.Left[f]));
        EXPECT_LE(worst, 2) << repeat;
        EXPECT_GT(EnvelopeCorrelation(live.Left, later.Left), 0.98) << repeat;
    }
}

// A cache file that is cut short, changed, of another song or no such file at all is not
// played: the song plays live, is rendered again, and the new file is the one used after.
TEST_F(MusicMixerTest, ABadCacheFileIsIgnoredAndRebuilt) {
    const TRun live = Play(TempoSong(), 3000, 512, true);
    const auto otherSongs = [this] {
        TTempFolder other;
        Play(RunningStatusSong(), 2000, 512, true, 0, other.Path);
        return ReadAllOf(other.Files().at(0));
    };
    struct TCase {
        const char* What;
        std::function<std::vector<char>(std::vector<char>)> Damage;
    };
    const TCase cases[] = {
        {"cut short", [](std::vector<char> b) { return b.resize(b.size() - 4), b; }},
        {"one sample changed", [](std::vector<char> b) { return b[b.size() / 2] ^= 0x10, b; }},
        {"a byte of the header changed", [](std::vector<char> b) { return b[20] ^= 1, b; }},
        {"another song's", [&](std::vector<char>) { return otherSongs(); }},
        {"empty", [](std::vector<char>) { return std::vector<char>{}; }},
        {"text", [](std::vector<char>) { return std::vector<char>(100, 'x'); }},
    };
    for (const TCase& c : cases) {
        const TTempFolder cache;
        Play(TempoSong(), 2000, 512, true, 0, cache.Path);
        ASSERT_EQ(cache.Files().size(), 1u);
        const auto file = cache.Files()[0];
        WriteAllOf(file, c.Damage(ReadAllOf(file)));
        const TRun damaged = Play(TempoSong(), 3000, 512, true, 700, cache.Path);
        EXPECT_FALSE(damaged.FileAtStart) << c.What;
        EXPECT_TRUE(damaged.SynthAtStart) << c.What << ": it plays live";
        EXPECT_TRUE(damaged.FileAtEnd) << c.What << ": rendered again into the cache";
        ASSERT_EQ(live.Left.size(), damaged.Left.size());
        EXPECT_GT(EnvelopeCorrelation(live.Left, damaged.Left), 0.98) << c.What;
        const TRun after = Play(TempoSong(), 1000, 512, true, NoWait, cache.Path);
        EXPECT_TRUE(after.FileAtStart) << c.What << ": the new file is used";
        EXPECT_EQ(cache.Files().size(), 1u) << c.What;
    }
}

// A new rendering replaces the files of older ones (another song, another soundfont) and
// leaves other files alone.
TEST_F(MusicMixerTest, ANewRenderingReplacesOlderOnes) {
    const TTempFolder cache;
    Play(RunningStatusSong(), 2000, 512, true, 0, cache.Path);
    ASSERT_EQ(cache.Files().size(), 1u);
    const auto older = cache.Files()[0];
    const auto other = std::filesystem::path(cache.Path) / "melody-notes.txt";
    WriteAllOf(other, {'x'});
    Play(TempoSong(), 2000, 512, true, 0, cache.Path);
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(cache.Files().size(), 2u);
    const TRun later = Play(TempoSong(), 1000, 512, true, NoWait, cache.Path);
    EXPECT_TRUE(later.FileAtStart);
}

// A cache folder that cannot be made: the rendering stays in memory and plays all the same.
TEST_F(MusicMixerTest, AnUnwritableCacheKeepsTheRenderingInMemory) {
    const TTempFolder parent;
    WriteAllOf(std::filesystem::path(parent.Path) / "file", {'x'});
    const std::string cache = (std::filesystem::path(parent.Path) / "file" / "zelvary").string();
    const TRun live = Play(TempoSong(), 4000, 512, true);
    const TRun run = Play(TempoSong(), 4000, 512, true, 700, cache);
    EXPECT_TRUE(run.RenderingAtEnd);
    EXPECT_FALSE(run.FileAtEnd);
    ASSERT_EQ(live.Left.size(), run.Left.size());
    int worst = 0;
    for (std::size_t f = 0; f < std::size_t(1450 / MsPerFrame); ++f)
        worst = std::max(worst, std::abs(live.Left[f] - run.Left[f]));
    EXPECT_LE(worst, 2);
    EXPECT_GT(EnvelopeCorrelation(live.Left, run.Left), 0.98);
}
