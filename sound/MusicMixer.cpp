// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MusicMixer.h"

#include <QCoreApplication>
#include <fluidsynth.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zel::snd {

namespace {

// After this long with no voice left, the reverb has died away too and rendering stops.
constexpr int RingOutMs = 1500;

// The synthesiser works in blocks of this many frames; its player acts at a block's start.
constexpr int BlockFrames = 64;

// No rendering of a song longer than this: it plays live.
constexpr int MaxRenderSeconds = 600;

std::int16_t ToSample(float v) {
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Alike for the live play and the rendering, so that both give the same samples.
fluid_settings_t* NewSettings(int sampleRate) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // Locking tens of megabytes of samples in memory buys nothing for one background melody.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Our own lock guards every call.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    // The last bar rings on into the repeat: the player leaves the synthesiser as it is at the
    // song's end.
    fluid_settings_setint(settings, "player.reset-synth", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 96);
    fluid_settings_setnum(settings, "synth.gain", 1.0);
    return settings;
}

// A synthesiser with every soundfont loaded, or null (nothing left behind) when one fails.
fluid_synth_t* NewSynthWithFonts(fluid_settings_t* settings,
                                 const std::vector<std::string>& fonts) {
    fluid_synth_t* synth = new_fluid_synth(settings);
    bool ok = synth != nullptr;
    for (const auto& path : fonts)
        ok = ok && fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED;
    if (!ok && synth) delete_fluid_synth(synth);
    return ok ? synth : nullptr;
}

} // namespace

const std::vector<std::string>& SoundFontCandidates() {
    static const std::vector<std::string> paths = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    };
    return paths;
}

std::vector<std::string> MusicSoundFonts() {
    std::vector<std::string> fonts;
    if (const char* named = std::getenv("SDL_SOUNDFONTS"); named && *named) {
        std::stringstream list(named);
        for (std::string path; std::getline(list, path, ';');)
            if (!path.empty()) fonts.push_back(path);
        if (!fonts.empty()) return fonts;
    }
    std::error_code ec;
    for (const auto& path : SoundFontCandidates())
        if (std::filesystem::is_regular_file(path, ec)) return {path};
    return {};
}

TMusicMixer::TMusicMixer(int sampleRate, int channels, const std::vector<std::string>& soundFonts,
                         bool prerender, std::string cacheFolder)
    : mRate(sampleRate), mChannels(channels), mSoundFonts(soundFonts), mPrerender(prerender),
      mCacheFolder(prerender ? std::move(cacheFolder) : std::string()) {
    if (soundFonts.empty())
        throw std::runtime_error(
            QCoreApplication::translate("zel::snd",
                                        "не найден ни один звуковой шрифт General MIDI (SoundFont)")
                .toStdString());
    // Only looked at here: the megabytes of samples are loaded when a live play needs them.
    for (const auto& path : soundFonts)
        if (!fluid_is_soundfont(path.c_str()))
            throw std::runtime_error(
                QCoreApplication::translate("zel::snd", "звуковой шрифт «%1» не загружается")
                    .arg(QString::fromStdString(path))
                    .toStdString());
    mSettings = NewSettings(sampleRate);
}

TMusicMixer::~TMusicMixer() {
    if (mPreparer.joinable()) mPreparer.join();
    if (mPreparedSynth) delete_fluid_synth(mPreparedSynth);
    if (mPreparedSettings) delete_fluid_settings(mPreparedSettings);
    StopRendering();
    DeletePlayer();
    if (mSynth) delete_fluid_synth(mSynth);
    delete_fluid_settings(mSettings);
}

void TMusicMixer::TRendering::Read(bool tail, long from, int frames, std::int16_t* out) const {
    if (File) return File->Read(tail, from, frames, out);
    const std::vector<std::int16_t>& samples = tail ? Tail : Pass;
    const long n = std::clamp(long(samples.size() / 2) - from, 0L, long(frames));
    if (n > 0) std::copy_n(samples.begin() + from * 2, n * 2, out);
    std::fill(out + n * 2, out + long(frames) * 2, std::int16_t(0));
}

