// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/AudioPlayer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zel::snd {

// Every call on every fake player, in order: "mpClick.Play", "mpMusic.Rewind", "mpWin.Open".
using TCallLog = std::vector<std::string>;

// A player that keeps the state a real one would (playing, paused, held mid-way) and logs calls.
class TFakeAudioPlayer : public IAudioPlayer {
  public:
    struct TRegistry;
    TFakeAudioPlayer(std::string name, std::shared_ptr<TCallLog> log,
                     std::shared_ptr<TRegistry> registry);
    ~TFakeAudioPlayer() override;
    TFakeAudioPlayer(const TFakeAudioPlayer&) = delete;
    TFakeAudioPlayer& operator=(const TFakeAudioPlayer&) = delete;

    void Play() override;
    void Stop() override;
    void Rewind() override;
    void Pause() override;
    bool IsPlaying() const override { return mPlaying; }
    void SetOnEndOfPlay(TEndOfPlay handler) override { mOnEndOfPlay = std::move(handler); }
    void SetRepeatQuery(TRepeatQuery query) override { mRepeatQuery = std::move(query); }

    const std::string& Name() const { return mName; }
    bool IsPaused() const { return mPaused; }
    bool AtStart() const { return mAtStart; }
    void SetPlaying(bool playing);
    // The sound reaches its end: not playing any more, then the report, called directly.
    void FinishPlay();
    // Calls the report alone, as a cut-short play would.
    void Report();
    // Asks the repeat query as a player nearing its end would; false when none was given.
    bool AskRepeat() const { return mRepeatQuery && mRepeatQuery(); }

  private:
    std::string mName;
    std::shared_ptr<TCallLog> mLog;
    std::shared_ptr<TRegistry> mRegistry;
    TEndOfPlay mOnEndOfPlay;
    TRepeatQuery mRepeatQuery;
    bool mPlaying = false;
    bool mPaused = false;
    bool mAtStart = true;
};

// Names each player after the player that opens the file ("sndTrack/wind.mid" -> "mpMusic"),
// any other path by itself. Open fails for paths marked missing.
class TFakeAudioSystem : public IAudioSystem {
  public:
    TFakeAudioSystem();

    std::unique_ptr<IAudioPlayer> Open(const std::string& path) override;

    void SetMissing(const std::string& path) { mMissing.insert(path); }
    const std::shared_ptr<TCallLog>& Log() const { return mLog; }
    // The live player last opened under that name, or nullptr once its owner has dropped it.
    TFakeAudioPlayer* Player(const std::string& name) const;

  private:
    std::shared_ptr<TCallLog> mLog;
    std::shared_ptr<TFakeAudioPlayer::TRegistry> mRegistry;
    std::set<std::string> mMissing;
};

} // namespace zel::snd
