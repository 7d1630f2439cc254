// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel::sounds {

// One track of a standard MIDI file, events at absolute ticks.
class TMidiTrack {
  public:
    void Name(const std::string& name);
    void Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    void TimeSignature(std::uint32_t tick, int numerator, int denominatorPower);
    void Program(std::uint32_t tick, int channel, int program);
    void Control(std::uint32_t tick, int channel, int controller, int value);
    void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

    // Delta-timed bytes, ending with end-of-track at endTick.
    std::vector<std::uint8_t> Encode(std::uint32_t endTick) const;

  private:
    struct TEvent {
        std::uint32_t Tick;
        int Rank; // at one tick: note-offs, then settings, then note-ons
        std::vector<std::uint8_t> Bytes;
    };
    void Meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data);
    std::vector<TEvent> mEvents;
};

// Format 1 when there is more than one track.
bool WriteMidi(const std::string& path, int ticksPerQuarter, const std::vector<TMidiTrack>& tracks,
               std::uint32_t endTick);

} // namespace zel::sounds