// The cache is looked at, or the soundfonts loaded, off the user-interface thread, while the
// player still reads the names: by the match's start either is there.
void TMusicMixer::Prepare(const TMidiSong* song) {
    std::lock_guard lock(mMutex);
    if (!mPrerender || !song || mPreparer.joinable() || mSynth || mRendered ||
        mRender != ERender::Silent)
        return;
    mPreparedSong = song;
    mPreparer = std::thread([this, bytes = song->Bytes] {
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
        if (auto file = TLoopFile::Open(mCacheFolder, LoopKey(bytes, mSoundFonts, mRate), mRate)) {
            mPreparedRendering = std::make_unique<TRendering>();
            mPreparedRendering->File = std::move(file);
            return;
        }
        fluid_settings_t* settings = NewSettings(mRate);
        fluid_synth_t* synth = NewSynthWithFonts(settings, mSoundFonts);
        if (!synth) {
            delete_fluid_settings(settings);
            return;
        }
        mPreparedSynth = synth;
        mPreparedSettings = settings;
    });
}

void TMusicMixer::TakePrepared(const TMidiSong* song) {
    if (!mPreparer.joinable()) return;
    mPreparer.join();
    if (mPreparedRendering && song == mPreparedSong && mRenderSong != song) {
        StopRendering();
        mRendered = std::move(mPreparedRendering);
        mRenderSong = song;
    }
    mPreparedRendering.reset();
    mPreparedSong = nullptr;
    if (mPreparedSynth && !mSynth) {
        delete_fluid_settings(mSettings);
        mSettings = mPreparedSettings;
        mSynth = mPreparedSynth;
    } else if (mPreparedSynth) {
        delete_fluid_synth(mPreparedSynth);
        delete_fluid_settings(mPreparedSettings);
    }
    mPreparedSynth = nullptr;
    mPreparedSettings = nullptr;
}

// Once the play reads the rendering, the synthesiser and its soundfont (megabytes of samples)
// go; a song not rendered brings them back.
void TMusicMixer::ResetSynth() {
    if (mSynth) fluid_synth_system_reset(mSynth);
}

void TMusicMixer::ReleaseSynth() {
    DeletePlayer();
    if (!mSynth) return;
    delete_fluid_synth(mSynth);
    mSynth = nullptr;
    malloc_trim(0); // the soundfont's pages back to the system, not kept for the heap
}

bool TMusicMixer::EnsureSynth() {
    if (mSynth) return true;
    mSynth = NewSynthWithFonts(mSettings, mSoundFonts);
    return mSynth != nullptr;
}

void TMusicMixer::NewPlayer() {
    DeletePlayer();
    mTotalTicks = 0;
    mPos = 0;
    mPosExact = true;
    if (mFromRendering || !EnsureSynth()) return;
    mPlayer = new_fluid_player(mSynth);
    if (mPlayer &&
        fluid_player_add_mem(mPlayer, mSong->Bytes.data(), mSong->Bytes.size()) != FLUID_OK)
        DeletePlayer();
}

void TMusicMixer::DeletePlayer() {
    if (mPlayer) delete_fluid_player(mPlayer);
    mPlayer = nullptr;
}

// Every control call voids a repeat asked for and a question under way: the answer was for the
// play as it was.
void TMusicMixer::NewPass() {
    ++mPass;
    mAsked = false;
    if (mRepeats && mPlayer) fluid_player_set_loop(mPlayer, 0);
    mRepeats = false;
}

void TMusicMixer::Start(const TMidiSong* song, THooks hooks) {
    std::lock_guard lock(mMutex);
    NewPass();
    const bool sameSong = song == mSong;
    mSong = song;
    mHooks = std::move(hooks);
    mTaken = true;
    switch (mRender) {
    case ERender::Fading:
        mAfterFade = EAfterFade::Restart; // from the first note once the old sound has faded
        return;
    case ERender::Ringing:
        if (sameSong) break; // the tails ring on into the repeat
        [[fallthrough]];
    case ERender::Playing:
    case ERender::Silent:
        ResetSynth();
        mTailPos = -1;
        break;
    }
    AdoptRendering();
    TakePrepared(song);
    if (mFromRendering && mRenderSong != song) mFromRendering = false;
    if (!mFromRendering && mRendered && mRenderSong == song) {
        mFromRendering = true;
        ReleaseSynth(); // what rings on comes from the rendered tail
    }
    NewPlayer();
    if (mPlayer) fluid_player_play(mPlayer);
    mRender = ERender::Playing;
    StartRendering();
}

