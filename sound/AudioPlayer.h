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

// Asked on the same thread, a little before a play reaches the end of its file: whether the
// end-of-play handler would then start it again from the beginning.
using TRepeatQuery = std::function<bool()>;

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
    // A player that can go on into its start by itself asks `query` shortly before the end and,
    // told yes, repeats on the beat: that end is no end of play and is not reported. A no, or
    // a stop, rewind, pause or play since the answer, leaves the end to the report. Others
    // never ask.
    virtual void SetRepeatQuery(TRepeatQuery query) { (void)query; }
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
