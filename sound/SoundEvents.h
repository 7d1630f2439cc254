// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/AudioPlayer.h"

#include <functional>
#include <memory>
#include <string>

namespace zel::snd {

enum class ESound { Click, Shot, Oops, Win, Music };

// "sndTrack/bells1.wav" ... "sndTrack/wind.mid", relative to the current folder.
std::string SoundFilePath(ESound sound);
// Opens one sound file; throws std::runtime_error naming it when it cannot be opened.
std::unique_ptr<IAudioPlayer> OpenSound(IAudioSystem& system, ESound sound);

// The five players, owned by the windows that hold them; attached as the windows are created.
struct TSoundPlayers {
    IAudioPlayer* mpClick = nullptr;
    IAudioPlayer* mpShot = nullptr;
    IAudioPlayer* mpOops = nullptr;
    IAudioPlayer* mpWin = nullptr;
    IAudioPlayer* mpMusic = nullptr;
};

// The five players opened together, for tests and tools.
struct TOwnedSoundPlayers {
    std::unique_ptr<IAudioPlayer> mpClick, mpShot, mpOops, mpWin, mpMusic;
    TSoundPlayers View() const;
};
TOwnedSoundPlayers OpenAllSounds(IAudioSystem& system);

// What the sound reads from the windows: the check marks of btSound and btMusic, and whether
// the winner window is visible. The menu stays the one record of the switches.
struct TSoundState {
    std::function<bool()> SoundOn;
    std::function<bool()> MusicOn;
    std::function<bool()> WinnerVisible;
};

// Every play, stop, rewind and pause of the game, one method per event. Choosing "Звук" only
// inverts its check mark, so it has no method here.
class TSoundEvents {
  public:
    explicit TSoundEvents(TSoundState state, TSoundPlayers players = {});
    ~TSoundEvents();
    TSoundEvents(const TSoundEvents&) = delete;
    TSoundEvents& operator=(const TSoundEvents&) = delete;

    TSoundPlayers& Players() { return mPlayers; }

    // Each tick of the rip animation, before it draws.
    void RipTick();
    // Each insect a rip charges, in charging order; ownKill: the insect of the side to move.
    void InsectKilled(bool ownKill);
    // The winner window is shown, after its texts are set.
    void WinnerShown();
    // The last step of StartMatch.
    void MatchStarted();
    // "Музыка" chosen, after its check mark has been inverted.
    void MusicSwitched();
    // The application is minimised / restored (tmRes is the window's affair).
    void AppMinimize();
    void AppRestore();
    // mpMusic's end-of-play report (mpMusicNotify).
    void MusicNotify();
    // Whether MusicNotify would start the melody again now: what mpMusic is told when it asks
    // before its end, so a player that can repeats on the beat instead.
    bool MusicRepeats() const;

    bool AppMinimized() const { return mAppMinimized; }

  private:
    // mpMusic, once told whom to ask about a repeat.
    IAudioPlayer& Music();

    TSoundState mState;
    TSoundPlayers mPlayers;
    bool mAppMinimized = false;
    IAudioPlayer* mAsking = nullptr; // the melody player told to ask MusicRepeats
};

} // namespace zel::snd