void TMusicMixer::Hold() {
    std::lock_guard lock(mMutex);
    NewPass();
    if (mRender == ERender::Playing) {
        mRender = ERender::Fading;
        mFadeLeft = mRate * FadeMs / 1000;
        mAfterFade = EAfterFade::Hold;
    } else if (mRender == ERender::Fading && mAfterFade != EAfterFade::Rewind) {
        mAfterFade = mAfterFade == EAfterFade::Restart ? EAfterFade::Rewind : EAfterFade::Hold;
    }
}

void TMusicMixer::Resume() {
    std::lock_guard lock(mMutex);
    NewPass();
    mTaken = true;
    if (mRender == ERender::Fading) {
        if (mAfterFade == EAfterFade::Hold) mAfterFade = EAfterFade::Resume;
    } else if (mRender != ERender::Playing) {
        if (!mFromRendering) {
            if (!mPlayer && mSong)
                NewPlayer();
            else
                mPosExact = false; // the player chases the held position
        }
        if (mPlayer) fluid_player_play(mPlayer);
        mRender = ERender::Playing;
    }
}

void TMusicMixer::Rewind() {
    std::lock_guard lock(mMutex);
    NewPass();
    mTaken = false;
    switch (mRender) {
    case ERender::Playing:
        mRender = ERender::Fading;
        mFadeLeft = mRate * FadeMs / 1000;
        mAfterFade = EAfterFade::Rewind;
        return;
    case ERender::Fading:
        mAfterFade = EAfterFade::Rewind;
        return;
    case ERender::Silent:
        ResetSynth();
        DeletePlayer();
        mPos = 0;
        return;
    case ERender::Ringing:
        return;
    }
}

void TMusicMixer::Drop(const TMidiSong* song) {
    std::lock_guard lock(mMutex);
    if (song == mPreparedSong) {
        // What was found for it must not go to another song later at the same address.
        if (mPreparer.joinable()) mPreparer.join();
        mPreparedRendering.reset();
        mPreparedSong = nullptr;
    }
    if (mSong != song) return;
    NewPass();
    mSong = nullptr;
    mHooks = {};
    mTaken = false;
    mRender = ERender::Silent;
    DeletePlayer();
    ResetSynth();
    StopRendering();
    if (mPreparer.joinable()) mPreparer.join();
    mPreparedRendering.reset();
    mRendered.reset();
    mRenderSong = nullptr;
    mFromRendering = false;
    mTailPos = -1;
}

bool TMusicMixer::Active(const TMidiSong* song) const {
    std::lock_guard lock(mMutex);
    return mSong == song && mTaken;
}

void TMusicMixer::RepeatAtEnd(std::uint64_t pass) {
    std::lock_guard lock(mMutex);
    if (pass != mPass || mRender != ERender::Playing || (!mPlayer && !mFromRendering)) return;
    if (mPlayer) fluid_player_set_loop(mPlayer, -1);
    mRepeats = true;
}

int TMusicMixer::TotalTicks() {
    if (mTotalTicks <= 0 && mPlayer) mTotalTicks = fluid_player_get_total_ticks(mPlayer);
    return mTotalTicks; // 0 until the player has read the file
}

// The player counts on past the last end-of-track for a while before it calls itself done,
// so its position says when the song is over.
bool TMusicMixer::SongOver() {
    if (mFromRendering) return !mRepeats && PassFramesLeft() <= 0;
    if (!mPlayer || fluid_player_get_status(mPlayer) != FLUID_PLAYER_PLAYING) return true;
    return TotalTicks() > 0 && fluid_player_get_current_tick(mPlayer) >= TotalTicks();
}

