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
    for (auto& c : mChannelState)
        c.Controls.fill(-1);
    mSettings = new_fluid_settings();
    fluid_settings_setnum(mSettings, "synth.sample-rate", sampleRate);
    // Locking tens of megabytes of samples in memory buys nothing for one background melody.
    fluid_settings_setint(mSettings, "synth.lock-memory", 0);
    // Our own lock guards every call.
    fluid_settings_setint(mSettings, "synth.threadsafe-api", 0);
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
    delete_fluid_synth(mSynth);
    delete_fluid_settings(mSettings);
}

void TMusicMixer::Start(const TMidiSong* song, std::function<void()> onEnd) {
    std::lock_guard lock(mMutex);
    const bool sameSong = song == mSong;
    mSong = song;
    mOnEnd = std::move(onEnd);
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
        ForgetControllers();
        break;
    }
    mNext = 0;
    mFrame = 0;
    mRender = ERender::Playing;
}

void TMusicMixer::Hold() {
    std::lock_guard lock(mMutex);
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
    mTaken = true;
    if (mRender == ERender::Fading) {
        if (mAfterFade == EAfterFade::Hold) mAfterFade = EAfterFade::Resume;
    } else if (mRender != ERender::Playing) {
        mRender = ERender::Playing;
    }
}

void TMusicMixer::Rewind() {
    std::lock_guard lock(mMutex);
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
        ForgetControllers();
        break;
    case ERender::Ringing:
        break;
    }
    mNext = 0;
    mFrame = 0;
}

void TMusicMixer::Drop(const TMidiSong* song) {
    std::lock_guard lock(mMutex);
    if (mSong != song) return;
    mSong = nullptr;
    mOnEnd = nullptr;
    mTaken = false;
    mRender = ERender::Silent;
    ResetSynth();
}

bool TMusicMixer::Active(const TMidiSong* song) const {
    std::lock_guard lock(mMutex);
    return mSong == song && mTaken;
}

void TMusicMixer::SendMessage(const TMidiMessage& m) {
    const int channel = m.Status & 0x0f;
    auto& state = mChannelState[std::size_t(channel)];
    switch (m.Status & 0xf0) {
    case 0x80:
        fluid_synth_noteoff(mSynth, channel, m.Data1);
        break;
    case 0x90:
        if (m.Data2)
            fluid_synth_noteon(mSynth, channel, m.Data1, m.Data2);
        else
            fluid_synth_noteoff(mSynth, channel, m.Data1);
        break;
    case 0xa0:
        fluid_synth_key_pressure(mSynth, channel, m.Data1, m.Data2);
        break;
    case 0xb0:
        fluid_synth_cc(mSynth, channel, m.Data1, m.Data2);
        if (m.Data1 < state.Controls.size()) state.Controls[m.Data1] = m.Data2;
        break;
    case 0xc0:
        fluid_synth_program_change(mSynth, channel, m.Data1);
        state.Program = m.Data1;
        break;
    case 0xd0:
        fluid_synth_channel_pressure(mSynth, channel, m.Data1);
        break;
    case 0xe0:
        state.PitchBend = m.Data1 | (m.Data2 << 7);
        fluid_synth_pitch_bend(mSynth, channel, state.PitchBend);
        break;
    default:
        break;
    }
}

// Silences every voice and empties the reverb, so nothing of the old sound comes back.
void TMusicMixer::ResetSynth() {
    fluid_synth_system_reset(mSynth);
}

void TMusicMixer::ForgetControllers() {
    for (auto& c : mChannelState) {
        c.Program = -1;
        c.Controls.fill(-1);
        c.PitchBend = -1;
    }
}

void TMusicMixer::ChaseControllers() {
    for (int channel = 0; channel < int(mChannelState.size()); ++channel) {
        const auto& c = mChannelState[std::size_t(channel)];
        if (c.Program >= 0) fluid_synth_program_change(mSynth, channel, c.Program);
        for (int control = 0; control < int(c.Controls.size()); ++control)
            if (c.Controls[std::size_t(control)] >= 0)
                fluid_synth_cc(mSynth, channel, control, c.Controls[std::size_t(control)]);
        if (c.PitchBend >= 0) fluid_synth_pitch_bend(mSynth, channel, c.PitchBend);
    }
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
            const auto& messages = mSong->Messages;
            while (mNext < messages.size() && messages[mNext].Frame <= mFrame)
                SendMessage(messages[mNext++]);
            if (mFrame >= mSong->EndFrame) {
                // The end of the song: the tails ring on, the player hears of it at once.
                mRender = ERender::Ringing;
                mTaken = false;
                mQuietFrames = 0;
                if (mOnEnd) mOnEnd();
                continue;
            }
            std::uint64_t until = mSong->EndFrame;
            if (mNext < messages.size()) until = std::min(until, messages[mNext].Frame);
            const int n = int(std::min<std::uint64_t>(std::uint64_t(left), until - mFrame));
            Synthesize(n);
            mFrame += std::uint64_t(n);
            done += n;
            if (!gains.empty()) gains.resize(gains.size() + std::size_t(n), 1.0f);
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
            ResetSynth();
            switch (mAfterFade) {
            case EAfterFade::Hold:
                ChaseControllers();
                mRender = ERender::Silent;
                break;
            case EAfterFade::Resume:
                ChaseControllers();
                mRender = ERender::Playing;
                break;
            case EAfterFade::Rewind:
                ForgetControllers();
                mNext = 0;
                mFrame = 0;
                mRender = ERender::Silent;
                break;
            case EAfterFade::Restart:
                ForgetControllers();
                mNext = 0;
                mFrame = 0;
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
