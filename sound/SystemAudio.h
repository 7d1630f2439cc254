// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "sound/AudioPlayer.h"

namespace zel::snd {

// The audio system of the machine the program runs on, opened for the game. Throws
// std::runtime_error when the device cannot be opened.
std::unique_ptr<IAudioSystem> OpenSystemAudio();

} // namespace zel::snd
