// SPDX-License-Identifier: GPL-3.0-or-later
// The melody's sequencer: where each message falls in sample frames, where the song ends, and
// what it says of files it cannot play.
#include "sound/MidiSong.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace zel::snd;

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Header(int format, int tracks, int division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            0,
            std::uint8_t(format),
            0,
            std::uint8_t(tracks),
            std::uint8_t(division >> 8),
            std::uint8_t(division)};
}

TBytes Track(std::initializer_list<std::uint8_t> events) {
    TBytes t;
    t.reserve(8 + events.size());
    const std::uint8_t header[] = {'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(events.size())};
    for (std::uint8_t b : header)
        t.push_back(b);
    for (std::uint8_t b : events)
        t.push_back(b);
    return t;
}

TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

constexpr int Rate = 1000; // one frame a millisecond keeps the expectations readable

} // namespace

// 96 ticks a quarter at the default 120 a minute: a quarter is 500 ms. Running status carries
// the second note-on; the song ends at its end-of-track, well after the last note-off.
TEST(MidiSongTest, FramesFollowTheDefaultTempoAndRunningStatus) {
    const auto song = ParseMidi(
        Join({Header(0, 1, 96), Track({0x00, 0xc0, 19,                   // organ at 0
                                       0x00, 0x90, 60, 100,              // C4 on at 0
                                       0x30, 64, 90,                     // E4 on at 48 (running)
                                       0x30, 0x80, 60, 64,               // C4 off at 96
                                       0x81, 0x40, 0xff, 0x2f, 0x00})}), // end at 96 + 192
        Rate);
    ASSERT_EQ(song.Messages.size(), 4u);
    EXPECT_EQ(song.Messages[0].Status, 0xc0);
    EXPECT_EQ(song.Messages[0].Data1, 19);
    EXPECT_EQ(song.Messages[2].Status, 0x90);
    EXPECT_EQ(song.Messages[2].Data1, 64);
    EXPECT_EQ(song.Messages[2].Frame, 250u);
    EXPECT_EQ(song.Messages[3].Frame, 500u);
    EXPECT_EQ(song.EndFrame, 1500u);
}

// A tempo change on the first track of a format-1 file times the notes of the second one; the
// tracks' events interleave by time.
TEST(MidiSongTest, TempoOnTheFirstTrackTimesTheOthers) {
    const auto song =
        ParseMidi(Join({Header(1, 2, 100),
                        Track({0x00, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, // 1 s a quarter at 0
                               0x64, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, // 0.5 s a quarter at 100
                               0x00, 0xff, 0x2f, 0x00}),
                        Track({0x64, 0x91, 70, 80, // on at tick 100: 1 s
                               0x64, 0x81, 70, 0,  // off at tick 200: 1.5 s
                               0x00, 0xff, 0x2f, 0x00})}),
                  Rate);
    ASSERT_EQ(song.Messages.size(), 2u);
    EXPECT_EQ(song.Messages[0].Frame, 1000u);
    EXPECT_EQ(song.Messages[1].Frame, 1500u);
    EXPECT_EQ(song.EndFrame, 1500u);
}

TEST(MidiSongTest, FilesItCannotPlaySayWhy) {
    const struct {
        const char* Name;
        TBytes Bytes;
        const char* Says;
    } cases[] = {
        {"not MIDI", {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "не стандартный MIDI"},
        {"format 2", Join({Header(2, 1, 96), Track({0x00, 0xff, 0x2f, 0x00})}), "формат"},
        {"tracks missing", Header(1, 2, 96), "не хватает дорожек"},
        {"track cut short", Join({Header(0, 1, 96), Track({0x00, 0x90, 60})}), "обрывается"},
        {"no end of track", Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 100})}), "нет конца"},
        {"data before any status", Join({Header(0, 1, 96), Track({0x00, 60, 100, 0x00})}),
         "без байта состояния"},
    };
    for (const auto& c : cases) {
        try {
            ParseMidi(c.Bytes, Rate);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const TMidiError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
                << c.Name << ": " << e.what();
        }
    }
}
