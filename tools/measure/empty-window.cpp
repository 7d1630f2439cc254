// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the idle measurements: an empty Qt window, nothing else; with --audio,
// the same window holding the game's audio device open with nothing to play, which is the
// least any program playing sound through it costs.
#include "sound/SdlAudio.h"

#include <QApplication>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool audio = argc > 1 && std::strcmp(argv[1], "--audio") == 0;
    std::unique_ptr<zel::snd::TSdlAudioSystem> device;
    if (audio) device = std::make_unique<zel::snd::TSdlAudioSystem>();
    QWidget window;
    window.setWindowTitle(audio ? QStringLiteral("Empty Qt window, audio device open")
                                : QStringLiteral("Empty Qt window"));
    window.resize(320, 240);
    window.show();
    return QApplication::exec();
}
