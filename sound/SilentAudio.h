// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/AudioPlayer.h"

#include <string>

namespace zel::snd {

// The audio of a machine without a sound device: each file is checked as the real system
// checks it (a missing or broken one is still a start-up error), and the players never sound.
class TSilentAudioSystem : public IAudioSystem {
  public:
    explicit TSilentAudioSystem(std::string folder = {}) : mFolder(std::move(folder)) {}
    std::unique_ptr<IAudioPlayer> Open(const std::string& path) override;
    bool Audible() const override { return false; }

  private:
    std::string mFolder;
};

} // namespace zel::snd
