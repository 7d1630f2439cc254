// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SystemAudio.h"

#include <QCoreApplication>
#include <SDL.h>

#include <cstdio>

#include "sound/SdlAudio.h"
#include "sound/SilentAudio.h"

namespace zel::snd {

std::unique_ptr<IAudioSystem> OpenSystemAudio(const std::string& folder) {
    // The program ends on Ctrl+C and SIGTERM: the audio library must not take them over. A
    // choice the user made in the environment still wins.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    try {
        return std::make_unique<TSdlAudioSystem>(folder);
    } catch (const TNoAudioDevice& e) {
        // A board game need not depend on a loudspeaker.
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate("zel::snd", "zelvary: %1; игра идёт без звука")
                           .arg(QString::fromUtf8(e.what()))));
        return std::make_unique<TSilentAudioSystem>(folder);
    }
}

} // namespace zel::snd
