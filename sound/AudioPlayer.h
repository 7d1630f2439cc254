// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zel::snd {

// Called through the Qt event loop on the thread that opened the player, never from the audio
// thread, when a play that asked for a report ends: at the end of the file, or cut short by a
// stop, a rewind or a pause.
using TEndOfPlay = std::function<void()>;

// One sound file on its device, opened at construction and positioned at its start.
class IAudioPlayer {
  public:
    virtual ~IAudioPlayer() = default;

    // Rewinds first when the position is at the end; plays from the position and returns at
    // once. A player that is already playing goes on from where it is.
    virtual void Play() = 0;
    // Stops and waits until the device has stopped; the position stays where it is.
    virtual void Stop() = 0;
    // Moves to the start of the file and waits; a play in progress ends.
    virtual void Rewind() = 0;
    // Playing: pauses and keeps the position. Paused: resumes. Otherwise nothing.
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;

    virtual void SetOnEndOfPlay(TEndOfPlay handler) = 0;
};

class IAudioSystem {
  public:
    virtual ~IAudioSystem() = default;
    // Throws std::runtime_error naming the file and the reason when it cannot be opened.
    virtual std::unique_ptr<IAudioPlayer> Open(const std::string& path) = 0;
    // False when there is no device to play on: the players open and check their files but
    // never sound, and the game starts with its sound switched off.
    virtual bool Audible() const { return true; }
};

} // namespace zel::snd
