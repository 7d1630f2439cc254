// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MusicMixer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zel::snd {

namespace {

// After this long with no voice left, the reverb has died away too and rendering stops.
constexpr int RingOutMs = 1500;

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

TMusicMixer::TMusicMixer(int sampleRate, int channels, const std::vector<std::string>& soundFonts)
    : mRate(sampleRate), mChannels(channels) {
    mSettings = new_fluid_settings();
    fluid_settings_setnum(mSettings, "synth.sample-rate", sampleRate);
    // Locking tens of megabytes of samples in memory buys nothing for one background melody.
    fluid_settings_setint(mSettings, "synth.lock-memory", 0);
    // Our own lock guards every call.
    fluid_settings_setint(mSettings, "synth.threadsafe-api", 0);
    // The last bar rings on into the repeat: the player leaves the synthesiser as it is at the
    // song's end.
    fluid_settings_setint(mSettings, "player.reset-synth", 0);
    fluid_settings_setint(mSettings, "synth.chorus.active", 0);
    fluid_settings_setint(mSettings, "synth.polyphony", 96);
    fluid_settings_setnum(mSettings, "synth.gain", 1.0);
    mSynth = new_fluid_synth(mSettings);
    if (!mSynth) {
        delete_fluid_settings(mSettings);
        throw std::runtime_error("синтезатор FluidSynth не запускается");
    }
    if (soundFonts.empty()) {
        delete_fluid_synth(mSynth);
        delete_fluid_settings(mSettings);
        throw std::runtime_error("не найден ни один звуковой шрифт General MIDI (SoundFont)");
    }
    for (const auto& path : soundFonts)
        if (fluid_synth_sfload(mSynth, path.c_str(), 1) == FLUID_FAILED) {
            delete_fluid_synth(mSynth);
            delete_fluid_settings(mSettings);
            throw std::runtime_error("звуковой шрифт «" + path + "» не загружается");
        }
}

TMusicMixer::~TMusicMixer() {
    DeletePlayer();
    delete_fluid_synth(mSynth);
    delete_fluid_settings(mSettings);
}

void TMusicMixer::NewPlayer() {
    DeletePlayer();
    mTotalTicks = 0;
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
        fluid_synth_system_reset(mSynth);
        break;
    }
    NewPlayer();
    if (mPlayer) fluid_player_play(mPlayer);
    mRender = ERender::Playing;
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
        if (!mPlayer && mSong) NewPlayer();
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
        fluid_synth_system_reset(mSynth);
        DeletePlayer();
        return;
    case ERender::Ringing:
        return;
    }
}

void TMusicMixer::Drop(const TMidiSong* song) {
    std::lock_guard lock(mMutex);
    if (mSong != song) return;
    NewPass();
    mSong = nullptr;
    mHooks = {};
    mTaken = false;
    mRender = ERender::Silent;
    DeletePlayer();
    fluid_synth_system_reset(mSynth);
}

bool TMusicMixer::Active(const TMidiSong* song) const {
    std::lock_guard lock(mMutex);
    return mSong == song && mTaken;
}

void TMusicMixer::RepeatAtEnd(std::uint64_t pass) {
    std::lock_guard lock(mMutex);
    if (pass != mPass || mRender != ERender::Playing || !mPlayer) return;
    fluid_player_set_loop(mPlayer, -1);
    mRepeats = true;
}

int TMusicMixer::TotalTicks() {
    if (mTotalTicks <= 0 && mPlayer) mTotalTicks = fluid_player_get_total_ticks(mPlayer);
    return mTotalTicks; // 0 until the player has read the file
}

// The player counts on past the last end-of-track for a while before it calls itself done,
// so its position says when the song is over.
bool TMusicMixer::SongOver() {
    if (!mPlayer || fluid_player_get_status(mPlayer) != FLUID_PLAYER_PLAYING) return true;
    return TotalTicks() > 0 && fluid_player_get_current_tick(mPlayer) >= TotalTicks();
}

// Asks once for a repeat when the end is near, by the player's position and tempo.
void TMusicMixer::AskNearEnd() {
    if (mAsked || mRepeats || !mHooks.OnNearEnd || !mPlayer || TotalTicks() <= 0) return;
    const double quarterMs = fluid_player_get_midi_tempo(mPlayer) / 1000.0;
    const int ticksLeft = TotalTicks() - fluid_player_get_current_tick(mPlayer);
    if (double(ticksLeft) * quarterMs / mSong->Division > NearEndMs) return;
    mAsked = true;
    mHooks.OnNearEnd(mPass);
}

void TMusicMixer::Synthesize(int frames) {
    const std::size_t at = mBuffer.size();
    mBuffer.resize(at + std::size_t(frames) * 2);
    fluid_synth_write_float(mSynth, frames, mBuffer.data() + at, 0, 2, mBuffer.data() + at, 1, 2);
}

void TMusicMixer::Render(std::int16_t* out, int frames) {
    std::lock_guard lock(mMutex);
    if (mRender == ERender::Silent || !mSong) return;
    mBuffer.clear();
    std::vector<float> gains; // per frame while fading, else empty
    int done = 0;
    while (done < frames) {
        const int left = frames - done;
        if (mRender == ERender::Playing) {
            if (SongOver()) {
                // The end, with no repeat asked for: the tails ring on, the player hears of it
                // at once.
                mRender = ERender::Ringing;
                mTaken = false;
                mQuietFrames = 0;
                if (mHooks.OnEnd) mHooks.OnEnd();
                continue;
            }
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
            fluid_synth_system_reset(mSynth);
            switch (mAfterFade) {
            case EAfterFade::Hold: // the player keeps its position
                if (mPlayer) fluid_player_stop(mPlayer);
                mRender = ERender::Silent;
                break;
            case EAfterFade::Resume: // from the same position, its instruments chased
                if (mPlayer) fluid_player_stop(mPlayer), fluid_player_play(mPlayer);
                mRender = ERender::Playing;
                break;
            case EAfterFade::Rewind:
                DeletePlayer();
                mRender = ERender::Silent;
                break;
            case EAfterFade::Restart:
                NewPlayer();
                if (mPlayer) fluid_player_play(mPlayer);
                mRender = ERender::Playing;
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
            mQuietFrames =
                fluid_synth_get_active_voice_count(mSynth) == 0 ? mQuietFrames + left : 0;
            if (mQuietFrames > mRate * RingOutMs / 1000) mRender = ERender::Silent;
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
