// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sound/FakeAudio.h"
#include "sound/SoundEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace zel::snd;

// Checks the fake audio system itself, so that other tests can rely on its log, names and states.
// Players are driven through the interface that Open returns, and examined through the fake that
// Player finds under the same name.
TEST(FakeAudio, OpensTheFiveFilesUnderTheirPlayersNames) {
    TFakeAudioSystem system;
    auto players = OpenAllSounds(system);
    EXPECT_EQ(*system.Log(), (TCallLog{"mpClick.Open", "mpShot.Open", "mpOops.Open", "mpMusic.Open",
                                       "mpWin.Open"}));
    // Destroying the player takes it out of the registry; the others stay.
    players.mpMusic.reset();
    EXPECT_EQ(system.Player("mpMusic"), nullptr);
    EXPECT_NE(system.Player("mpWin"), nullptr);
}

TEST(FakeAudio, MissingFileFailsNamingIt) {
    TFakeAudioSystem system;
    system.SetMissing("sndTrack/oops.wav");
    try {
        OpenAllSounds(system);
        FAIL() << "opened a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sndTrack/oops.wav"), std::string::npos);
    }
}

TEST(FakeAudio, PauseTogglesOnlyAPlayingOrPausedPlayer) {
    TFakeAudioSystem system;
    auto player = system.Open("x.wav");
    // Refers to the object `player` owns, so it is valid only while that lives.
    auto& fake = *system.Player("x.wav");
    player->Pause();
    EXPECT_FALSE(fake.IsPlaying());
    EXPECT_FALSE(fake.IsPaused());
    player->Play();
    player->Pause();
    EXPECT_TRUE(fake.IsPaused());
    player->Pause();
    EXPECT_TRUE(fake.IsPlaying());
    player->Stop();
    // Stop has ended the play but not moved back to the start; only the Rewind below does.
    EXPECT_FALSE(fake.AtStart());
    player->Rewind();
    EXPECT_TRUE(fake.AtStart());
}

TEST(FakeAudio, FinishPlayEndsThePlayThenReports) {
    TFakeAudioSystem system;
    auto player = system.Open("sndTrack/wind.mid");
    // Starts as true, so the last check fails unless the handler ran and found the play already
    // over.
    bool playingAtReport = true;
    int reports = 0;
    player->SetOnEndOfPlay([&] {
        ++reports;
        playingAtReport = player->IsPlaying();
    });
    player->Play();
    system.Player("mpMusic")->FinishPlay();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(playingAtReport);
}
