// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "sound/AudioPlayer.h"

namespace zel::snd {

// The audio system of the machine the program runs on, opened for the game; relative sound file
// names are taken from `folder` (the current folder when empty). When no audio device can be
// opened, one that checks the sound files as the real one does and stays silent; one line on
// standard error says so.
std::unique_ptr<IAudioSystem> OpenSystemAudio(const std::string& folder = {});

} // namespace zel::snd
