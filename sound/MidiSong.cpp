// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MidiSong.h"

#include <QCoreApplication>

#include <algorithm>

namespace zel::snd {

// Checks a MIDI file held in memory before it is played, and leaves its bytes unchanged.
// ReadMidiSong tests the fixed header, then walks the chunks by their declared lengths until it
// has met as many tracks as the header promises. Each track goes through ReadTrack, which steps
// over the events with a bounded TReader and keeps nothing of them. Any failed check leaves as a
// TMidiError with its text translated, so a TMidiSong comes back only when all have passed.
TMidiError::TMidiError(const char* source)
    : std::runtime_error(QCoreApplication::translate("zel::snd", source).toStdString()) {}

namespace {

// FluidSynth's player holds at most this many tracks.
constexpr std::uint32_t MaxTracks = 128;

// A cursor over [from, to) of bytes it only refers to, so the vector must outlive it. mAt never
// passes mEnd, which keeps the subtraction in Skip from wrapping.
class TReader {
  public:
    TReader(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to)
        : mBytes(bytes), mAt(from), mEnd(to) {}

    bool AtEnd() const { return mAt >= mEnd; }
    std::uint8_t Byte() {
        if (mAt >= mEnd)
            throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "дорожка обрывается посреди события"));
        return mBytes[mAt++];
    }
    std::uint8_t Peek() const {
        if (mAt >= mEnd)
            throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "дорожка обрывается посреди события"));
        return mBytes[mAt];
    }
    // Seven bits a byte, highest first, a set top bit meaning that another follows: 0x81 0x48
    // gives 1 * 128 + 72 = 200. A fourth byte that still asks for more is refused, so the value
    // stays within 28 bits.
    std::uint32_t VarLen() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "неверная длина события"));
    }
    void Skip(std::uint32_t n) {
        if (n > mEnd - mAt)
            throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "дорожка обрывается посреди события"));
        mAt += n;
    }

  private:
    const std::vector<std::uint8_t>& mBytes;
    std::size_t mAt, mEnd;
};

// Big-endian, so 0x01 0xe0 gives 480. Nothing is bounds-checked here: the caller makes sure that n
// bytes lie at `at`, and n is at most 4.
std::uint32_t Big(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

// The meta events whose length the player insists on: end of track, tempo, SMPTE offset,
// time and key signature.
bool MetaLengthFits(std::uint8_t type, std::uint32_t length) {
    switch (type) {
    case 0x2f:
        return length == 0;
    case 0x51:
        return length == 3;
    case 0x54:
        return length == 5;
    case 0x58:
        return length == 4;
    case 0x59:
        return length == 2;
    default:
        return true;
    }
}

// Walks one track's events up to its end-of-track, which must come last.
void ReadTrack(TReader in) {
    // The last channel status, or 0 when none is in force and an event must bring its own.
    std::uint8_t running = 0;
    while (!in.AtEnd()) {
        in.VarLen();
        // Only peeked at: under running status this byte is already the event's first data byte
        // and must stay for the reads below.
        std::uint8_t status = in.Peek();
        if (status & 0x80)
            in.Byte();
        else if (running)
            status = running;
        else
            throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "событие без байта состояния"));
        if (status == 0xff) {
            running = 0; // system messages end the running status
            const std::uint8_t type = in.Byte();
            const std::uint32_t length = in.VarLen();
            if (!MetaLengthFits(type, length))
                throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "неверная длина метасобытия"));
            // The tempo is microseconds a quarter note: 0x07 0xa1 0x20 is 500000, or 120 beats a
            // minute.
            if (type == 0x51 && length == 3) {
                std::uint32_t tempo = std::uint32_t(in.Byte()) << 16;
                tempo |= std::uint32_t(in.Byte()) << 8;
                tempo |= in.Byte();
                if (tempo == 0) throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "нулевой темп"));
            } else {
                in.Skip(length);
            }
            if (type == 0x2f) return;
            continue;
        }
        if (status == 0xf0) {
            running = 0;
            in.Skip(in.VarLen());
            continue;
        }
        if (status >= 0xf0)
            throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "неизвестное системное событие"));
        // Only 0x80 to 0xef get this far, so a system status is never carried on to a later event.
        running = status;
        in.Byte();
        const std::uint8_t kind = status & 0xf0;
        // Program change and channel pressure have one data byte, the other channel messages two.
        if (kind != 0xc0 && kind != 0xd0) in.Byte();
    }
    throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "у дорожки нет конца"));
}

} // namespace

TMidiSong ReadMidiSong(std::vector<std::uint8_t> bytes) {
    // The size comes first: the header reads below rely on these 14 bytes.
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd"))
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "это не стандартный MIDI-файл"));
    if (Big(bytes, 4, 4) != 6)
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "заголовок MIDI-файла повреждён"));
    const std::uint32_t format = Big(bytes, 8, 2);
    const std::uint32_t tracks = Big(bytes, 10, 2);
    const std::uint32_t division = Big(bytes, 12, 2);
    if (format > 1)
        throw TMidiError(
            QCoreApplication::translate("zel::snd", "формат MIDI-файла %1 не поддерживается")
                .arg(format)
                .toStdString());
    if (tracks == 0) throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "в MIDI-файле нет дорожек"));
    if (tracks > MaxTracks)
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "в MIDI-файле больше 128 дорожек"));
    // With the top bit clear and zero refused next, the division is 1 to 32767 and can be divided
    // by.
    if (division & 0x8000)
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "время в кадрах SMPTE не поддерживается"));
    if (division == 0)
        throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "в MIDI-файле нулевое деление четверти"));

    std::size_t at = 14;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        // Chunks of other kinds may lie between the tracks; they are skipped.
        for (;;) {
            // `at` never exceeds the size, so the subtraction cannot wrap; the eight bytes are the
            // chunk's name and length.
            if (bytes.size() - at < 8)
                throw TMidiError(
                    QT_TRANSLATE_NOOP("zel::snd", "MIDI-файл обрывается: не хватает дорожек"));
            const std::uint32_t length = Big(bytes, at + 4, 4);
            if (length > bytes.size() - at - 8)
                throw TMidiError(QT_TRANSLATE_NOOP("zel::snd", "дорожка MIDI-файла обрывается"));
            const auto id = bytes.begin() + long(at);
            if (std::any_of(id, id + 4, [](std::uint8_t c) { return c & 0x80; }))
                throw TMidiError(
                    QT_TRANSLATE_NOOP("zel::snd", "MIDI-файл повреждён: неверное имя блока"));
            const bool isTrack = std::equal(id, id + 4, "MTrk");
            at += 8;
            if (isTrack) {
                ReadTrack(TReader(bytes, at, at + length));
                // The reader moved its own position, so the step to the next chunk comes from the
                // declared length.
                at += length;
                break;
            }
            at += length;
        }
    }
    return {std::move(bytes), int(division)};
}

} // namespace zel::snd
