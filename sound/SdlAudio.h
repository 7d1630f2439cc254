#pragma once

#include "sound/AudioPlayer.h"

#include <string>
#include <vector>

namespace zel::snd {

// SDL2_mixer underneath: wave files become chunks, each on a channel of its own; MIDI files
// become the one music stream, rendered by FluidSynth with a General MIDI soundfont.
// Stop and Pause both hold the stream where it is, so a later Play goes on from that point; they
// return once the mixer has let go of it (what it mixed already, one device buffer of about
// 23 ms, still sounds). A play's end is reported when the file ends and when a stop, rewind or
// pause cuts it short; a Play on a playing player is no new play and reports nothing.
// Only one music player plays at a time: a second one taking the stream ends the first one's
// play and sends that back to its start. The players must be destroyed before the system.
class TSdlAudioSystem : public IAudioSystem {
  public:
    // Opens the audio device; throws std::runtime_error naming the device and SDL's reason.
    // Relative sound file names are taken from `folder`, or the current folder when it is empty.
    explicit TSdlAudioSystem(std::string folder = {});
    ~TSdlAudioSystem() override;
    TSdlAudioSystem(const TSdlAudioSystem&) = delete;
    TSdlAudioSystem& operator=(const TSdlAudioSystem&) = delete;

    std::unique_ptr<IAudioPlayer> Open(const std::string& path) override;

    // The soundfont handed to FluidSynth, or empty when SDL_SOUNDFONTS was set by the user.
    const std::string& SoundFont() const { return mSoundFont; }

  private:
    std::string mFolder;
    std::string mSoundFont;
    int mChannels = 0;
};

// Standard places of a General MIDI soundfont, first found wins.
const std::vector<std::string>& SoundFontCandidates();
std::string FindSoundFont();

} // namespace zel::snd
