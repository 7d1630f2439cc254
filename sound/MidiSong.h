// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::snd {

// A standard MIDI file flattened into channel messages at sample frames of one rate. The song
// ends at its last end-of-track, not when the synthesiser's tails die away, so a loop that
// starts again there keeps the beat.
struct TMidiMessage {
    std::uint64_t Frame = 0;
    std::uint8_t Status = 0; // a channel message: 0x80..0xef
    std::uint8_t Data1 = 0;
    std::uint8_t Data2 = 0;
};

struct TMidiSong {
    std::vector<TMidiMessage> Messages; // in playing order
    std::uint64_t EndFrame = 0;
};

// What is wrong with a file that is no playable MIDI file, said for the player (in Russian).
class TMidiError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Formats 0 and 1, ticks per quarter or SMPTE time; tempo changes on any track apply to all.
TMidiSong ParseMidi(const std::vector<std::uint8_t>& bytes, int sampleRate);

} // namespace zel::snd
