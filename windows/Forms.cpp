// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Forms.h"

#include <QCoreApplication>

#include <cassert>

#include "core/Match.h"

namespace zel::win {

namespace {
// Holds the match and audio pointers and the end flag that the windows share. The setters store
// the pointer without taking ownership, so the object must outlive its use here.
zel::TMatch* TheGame = nullptr;
zel::snd::IAudioSystem* TheAudio = nullptr;
bool TerminateRequested = false;
} // namespace

zel::TMatch& Game() {
    assert(TheGame && "the match is set before any window is created");
    return *TheGame;
}
void SetGame(zel::TMatch* match) {
    TheGame = match;
}
bool HasGame() {
    return TheGame != nullptr;
}

zel::snd::IAudioSystem& Audio() {
    assert(TheAudio && "the audio system is set before any window is created");
    return *TheAudio;
}
void SetAudio(zel::snd::IAudioSystem* audio) {
    TheAudio = audio;
}
bool HasAudio() {
    return TheAudio != nullptr;
}

void Terminate() {
    // Set before exit(0), so Terminating() is already true while the windows close; nothing sets
    // it back.
    TerminateRequested = true;
    QCoreApplication::exit(0);
}
bool Terminating() {
    return TerminateRequested;
}

} // namespace zel::win