// Asks once for a repeat when the end is near, by the player's position and tempo.
void TMusicMixer::AskNearEnd() {
    if (mAsked || mRepeats || !mHooks.OnNearEnd) return;
    if (mFromRendering) {
        if (double(PassFramesLeft()) * 1000.0 / mRate > NearEndMs) return;
        mAsked = true;
        mHooks.OnNearEnd(mPass);
        return;
    }
    if (!mPlayer || TotalTicks() <= 0) return;
    const double quarterMs = fluid_player_get_midi_tempo(mPlayer) / 1000.0;
    const int ticksLeft = TotalTicks() - fluid_player_get_current_tick(mPlayer);
    if (double(ticksLeft) * quarterMs / mSong->Division > NearEndMs) return;
    mAsked = true;
    mHooks.OnNearEnd(mPass);
}

void TMusicMixer::Synthesize(int frames) {
    const std::size_t at = mBuffer.size();
    mBuffer.resize(at + std::size_t(frames) * 2);
    float* out = mBuffer.data() + at;
    const bool passRuns = mRender == ERender::Playing || mRender == ERender::Fading;
    if (!mFromRendering) {
        if (mSynth)
            fluid_synth_write_float(mSynth, frames, out, 0, 2, out, 1, 2);
        else
            std::fill(out, out + std::size_t(frames) * 2, 0.0f);
        if (passRuns) mPos += frames;
        if (mTailPos >= 0) mTailPos += frames; // the synthesiser's own voices ring
        return;
    }
    // Read back at the scale the output multiplies by again, so the samples come out as stored.
    constexpr float Unit = 1.0f / (32767.0f * Gain);
    const TRendering& r = *mRendered;
    const std::size_t samples = std::size_t(frames) * 2;
    if (mPassBlock.size() < samples) mPassBlock.resize(samples), mTailBlock.resize(samples);
    const long passFrames = r.PassFrames(), tailFrames = r.TailFrames();
    const int passN = passRuns ? int(std::clamp(passFrames - mPos, 0L, long(frames))) : 0;
    if (passN > 0) r.Read(false, mPos, passN, mPassBlock.data());
    mPos += passN;
    int tailN = 0;
    if (mTailPos >= 0) {
        tailN = int(std::clamp(tailFrames - mTailPos, 0L, long(frames)));
        if (tailN > 0) r.Read(true, mTailPos, tailN, mTailBlock.data());
        // The frame after the tail's last one ends it.
        mTailPos = tailN < frames ? -1 : mTailPos + tailN;
    }
    for (std::size_t i = 0; i < samples; ++i) {
        const std::size_t f = i / 2;
        const int v = (f < std::size_t(passN) ? mPassBlock[i] : 0) +
                      (f < std::size_t(tailN) ? mTailBlock[i] : 0);
        out[i] = float(v) * Unit;
    }
}

int TMusicMixer::PassFramesLeft() const {
    return mRendered ? int(mRendered->PassFrames() - mPos) : 0;
}

