// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Midi.h"

#include <algorithm>
#include <fstream>

namespace zel::sounds {

namespace {

// Collects MIDI events in any order and turns them into a standard MIDI file. The TMidiTrack
// setters store ready-made message bytes with an absolute tick and a rank; Encode sorts a copy and
// puts the time since the previous event before each message. WriteMidi writes the header, then
// each encoded track behind its length. Numbers go out high byte first, and times and meta lengths
// in groups of seven bits.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = std::uint8_t(v & 0x7f);
        v >>= 7;
    } while (v);
    // The groups were stored low first, so they go out backwards, with the high bit set on all but
    // the last: 480 becomes 0x83 0x60. Zero still gives one byte.
    while (n--)
        out.push_back(std::uint8_t(bytes[n] | (n ? 0x80 : 0)));
}

// Writes the low `bytes` bytes of v, at most 4; higher bits are dropped.
void PutBig(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.put(char((v >> (8 * i)) & 0xff));
}

} // namespace

void TMidiTrack::Meta(std::uint32_t tick, std::uint8_t type,
                      const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes = {0xff, type};
    PutVarLen(bytes, std::uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    mEvents.push_back({tick, 1, bytes});
}

void TMidiTrack::Name(const std::string& name) {
    Meta(0, 0x03, {name.begin(), name.end()});
}

// The value has three bytes, so it must stay below 2^24: 625000 goes out as 09 89 68.
void TMidiTrack::Tempo(std::uint32_t tick, std::uint32_t us) {
    Meta(tick, 0x51, {std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)});
}

void TMidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominatorPower) {
    Meta(tick, 0x58, {std::uint8_t(numerator), std::uint8_t(denominatorPower), 24, 8});
}

// The channel shares a byte with the message type, so it must be 0..15.
void TMidiTrack::Program(std::uint32_t tick, int channel, int program) {
    mEvents.push_back({tick, 1, {std::uint8_t(0xc0 | channel), std::uint8_t(program)}});
}

void TMidiTrack::Control(std::uint32_t tick, int channel, int controller, int value) {
    mEvents.push_back(
        {tick, 1, {std::uint8_t(0xb0 | channel), std::uint8_t(controller), std::uint8_t(value)}});
}

void TMidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key,
                      int velocity) {
    // A note-on with velocity 0 means note-off, hence the lower bound of 1. The key is not clamped
    // and must be 0..127.
    auto k = std::uint8_t(key), v = std::uint8_t(std::clamp(velocity, 1, 127));
    mEvents.push_back({tick, 2, {std::uint8_t(0x90 | channel), k, v}});
    // The length must be at least 1: at equal ticks the note-off sorts first and would come before
    // its own note-on.
    mEvents.push_back({tick + length, 0, {std::uint8_t(0x80 | channel), k, 0x40}});
}

std::vector<std::uint8_t> TMidiTrack::Encode(std::uint32_t endTick) const {
    auto events = mEvents;
    // A stable sort keeps settings of one tick in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Rank < b.Rank;
    });
    std::vector<std::uint8_t> out;
    std::uint32_t now = 0;
    for (const auto& e : events) {
        PutVarLen(out, e.Tick - now);
        now = e.Tick;
        out.insert(out.end(), e.Bytes.begin(), e.Bytes.end());
    }
    // An endTick before the last event puts the end mark right after that event.
    PutVarLen(out, endTick > now ? endTick - now : 0);
    out.insert(out.end(), {0xff, 0x2f, 0x00});
    return out;
}

bool WriteMidi(const std::string& path, int ticksPerQuarter, const std::vector<TMidiTrack>& tracks,
               std::uint32_t endTick) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write("MThd", 4);
    PutBig(out, 6, 4);
    PutBig(out, tracks.size() > 1 ? 1 : 0, 2);
    PutBig(out, std::uint32_t(tracks.size()), 2);
    PutBig(out, std::uint32_t(ticksPerQuarter), 2);
    for (const auto& track : tracks) {
        // Encoded before anything is written, because the chunk's byte count precedes its data.
        auto bytes = track.Encode(endTick);
        out.write("MTrk", 4);
        PutBig(out, std::uint32_t(bytes.size()), 4);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return bool(out);
}

} // namespace zel::sounds
