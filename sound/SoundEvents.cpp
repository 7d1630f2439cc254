// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundEvents.h"

namespace zel::snd {

// Game events become calls on the five players, with the switches read through mState at each
// event. The melody repeats in two ways, both on MusicRepeats' condition: its player asks before
// the end, or MusicNotify rewinds and plays after it. Music() installs that question.
std::string SoundFilePath(ESound sound) {
    switch (sound) {
    case ESound::Click:
        return "sndTrack/bells1.wav";
    case ESound::Shot:
        return "sndTrack/gunshot.wav";
    case ESound::Oops:
        return "sndTrack/oops.wav";
    case ESound::Win:
        return "sndTrack/commbrk.wav";
    case ESound::Music:
        return "sndTrack/wind.mid";
    }
    return {};
}

std::unique_ptr<IAudioPlayer> OpenSound(IAudioSystem& system, ESound sound) {
    return system.Open(SoundFilePath(sound));
}

TSoundPlayers TOwnedSoundPlayers::View() const {
    return {mpClick.get(), mpShot.get(), mpOops.get(), mpWin.get(), mpMusic.get()};
}

TOwnedSoundPlayers OpenAllSounds(IAudioSystem& system) {
    TOwnedSoundPlayers p;
    p.mpClick = OpenSound(system, ESound::Click);
    p.mpShot = OpenSound(system, ESound::Shot);
    p.mpOops = OpenSound(system, ESound::Oops);
    p.mpMusic = OpenSound(system, ESound::Music);
    p.mpWin = OpenSound(system, ESound::Win);
    return p;
}

TSoundEvents::TSoundEvents(TSoundState state, TSoundPlayers players)
    : mState(std::move(state)), mPlayers(players) {}

TSoundEvents::~TSoundEvents() {
    // The query captures this, so it must be cleared before the object goes; a player since
    // replaced in mPlayers is not touched.
    if (mAsking && mAsking == mPlayers.mpMusic) mAsking->SetRepeatQuery({});
}

IAudioPlayer& TSoundEvents::Music() {
    // Players() lets the pointer change after construction, so the query is installed on first use
    // and again for a new player.
    if (mAsking != mPlayers.mpMusic) {
        mAsking = mPlayers.mpMusic;
        mAsking->SetRepeatQuery([this] { return MusicRepeats(); });
    }
    return *mPlayers.mpMusic;
}

bool TSoundEvents::MusicRepeats() const {
    return !mState.WinnerVisible() && !mAppMinimized && mState.MusicOn();
}

void TSoundEvents::RipTick() {
    if (mState.SoundOn()) mPlayers.mpClick->Play();
}

void TSoundEvents::InsectKilled(bool ownKill) {
    if (!mState.SoundOn()) return;
    // Stop holds the click where it is, so the next RipTick plays on from there.
    mPlayers.mpClick->Stop();
    (ownKill ? mPlayers.mpOops : mPlayers.mpShot)->Play();
}

void TSoundEvents::WinnerShown() {
    if (mState.MusicOn()) Music().Stop();
    if (mState.SoundOn()) mPlayers.mpWin->Play();
}

void TSoundEvents::MatchStarted() {
    if (!Music().IsPlaying() && mState.MusicOn()) {
        // After WinnerShown the melody is held midway; without the Rewind, Play would go on from
        // that point.
        Music().Rewind();
        Music().Play();
    }
}

void TSoundEvents::MusicSwitched() {
    if (mState.MusicOn()) {
        Music().Play();
    } else {
        Music().Rewind();
        Music().Stop();
    }
}

void TSoundEvents::AppMinimize() {
    // Set before Pause, whose end-of-play report could otherwise find MusicRepeats true and
    // restart the melody.
    mAppMinimized = true;
    if (mState.MusicOn()) Music().Pause();
}

void TSoundEvents::AppRestore() {
    mAppMinimized = false;
    if (mState.MusicOn()) Music().Play();
}

void TSoundEvents::MusicNotify() {
    if (MusicRepeats()) {
        Music().Rewind();
        Music().Play();
    }
}

} // namespace zel::snd