// The renderer's own synthesiser and player go through the song once from its first note, as
// the live play does, in the synthesiser's blocks: the pass ends with the block at whose start
// the player reaches the song's end (a repeat would start the song there), and the tail rings
// on from that block until it has died away.
void TMusicMixer::StartRendering() {
    if (!mPrerender || !mSong || mRenderSong == mSong) return;
    StopRendering();
    mRendered.reset();
    mRenderSong = mSong;
    mRenderStop = false;
    std::vector<std::uint8_t> bytes = mSong->Bytes;
    mRenderer = std::thread([this, bytes = std::move(bytes), fonts = mSoundFonts, rate = mRate,
                             division = mSong->Division, folder = mCacheFolder] {
        // Below the user-interface and audio threads: the live play goes on meanwhile.
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
        auto result = std::make_unique<TRendering>();
        const std::uint64_t key = folder.empty() ? 0 : LoopKey(bytes, fonts, rate);
        if (!folder.empty()) result->File = TLoopFile::Open(folder, key, rate);
        if (result->File) {
            mRenderResult = std::move(result);
            mRenderDone.store(true, std::memory_order_release);
            return;
        }
        fluid_settings_t* settings = NewSettings(rate);
        fluid_synth_t* synth = NewSynthWithFonts(settings, fonts);
        bool ok = synth != nullptr;
        fluid_player_t* player = ok ? new_fluid_player(synth) : nullptr;
        ok = player && fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
             fluid_player_play(player) == FLUID_OK;
        std::array<float, BlockFrames * 2> block{};
        int totalTicks = 0;
        bool inTail = false;
        long quiet = 0, frames = 0;
        while (ok && !mRenderStop.load(std::memory_order_relaxed)) {
            fluid_synth_write_float(synth, BlockFrames, block.data(), 0, 2, block.data(), 1, 2);
            frames += BlockFrames;
            if (!inTail) {
                if (totalTicks <= 0) totalTicks = fluid_player_get_total_ticks(player);
                inTail = fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
                         (totalTicks > 0 && fluid_player_get_current_tick(player) >= totalTicks);
            }
            if (result->Pass.empty() && totalTicks > 0 && !inTail) {
                // The song's length at its opening tempo, and a little more: no reallocation
                // of megabytes on the way.
                const double quarters = double(totalTicks) / std::max(1, division);
                const double seconds = quarters * fluid_player_get_midi_tempo(player) / 1e6;
                if (seconds > 0 && seconds < MaxRenderSeconds)
                    result->Pass.reserve(std::size_t(seconds * 1.02 * rate + BlockFrames) * 2);
            }
            auto& to = inTail ? result->Tail : result->Pass;
            for (float v : block)
                to.push_back(ToSample(v * Gain));
            if (inTail) {
                quiet = fluid_synth_get_active_voice_count(synth) == 0 ? quiet + BlockFrames : 0;
                if (quiet > long(rate) * RingOutMs / 1000) break;
            }
            if (frames > long(rate) * MaxRenderSeconds) ok = false;
        }
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        if (ok && !mRenderStop && !result->Pass.empty()) {
            // Into the cache, and out of the memory; kept in memory should that fail.
            result->File = TLoopFile::Write(folder, key, rate, result->Pass, result->Tail);
            if (result->File) {
                std::vector<std::int16_t>().swap(result->Pass);
                std::vector<std::int16_t>().swap(result->Tail);
            } else {
                if (result->Pass.capacity() > result->Pass.size() * 21 / 20)
                    result->Pass.shrink_to_fit();
                result->Tail.shrink_to_fit();
            }
            mRenderResult = std::move(result);
        }
        malloc_trim(0); // what the renderer's synthesiser took, back to the system
        mRenderDone.store(true, std::memory_order_release);
    });
}

void TMusicMixer::StopRendering() {
    mRenderStop = true;
    if (mRenderer.joinable()) mRenderer.join();
    mRenderResult.reset();
    mRenderDone = false;
}

void TMusicMixer::AdoptRendering() {
    if (!mRenderDone.load(std::memory_order_acquire) || !mRenderer.joinable()) return;
    mRenderer.join(); // done: it returns at once
    mRendered = std::move(mRenderResult);
    mRenderDone = false;
}

// A live play from the first note gives the very samples of the rendering: it goes on from
// the rendering where it is, the synthesiser's voices silenced.
void TMusicMixer::UseRenderingIfExact() {
    if (mFromRendering || !mRendered || mRenderSong != mSong || !mPosExact ||
        mRender != ERender::Playing)
        return;
    const long passFrames = mRendered->PassFrames();
    if (mPos >= passFrames) {
        if (!mRepeats) return; // it ends live
        // The live player went round: the last pass's notes ring into this one.
        mPos %= passFrames;
        mTailPos = mPos;
    }
    mFromRendering = true;
    ReleaseSynth();
}

