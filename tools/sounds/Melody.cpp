// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Melody.h"

#include "tools/sounds/Midi.h"

#include <array>
#include <vector>

namespace zel::sounds {

namespace {

// Builds a 24-bar tune as note events and writes it out as a MIDI file. Tune holds the melody bar
// by bar and Chords one harmony a bar, from which the pad, guitar and bass take their notes, while
// the drums follow only the bar number. The part writers share just these constant tables and the
// tick grid, and each fills its own track, so their order does not matter. WriteWindMelody sets
// the tempo, runs the writers and hands the tracks to WriteMidi with one common end tick.
constexpr int Quarter = 480;
constexpr int Eighth = Quarter / 2;
constexpr int Bar = 4 * Quarter;
constexpr int Bars = 24;
constexpr int BeatsPerMinute = 96;

// Channels count from 0 here. In General MIDI channel 9 is percussion, where the key picks an
// instrument instead of a pitch.
enum : int { chMelody = 0, chPad = 1, chBass = 2, chGuitar = 3, chDrums = 9 };

// Notes of the tune as MIDI keys (0 = rest) and lengths in eighths; eight eighths a bar.
struct TStep {
    int Key;
    int Eighths;
};

// Key names in G major.
enum : int {
    A3 = 57,
    D4 = 62,
    E4 = 64,
    Fs4 = 66,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    Fs5 = 78,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    R = 0
};

// The lengths of a bar must add up to eight, as in the first: 2+1+1+3+1. WriteTune steps on by a
// fixed Bar, so a longer row would run into the next and a shorter one would leave silence. The
// number of rows must match Bars, which the accompaniment counts by.
const std::vector<std::vector<TStep>> Tune = {
    // A: the call
    {{D5, 2}, {B4, 1}, {D5, 1}, {G5, 3}, {Fs5, 1}},
    {{E5, 3}, {D5, 1}, {B4, 2}, {G4, 2}},
    {{C5, 1}, {E5, 1}, {G5, 2}, {E5, 1}, {D5, 1}, {C5, 2}},
    {{D5, 6}, {R, 2}},
    {{B4, 1}, {D5, 1}, {G5, 2}, {A5, 1}, {G5, 1}, {Fs5, 2}},
    {{G5, 2}, {E5, 2}, {B4, 2}, {E5, 2}},
    {{A5, 3}, {G5, 1}, {E5, 2}, {C5, 2}},
    {{D5, 2}, {E5, 1}, {Fs5, 1}, {A5, 4}},
    // B: the song rises
    {{G5, 6}, {E5, 2}},
    {{Fs5, 2}, {A5, 2}, {D5, 4}},
    {{D5, 3}, {Fs5, 1}, {B5, 2}, {A5, 2}},
    {{G5, 2}, {Fs5, 1}, {E5, 1}, {B4, 4}},
    {{C5, 1}, {D5, 1}, {E5, 2}, {G5, 1}, {A5, 1}, {G5, 2}},
    {{Fs5, 3}, {E5, 1}, {D5, 2}, {A4, 2}},
    {{B4, 2}, {D5, 2}, {G5, 3}, {A5, 1}},
    {{B5, 6}, {R, 2}},
    // A': the call again, higher, and the way home
    {{D5, 2}, {B4, 1}, {D5, 1}, {G5, 3}, {A5, 1}},
    {{B5, 3}, {A5, 1}, {G5, 2}, {E5, 2}},
    {{E5, 1}, {G5, 1}, {C6, 2}, {B5, 1}, {A5, 1}, {G5, 2}},
    {{A5, 6}, {R, 2}},
    {{A5, 2}, {G5, 1}, {E5, 1}, {C5, 2}, {E5, 2}},
    {{G5, 3}, {E5, 1}, {D5, 2}, {C5, 2}},
    {{D5, 2}, {Fs5, 2}, {A5, 2}, {Fs5, 2}},
    {{Fs5, 3}, {E5, 1}, {C5, 2}, {A4, 2}},
};

// One chord a bar: the bass root and the chord tones of the pad (around middle C).
struct TChord {
    int Root;                 // bass key
    std::array<int, 4> Tones; // pad keys, low to high
};

constexpr TChord G{43, {55, 59, 62, 67}}, Em{40, {52, 55, 59, 64}}, C{36, {52, 55, 60, 64}},
    D{38, {54, 57, 62, 66}}, Am{45, {52, 57, 60, 64}}, Bm{47, {54, 59, 62, 66}},
    D7{38, {54, 57, 60, 66}};

// Entry n harmonises row n of Tune. Too few entries would still compile and leave zero chords at
// the end.
const std::array<TChord, Bars> Chords = {G, Em, C, D, G, Em, Am, D, C,  D, Bm, Em,
                                         C, D,  G, G, G, Em, C,  D, Am, C, D,  D7};

void WriteTune(TMidiTrack& t) {
    t.Name("Flute");
    t.Program(0, chMelody, 73);
    t.Control(0, chMelody, 7, 100);
    t.Control(0, chMelody, 10, 64);
    t.Control(0, chMelody, 91, 50);
    int tick = 0;
    for (const auto& bar : Tune) {
        int inBar = 0;
        for (auto [key, eighths] : bar) {
            int length = eighths * Eighth;
            if (key != R) {
                // Notes starting on a quarter are louder. The first bar's notes start at 0, 480,
                // 720, 960 and 1680, so those at 720 and 1680 get 74 and the others 88.
                bool strong = inBar % Quarter == 0;
                int velocity = (strong ? 88 : 74) + (eighths >= 4 ? 6 : 0);
                // Sounding for 92% of the step leaves a breath before the next note: a quarter
                // lasts 480 * 92 / 100 = 441 ticks. Multiplying first matters, as 92 / 100 alone
                // is 0 in integers.
                t.Note(tick + inBar, length * 92 / 100, chMelody, key, velocity);
            }
            // Rests move the position too, so this stays outside the test.
            inBar += length;
        }
        tick += Bar;
    }
}

// Holds each chord until 20 ticks before the bar line, so a key shared with the next chord is
// released before it is struck again, as 55 and 59 are from G to Em.
void WritePad(TMidiTrack& t) {
    t.Name("Strings");
    t.Program(0, chPad, 48);
    t.Control(0, chPad, 7, 58);
    t.Control(0, chPad, 10, 44);
    t.Control(0, chPad, 91, 70);
    for (int bar = 0; bar < Bars; ++bar)
        for (int key : Chords[bar].Tones)
            t.Note(bar * Bar, Bar - 20, chPad, key, 52);
}

void WriteGuitar(TMidiTrack& t) {
    t.Name("Guitar");
    t.Program(0, chGuitar, 24);
    t.Control(0, chGuitar, 7, 72);
    t.Control(0, chGuitar, 10, 86);
    t.Control(0, chGuitar, 91, 45);
    // Broken chord in eighths over the pad's tones: low, middle, high, top, high, middle...
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < Bars; ++bar) {
        const auto& tones = Chords[bar].Tones;
        for (int i = 0; i < 8; ++i) {
            // The pattern indexes the four tones, so G gives 55 59 62 67 62 59 62 59.
            int key = tones[pattern[i]];
            int velocity = i % 2 == 0 ? 60 : 48;
            t.Note(bar * Bar + i * Eighth, Eighth - 10, chGuitar, key, velocity);
        }
    }
}

void WriteBass(TMidiTrack& t) {
    t.Name("Bass");
    t.Program(0, chBass, 32);
    t.Control(0, chBass, 7, 96);
    t.Control(0, chBass, 10, 64);
    for (int bar = 0; bar < Bars; ++bar) {
        int root = Chords[bar].Root;
        int start = bar * Bar;
        // Root, root again on the off-beat, then the fifth (+7) and the octave (+12). For G that
        // is 43, 43, 50, 55 at ticks 0, 720, 960 and 1440 of the bar.
        t.Note(start, 3 * Eighth - 20, chBass, root, 90);
        t.Note(start + 3 * Eighth, Eighth - 20, chBass, root, 70);
        t.Note(start + 2 * Quarter, Quarter - 20, chBass, root + 7, 80);
        t.Note(start + 3 * Quarter, Quarter - 20, chBass, root + 12, 74);
    }
}

void WriteDrums(TMidiTrack& t) {
    t.Name("Drums");
    t.Control(0, chDrums, 7, 78);
    t.Control(0, chDrums, 91, 40);
    const int kick = 36, sideStick = 37, closedHat = 42, shaker = 70;
    for (int bar = 0; bar < Bars; ++bar) {
        int start = bar * Bar;
        bool song = bar >= 8 && bar < 16; // the middle part brushes along with a shaker
        for (int i = 0; i < 8; ++i)
            t.Note(start + i * Eighth, 60, chDrums, song ? shaker : closedHat,
                   i % 2 == 0 ? 52 : 36);
        t.Note(start, 60, chDrums, kick, 70);
        // In odd bars, counting from 0, the second kick comes an eighth late: tick 1200 of the bar
        // instead of 960.
        t.Note(start + 2 * Quarter + (bar % 2 ? Eighth : 0), 60, chDrums, kick, 58);
        t.Note(start + Quarter, 60, chDrums, sideStick, 46);
        t.Note(start + 3 * Quarter, 60, chDrums, sideStick, 50);
    }
}

} // namespace

bool WriteWindMelody(const std::string& path) {
    std::vector<TMidiTrack> tracks(6);
    tracks[0].Name("Wind over the field");
    // MIDI tempo is microseconds per quarter: 60,000,000 / 96 = 625,000.
    tracks[0].Tempo(0, 60'000'000 / BeatsPerMinute);
    tracks[0].TimeSignature(0, 4, 2);
    WriteTune(tracks[1]);
    WritePad(tracks[2]);
    WriteGuitar(tracks[3]);
    WriteBass(tracks[4]);
    WriteDrums(tracks[5]);
    // The common end is 24 * 1920 = 46080 ticks, past the last note-off, so the final bar keeps
    // its full length when the tune loops.
    return WriteMidi(path, Quarter, tracks, Bars * Bar);
}

} // namespace zel::sounds
