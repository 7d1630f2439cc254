// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SilentAudio.h"

#include "sound/SoundFiles.h"

namespace zel::snd {

namespace {

// Open resolves the name and loads or checks the file before it makes a player whose methods do
// nothing, so an exception from the check leaves no player behind.
class TSilentPlayer : public IAudioPlayer {
  public:
    void Play() override {}
    void Stop() override {}
    void Rewind() override {}
    void Pause() override {}
    bool IsPlaying() const override { return false; }
    void SetOnEndOfPlay(TEndOfPlay) override {}
};

} // namespace

std::unique_ptr<IAudioPlayer> TSilentAudioSystem::Open(const std::string& name) {
    const std::string path = SoundPath(mFolder, name);
    // The loaded song is dropped at once.
    if (IsMidiPath(path))
        LoadMidiSong(path);
    else
        CheckWaveFile(path);
    return std::make_unique<TSilentPlayer>();
}

} // namespace zel::snd