void TMusicMixer::WaitForRendering() {
    for (;;) {
        {
            std::lock_guard lock(mMutex);
            if (!mRenderer.joinable() || mRenderDone) {
                AdoptRendering();
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool TMusicMixer::PlaysRendering() const {
    std::lock_guard lock(mMutex);
    return mFromRendering;
}

bool TMusicMixer::RenderingInFile() const {
    std::lock_guard lock(mMutex);
    return mFromRendering && mRendered && mRendered->File;
}

bool TMusicMixer::SynthLoaded() const {
    std::lock_guard lock(mMutex);
    return mSynth != nullptr;
}

void TMusicMixer::Render(std::int16_t* out, int frames) {
    std::lock_guard lock(mMutex);
    if (mRender == ERender::Silent || !mSong) return;
    mBuffer.clear();
    std::vector<float> gains; // per frame while fading, else empty
    int done = 0;
    AdoptRendering();
    while (done < frames) {
        int left = frames - done;
        if (mRender == ERender::Playing) {
            UseRenderingIfExact();
            if (mFromRendering && mRepeats && PassFramesLeft() <= 0) {
                // Round into the start, the last notes ringing on over it.
                mPos = 0;
                mTailPos = 0;
            }
            if (SongOver()) {
                // The end, with no repeat asked for: the tails ring on, the player hears of it
                // at once.
                mRender = ERender::Ringing;
                mTaken = false;
                mQuietFrames = 0;
                // Live, the synthesiser rings; counted from the rendering's pass end, should
                // the play come to read the rendering.
                mTailPos =
                    mFromRendering || !mRendered || !mPosExact ? 0 : std::max(0, -PassFramesLeft());
                if (mHooks.OnEnd) mHooks.OnEnd();
                continue;
            }
            if (mFromRendering) left = std::min(left, PassFramesLeft());
            Synthesize(left);
            done += left;
            if (!gains.empty()) gains.resize(gains.size() + std::size_t(left), 1.0f);
            AskNearEnd();
        } else if (mRender == ERender::Fading) {
            const int n = std::min(left, mFadeLeft);
            const int total = mRate * FadeMs / 1000;
            gains.resize(std::size_t(done), 1.0f);
            for (int i = 0; i < n; ++i)
                gains.push_back(float(mFadeLeft - i) / float(total + 1));
            Synthesize(n);
            mFadeLeft -= n;
            done += n;
            if (mFadeLeft > 0) continue;
            // Nothing of the old sound comes back: no voice, no reverb.
            ResetSynth();
            mTailPos = -1;
            switch (mAfterFade) {
            case EAfterFade::Hold: // the player keeps its position
                if (mPlayer) fluid_player_stop(mPlayer);
                mRender = ERender::Silent;
                break;
            case EAfterFade::Resume: // from the same position, its instruments chased
                if (mPlayer) fluid_player_stop(mPlayer), fluid_player_play(mPlayer);
                if (!mFromRendering) mPosExact = false;
                mRender = ERender::Playing;
                break;
            case EAfterFade::Rewind:
                DeletePlayer();
                mPos = 0;
                mRender = ERender::Silent;
                break;
            case EAfterFade::Restart:
                if (mFromRendering && mRenderSong != mSong) mFromRendering = false;
                NewPlayer();
                if (mPlayer) fluid_player_play(mPlayer);
                mRender = ERender::Playing;
                StartRendering();
                break;
            }
            if (mRender == ERender::Silent) {
                gains.resize(std::size_t(done), 0.0f);
                break;
            }
        } else if (mRender == ERender::Ringing) {
            Synthesize(left);
            done += left;
            if (!gains.empty()) gains.resize(gains.size() + std::size_t(left), 1.0f);
            if (mFromRendering) {
                if (mTailPos < 0) mRender = ERender::Silent; // the tail has rung out
            } else {
                mQuietFrames = !mSynth || fluid_synth_get_active_voice_count(mSynth) == 0
                                   ? mQuietFrames + left
                                   : 0;
                if (mQuietFrames > mRate * RingOutMs / 1000) mRender = ERender::Silent;
            }
        } else {
            break;
        }
    }
    const int rendered = int(mBuffer.size() / 2);
    for (int f = 0; f < rendered; ++f) {
        const float g = Gain * (std::size_t(f) < gains.size() ? gains[std::size_t(f)] : 1.0f);
        const float l = mBuffer[std::size_t(f) * 2] * g, r = mBuffer[std::size_t(f) * 2 + 1] * g;
        const auto s16 = [](float v) {
            return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        };
        std::int16_t* frame = out + std::size_t(f) * std::size_t(mChannels);
        if (mChannels == 1) {
            frame[0] = s16((l + r) / 2);
        } else {
            frame[0] = s16(l);
            frame[1] = s16(r);
        }
    }
}

} // namespace zel::snd
