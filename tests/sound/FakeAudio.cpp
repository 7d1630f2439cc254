// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sound/FakeAudio.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zel::snd {

// Stands in for real audio: opening a path gives a player that makes no sound, but tracks its
// state and logs its calls. The system and its players share one log and this registry through
// shared pointers, so a player can outlive the system. Players enter the registry when constructed
// and leave it when destroyed, which lets Player find one by name without owning it.
struct TFakeAudioPlayer::TRegistry {
    std::vector<TFakeAudioPlayer*> Live;
};

TFakeAudioPlayer::TFakeAudioPlayer(std::string name, std::shared_ptr<TCallLog> log,
                                   std::shared_ptr<TRegistry> registry)
    : mName(std::move(name)), mLog(std::move(log)), mRegistry(std::move(registry)) {
    mRegistry->Live.push_back(this);
}

TFakeAudioPlayer::~TFakeAudioPlayer() {
    std::erase(mRegistry->Live, this);
}

void TFakeAudioPlayer::Play() {
    mLog->push_back(mName + ".Play");
    mPlaying = true;
    mPaused = false;
    mAtStart = false;
}

// Leaves mAtStart as it was, unlike Rewind: a stopped sound stays where it was.
void TFakeAudioPlayer::Stop() {
    mLog->push_back(mName + ".Stop");
    mPlaying = false;
    mPaused = false;
}

void TFakeAudioPlayer::Rewind() {
    mLog->push_back(mName + ".Rewind");
    mPlaying = false;
    mPaused = false;
    mAtStart = true;
}

void TFakeAudioPlayer::Pause() {
    mLog->push_back(mName + ".Pause");
    if (mPlaying) {
        mPlaying = false;
        mPaused = true;
    } else if (mPaused) {
        mPlaying = true;
        mPaused = false;
    }
}

void TFakeAudioPlayer::SetPlaying(bool playing) {
    mPlaying = playing;
    mPaused = false;
    if (playing) mAtStart = false;
}

void TFakeAudioPlayer::FinishPlay() {
    mPlaying = false;
    // The state is cleared before the report, so the handler sees a finished player, and a Play it
    // calls is not undone afterwards.
    mPaused = false;
    Report();
}

void TFakeAudioPlayer::Report() {
    // Calls a copy: the handler may replace itself or destroy this player while it runs, and no
    // member is touched afterwards.
    if (auto handler = mOnEndOfPlay) handler();
}

namespace {

std::string PlayerNameFor(const std::string& path) {
    static const std::map<std::string, std::string> names = {
        {"sndTrack/bells1.wav", "mpClick"}, {"sndTrack/gunshot.wav", "mpShot"},
        {"sndTrack/oops.wav", "mpOops"},    {"sndTrack/commbrk.wav", "mpWin"},
        {"sndTrack/wind.mid", "mpMusic"},
    };
    auto it = names.find(path);
    return it == names.end() ? path : it->second;
}

} // namespace

TFakeAudioSystem::TFakeAudioSystem()
    : mLog(std::make_shared<TCallLog>()),
      mRegistry(std::make_shared<TFakeAudioPlayer::TRegistry>()) {}

std::unique_ptr<IAudioPlayer> TFakeAudioSystem::Open(const std::string& path) {
    // Checked by path, not player name, and before logging: a failed open leaves no ".Open" entry.
    if (mMissing.contains(path))
        throw std::runtime_error("Cannot open sound file \"" + path + "\": file not found");
    auto name = PlayerNameFor(path);
    mLog->push_back(name + ".Open");
    return std::make_unique<TFakeAudioPlayer>(name, mLog, mRegistry);
}

TFakeAudioPlayer* TFakeAudioSystem::Player(const std::string& name) const {
    auto& live = mRegistry->Live;
    // Searched from the newest, so of two live players with one name the later is found.
    auto it = std::find_if(live.rbegin(), live.rend(),
                           [&](const TFakeAudioPlayer* p) { return p->Name() == name; });
    return it == live.rend() ? nullptr : *it;
}

} // namespace zel::snd
