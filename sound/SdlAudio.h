// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/AudioPlayer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::snd {

class TMusicMixer;

// The audio device cannot be opened (no sound server, a remote session, a driver that is not
// there): the game can do without it.
class TNoAudioDevice : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SDL2_mixer underneath: wave files become chunks, each on a channel of its own; MIDI files
// are played on the one music stream by FluidSynth's player (TMusicMixer), which repeats a
// song on the beat when the repeat query says yes.
// Stop and Pause both hold the stream where it is, so a later Play goes on from that point;
// the melody fades out over a few milliseconds first. A play's end is reported when the file
// ends and when a stop, rewind or pause cuts it short; a Play on a playing player is no new
// play and reports nothing. Only one music player plays at a time: a second one taking the
// stream ends the first one's play and sends that back to its start. The players must be
// destroyed before the system.
class TSdlAudioSystem : public IAudioSystem {
  public:
    // Opens the audio device; throws TNoAudioDevice naming the driver and SDL's reason.
    // Relative sound file names are taken from `folder`, or the current folder when it is empty.
    // `deviceFrames` is the device buffer asked for (measurements try other sizes).
    explicit TSdlAudioSystem(std::string folder = {}, int deviceFrames = DeviceFrames);
    ~TSdlAudioSystem() override;
    TSdlAudioSystem(const TSdlAudioSystem&) = delete;
    TSdlAudioSystem& operator=(const TSdlAudioSystem&) = delete;

    std::unique_ptr<IAudioPlayer> Open(const std::string& path) override;

    // The soundfonts the melody is played with (MusicSoundFonts()).
    const std::vector<std::string>& SoundFonts() const { return mSoundFonts; }

    // Effects leave room for each other and for the melody: a kill and the fanfare may sound
    // in the same moment over the music.
    static constexpr int EffectVolume = 80; // of MIX_MAX_VOLUME (128)

    // The device asked for: CD rate, stereo, and a buffer of 2048 frames (46 ms). SDL's audio
    // thread wakes once a buffer, about 22 times a second, whether anything plays or not (it
    // runs as often while the device is paused); 46 ms still puts a kill's shot with its picture.
    static constexpr int DeviceRate = 44100;
    static constexpr int DeviceChannels = 2;
    static constexpr int DeviceFrames = 2048;

  private:
    std::string mFolder;
    std::vector<std::string> mSoundFonts;
    std::unique_ptr<TMusicMixer> mMusic;
    int mChannels = 0;
    int mRate = DeviceRate;
    int mDeviceChannels = DeviceChannels;
};

} // namespace zel::snd
