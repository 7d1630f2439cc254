// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SystemAudio.h"

#include <SDL.h>

#include "sound/SdlAudio.h"

namespace zel::snd {

std::unique_ptr<IAudioSystem> OpenSystemAudio(const std::string& folder) {
    // The program ends on Ctrl+C and SIGTERM: the audio library must not take them over. A
    // choice the user made in the environment still wins.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return std::make_unique<TSdlAudioSystem>(folder);
}

} // namespace zel::snd
