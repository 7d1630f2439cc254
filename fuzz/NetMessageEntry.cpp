// SPDX-License-Identifier: GPL-3.0-or-later
// The network match's framing and message decoder, from both ends.
//
// Layout of an input: byte 0 is the chunk size (1 + b % 16) in which the rest arrives, as a
// peer's stream would, through TFrameReader and DecodePayload. Whatever is accepted must be in
// range and come back the same through encoding. Then the same bytes are read as a recipe of
// well-formed messages (one kind byte, then the fields it needs): every such message must be
// accepted, unchanged. The recipe is the reference for what the decoder has to take.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntries.h"

#include "net/Protocol.h"

#include <QString>

#include <cstring>
#include <limits>

namespace zel::fuzz {

namespace {

using namespace zel::net;

void CheckAccepted(const TMessage& m) {
    ZEL_FUZZ_CHECK(m.Kind >= mkHello && m.Kind <= LastMessageKind, "a known kind");
    ZEL_FUZZ_CHECK(m.Name.size() <= MaxNameLength, "a name of at most 12");
    ZEL_FUZZ_CHECK(m.GameVersion.size() <= MaxVersionLength, "a short version text");
    for (QChar c : m.Name)
        ZEL_FUZZ_CHECK(c.category() != QChar::Other_Control, "no control character in a name");
    if (m.Kind == mkRefusal)
        ZEL_FUZZ_CHECK(m.Reason >= rfWrongCode && m.Reason <= LastRefusal, "a known refusal");
    if (m.Kind == mkLeave)
        ZEL_FUZZ_CHECK(m.Reason >= lrPlayer && m.Reason <= LastLeaveReason, "a known reason");
    if (m.Kind == mkSeed)
        ZEL_FUZZ_CHECK(m.Seed <= std::uint64_t(std::numeric_limits<std::int64_t>::max()),
                       "a seed that fits");
    const auto again = DecodePayload(EncodePayload(m));
    ZEL_FUZZ_CHECK(again && *again == m, "an accepted message survives its own encoding");
}

void ReadAsStream(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t chunk = 1 + data[0] % 16;
    TFrameReader reader;
    QByteArray payload;
    for (std::size_t i = 1; i < size; i += chunk) {
        const std::size_t n = std::min(chunk, size - i);
        reader.Append(reinterpret_cast<const char*>(data + i), qsizetype(n));
        for (;;) {
            const auto result = reader.Next(payload);
            if (result == TFrameReader::frBadFrame) return; // the session closes here
            if (result == TFrameReader::frNeedMore) break;
            ZEL_FUZZ_CHECK(payload.size() >= 1 && payload.size() <= MaxFrameBytes,
                           "a frame within the limit");
            if (const auto m = DecodePayload(payload)) CheckAccepted(*m);
        }
        ZEL_FUZZ_CHECK(reader.Buffered() < FrameHeaderBytes + MaxFrameBytes + qsizetype(chunk),
                       "at most one unfinished frame is held");
    }
}

// Bytes taken one by one from the input; zeros once it runs out.
struct TBytes {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    bool Done() const { return At >= Size; }
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    QString Text(int maxLength, const char16_t* alphabet) {
        const int length = Byte() % (maxLength + 1);
        const qsizetype letters = qsizetype(std::char_traits<char16_t>::length(alphabet));
        QString s;
        for (int i = 0; i < length; ++i)
            s += QChar(alphabet[Byte() % letters]);
        return s;
    }
};

const char16_t* const NameLetters = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ 0123456789-_.!ABCXYZ";
const char16_t* const CodeLetters = u"0123456789x ";
const char16_t* const VersionLetters = u"0123456789.-~+abcrc";

TMessage Recipe(TBytes& in) {
    TMessage m;
    m.Kind = static_cast<TMessageKind>(mkHello + in.Byte() % LastMessageKind);
    switch (m.Kind) {
    case mkHello:
        m.Code = in.Text(16, CodeLetters);
        [[fallthrough]];
    case mkWelcome:
        m.Version = (in.Byte() << 8) | in.Byte();
        m.GameVersion = in.Text(MaxVersionLength, VersionLetters);
        m.Name = in.Text(MaxNameLength, NameLetters);
        break;
    case mkRefusal:
        m.Reason = rfWrongCode + in.Byte() % LastRefusal;
        m.Version = (in.Byte() << 8) | in.Byte();
        break;
    case mkSeed:
        m.Seed = in.U64() & std::uint64_t(std::numeric_limits<std::int64_t>::max());
        break;
    case mkNamesReady:
        m.Name = in.Text(MaxNameLength, NameLetters);
        break;
    case mkDrawStop:
        m.Count = std::int64_t(in.U64());
        break;
    case mkRip:
        m.Col = std::int64_t(in.U64());
        m.Row = std::int64_t(in.U64());
        break;
    case mkDigest:
        m.Turn = std::int64_t(in.U64() >> 1);
        m.Digest = in.U64();
        break;
    case mkLeave:
        m.Reason = lrPlayer + in.Byte() % LastLeaveReason;
        break;
    case mkAcknowledge:
    case mkDrawStart:
    case mkAgain:
    case mkHeartbeat:
        break;
    }
    return m;
}

void ReadAsRecipe(const std::uint8_t* data, std::size_t size) {
    TBytes in{data, size};
    QByteArray stream;
    std::vector<TMessage> sent;
    while (!in.Done() && sent.size() < 64) {
        sent.push_back(Recipe(in));
        const QByteArray frame = EncodeFrame(sent.back());
        ZEL_FUZZ_CHECK(frame.size() <= FrameHeaderBytes + MaxFrameBytes,
                       "a well-formed message fits one frame");
        stream += frame;
    }
    TFrameReader reader;
    reader.Append(stream.constData(), stream.size());
    QByteArray payload;
    for (const TMessage& m : sent) {
        ZEL_FUZZ_CHECK(reader.Next(payload) == TFrameReader::frFrame, "each frame is cut out");
        const auto got = DecodePayload(payload);
        ZEL_FUZZ_CHECK(got.has_value(), "a well-formed message is accepted");
        ZEL_FUZZ_CHECK(*got == m, "and read as it was sent");
    }
    ZEL_FUZZ_CHECK(reader.Buffered() == 0, "nothing is left over");
}

} // namespace

int FuzzNetMessage(const std::uint8_t* data, std::size_t size) {
    ReadAsStream(data, size);
    ReadAsRecipe(data, size);
    return 0;
}

} // namespace zel::fuzz
