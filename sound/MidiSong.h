// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::snd {

// A standard MIDI file, read through once at start-up so that FluidSynth's player, which only
// logs what it cannot read, is handed nothing it would refuse or cut short.
struct TMidiSong {
    std::vector<std::uint8_t> Bytes; // the whole file, for the player
    int Division = 0;                // ticks a quarter note
};

// What is wrong with a file that is no playable MIDI file, said for the player (in Russian).
class TMidiError : public std::runtime_error {
  public:
    explicit TMidiError(const std::string& what) : std::runtime_error(what) {}
    // A text marked with QT_TRANSLATE_NOOP("zel::snd", …), said in the game's language.
    explicit TMidiError(const char* source);
};

// Formats 0 and 1 in ticks a quarter note; every track ends with its end-of-track. Throws
// TMidiError saying what is wrong.
TMidiSong ReadMidiSong(std::vector<std::uint8_t> bytes);

} // namespace zel::snd
