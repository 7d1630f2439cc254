// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MidiSong.h"

#include <algorithm>
#include <cmath>

namespace zel::snd {

namespace {

struct TTimed {
    std::uint64_t Tick;
    int Track;
    std::size_t Order;   // within the track
    std::uint32_t Tempo; // microseconds a quarter, for tempo events
    TMidiMessage Message;
    bool IsTempo;
};

class TReader {
  public:
    TReader(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to)
        : mBytes(bytes), mAt(from), mEnd(to) {}

    bool AtEnd() const { return mAt >= mEnd; }
    std::uint8_t Byte() {
        if (mAt >= mEnd) throw TMidiError("дорожка обрывается посреди события");
        return mBytes[mAt++];
    }
    std::uint8_t Peek() const {
        if (mAt >= mEnd) throw TMidiError("дорожка обрывается посреди события");
        return mBytes[mAt];
    }
    std::uint32_t VarLen() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        throw TMidiError("неверная длина события");
    }
    void Skip(std::uint32_t n) {
        if (n > mEnd - mAt) throw TMidiError("дорожка обрывается посреди события");
        mAt += n;
    }
    std::size_t At() const { return mAt; }

  private:
    const std::vector<std::uint8_t>& mBytes;
    std::size_t mAt, mEnd;
};

std::uint32_t Big(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

int DataBytes(std::uint8_t status) {
    const std::uint8_t kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}

// Reads one track's events into `out`; returns its end-of-track tick.
std::uint64_t ReadTrack(TReader in, int track, std::vector<TTimed>& out) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    std::size_t order = 0;
    while (!in.AtEnd()) {
        tick += in.VarLen();
        std::uint8_t status = in.Peek();
        if (status & 0x80)
            in.Byte();
        else if (running)
            status = running;
        else
            throw TMidiError("событие без байта состояния");
        if (status == 0xff) {
            const std::uint8_t type = in.Byte();
            const std::uint32_t length = in.VarLen();
            if (type == 0x2f) return tick;
            if (type == 0x51 && length == 3) {
                std::uint32_t tempo = std::uint32_t(in.Byte()) << 16;
                tempo |= std::uint32_t(in.Byte()) << 8;
                tempo |= in.Byte();
                if (tempo == 0) throw TMidiError("нулевой темп");
                out.push_back({tick, track, order++, tempo, {}, true});
            } else {
                in.Skip(length);
            }
            continue;
        }
        if (status == 0xf0 || status == 0xf7) {
            in.Skip(in.VarLen());
            continue;
        }
        if (status >= 0xf0) throw TMidiError("неизвестное системное событие");
        running = status;
        TMidiMessage m;
        m.Status = status;
        m.Data1 = in.Byte() & 0x7f;
        if (DataBytes(status) == 2) m.Data2 = in.Byte() & 0x7f;
        out.push_back({tick, track, order++, 0, m, false});
    }
    throw TMidiError("у дорожки нет конца");
}

} // namespace

TMidiSong ParseMidi(const std::vector<std::uint8_t>& bytes, int sampleRate) {
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd"))
        throw TMidiError("это не стандартный MIDI-файл");
    const std::uint32_t headerLength = Big(bytes, 4, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        throw TMidiError("заголовок MIDI-файла повреждён");
    const std::uint32_t format = Big(bytes, 8, 2);
    const std::uint32_t tracks = Big(bytes, 10, 2);
    const std::uint32_t division = Big(bytes, 12, 2);
    if (format > 1)
        throw TMidiError("формат MIDI-файла " + std::to_string(format) + " не поддерживается");
    if (tracks == 0) throw TMidiError("в MIDI-файле нет дорожек");
    if (division == 0) throw TMidiError("в MIDI-файле нулевое деление четверти");

    std::vector<TTimed> events;
    std::uint64_t endTick = 0;
    std::size_t at = 8 + headerLength;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        // Chunks of other kinds may lie between the tracks; they are skipped.
        for (;;) {
            if (bytes.size() - at < 8) throw TMidiError("MIDI-файл обрывается: не хватает дорожек");
            const std::uint32_t length = Big(bytes, at + 4, 4);
            if (length > bytes.size() - at - 8) throw TMidiError("дорожка MIDI-файла обрывается");
            const bool isTrack =
                std::equal(bytes.begin() + long(at), bytes.begin() + long(at) + 4, "MTrk");
            at += 8;
            if (isTrack) {
                endTick =
                    std::max(endTick, ReadTrack(TReader(bytes, at, at + length), int(t), events));
                at += length;
                break;
            }
            at += length;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const TTimed& a, const TTimed& b) {
        if (a.Tick != b.Tick) return a.Tick < b.Tick;
        if (a.Track != b.Track) return a.Track < b.Track;
        return a.Order < b.Order;
    });

    // Seconds a tick: SMPTE time is fixed; metrical time follows the tempo changes.
    const bool smpte = division & 0x8000;
    double secondsPerTick;
    if (smpte) {
        const int fps = -int(std::int8_t(division >> 8));
        const int perFrame = int(division & 0xff);
        if (fps <= 0 || perFrame <= 0) throw TMidiError("неверное деление времени SMPTE");
        secondsPerTick = 1.0 / (fps * perFrame);
    } else {
        secondsPerTick = 0.5 / division; // 120 beats a minute until a tempo is set
    }
    TMidiSong song;
    double seconds = 0;
    std::uint64_t tick = 0;
    const auto frameAt = [&](std::uint64_t t) {
        return std::uint64_t(
            std::llround((seconds + double(t - tick) * secondsPerTick) * sampleRate));
    };
    for (const TTimed& e : events) {
        seconds += double(e.Tick - tick) * secondsPerTick;
        tick = e.Tick;
        if (e.IsTempo) {
            if (!smpte) secondsPerTick = e.Tempo / 1e6 / division;
            continue;
        }
        TMidiMessage m = e.Message;
        m.Frame = frameAt(tick);
        song.Messages.push_back(m);
    }
    song.EndFrame = frameAt(std::max(endTick, tick));
    return song;
}

} // namespace zel::snd
