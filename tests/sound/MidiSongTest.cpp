// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check of the melody file: what it says of files FluidSynth's player could not
// play, or would play cut short.
#include "sound/MidiSong.h"
#include "tests/sound/MidiBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace zel::snd;
using namespace zel::snd::test;

// Feeds ReadMidiSong files built in memory by the helpers of MidiBytes.h. One valid file must come
// back byte for byte with its division; each broken one must raise TMidiError with a message that
// names its fault. No synthesiser or file on disk is involved.
TEST(MidiSongTest, APlayableFileIsKeptWhole) {
    // The header counts 2 tracks though three chunks follow, as the XFIH chunk is not a track. In
    // the second track 0x30, 64, 90 is a delta time of 48 and two data bytes, played under the
    // 0x90 before them.
    const auto bytes =
        Join({Header(1, 2, 96),
              Track({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, // tempo
                     0x00, 0xff, 0x2f, 0x00}),
              Chunk("XFIH", {1, 2, 3}), // a chunk of another kind between the tracks
              Track({0x00, 0xc0, 19,   0x00, 0x90, 60,   100,  0x30, 64, 90, // running status
                     0x00, 0xf0, 0x02, 0x7e, 0xf7,                           // system exclusive
                     0x60, 0x80, 60,   64,   0x00, 0xff, 0x2f, 0x00})});
    const TMidiSong song = ReadMidiSong(bytes);
    EXPECT_EQ(song.Bytes, bytes);
    EXPECT_EQ(song.Division, 96);
}

TEST(MidiSongTest, FilesItCannotPlaySayWhy) {
    // Says is a fragment expected in the message, so the rest of the wording may change. The
    // broken files keep their other parts valid where they can: the header of length 8 really has
    // its two extra bytes, and is refused for the length alone. In the running status case the
    // meta event cancels the 0x90, which leaves 62, 100 with no status to belong to.
    const struct {
        const char* Name;
        TBytes Bytes;
        const char* Says;
    } cases[] = {
        {"not MIDI", {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "не стандартный MIDI"},
        {"header of another length",
         Join({Header(0, 1, 96, 8), {0, 0}, Track({0x00, 0xff, 0x2f, 0x00})}), "заголовок"},
        {"format 2", Join({Header(2, 1, 96), Track({0x00, 0xff, 0x2f, 0x00})}), "формат"},
        {"SMPTE time", Join({Header(0, 1, 0xe728), Track({0x00, 0xff, 0x2f, 0x00})}), "SMPTE"},
        {"tracks missing", Header(1, 2, 96), "не хватает дорожек"},
        {"track longer than the file", Join({Header(0, 1, 96), Chunk("MTrk", {0x00}, 9)}),
         "обрывается"},
        {"track cut short", Join({Header(0, 1, 96), Track({0x00, 0x90, 60})}), "обрывается"},
        {"no end of track", Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 100})}), "нет конца"},
        {"data before any status", Join({Header(0, 1, 96), Track({0x00, 60, 100, 0x00})}),
         "без байта состояния"},
        {"running status across a meta event",
         Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 100, 0x00, 0xff, 0x01, 0x00, 0x00, 62, 100,
                                        0x00, 0xff, 0x2f, 0x00})}),
         "без байта состояния"},
        {"tempo of two bytes",
         Join({Header(0, 1, 96),
               Track({0x00, 0xff, 0x51, 0x02, 0x07, 0xa1, 0x00, 0xff, 0x2f, 0x00})}),
         "метасобытия"},
        {"end of track with data", Join({Header(0, 1, 96), Track({0x00, 0xff, 0x2f, 0x01, 0x00})}),
         "метасобытия"},
        {"zero tempo",
         Join({Header(0, 1, 96), Track({0x00, 0xff, 0x51, 0x03, 0, 0, 0, 0x00, 0xff, 0x2f, 0x00})}),
         "нулевой темп"},
        {"escaped system message",
         Join({Header(0, 1, 96), Track({0x00, 0xf7, 0x01, 0x7e, 0x00, 0xff, 0x2f, 0x00})}),
         "системное событие"},
        {"chunk name not in ASCII",
         Join({Header(0, 1, 96), Chunk("\xc0TRK", {}), Track({0x00, 0xff, 0x2f, 0x00})}),
         "имя блока"},
    };
    for (const auto& c : cases) {
        try {
            ReadMidiSong(c.Bytes);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const TMidiError& e) {
            // Only TMidiError is caught: an exception of another type ends the test as failed.
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
                << c.Name << ": " << e.what();
        }
    }
}
