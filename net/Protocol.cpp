// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Protocol.h"

#include "net/Texts.h"

#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QRandomGenerator>

#include <arpa/inet.h>

#include <limits>

namespace zel::net {

namespace {

// The map's keys, one small integer per field.
enum TKey : std::uint8_t {
    // These numbers travel on the wire: renumbering one makes two builds misread each other, while
    // a key the decoder does not ask for is simply ignored.
    kyKind = 0,
    kyVersion = 1,
    kyGameVersion = 2,
    kyCode = 3,
    kyName = 4,
    kyReason = 5,
    kySeed = 6,
    kyCount = 7,
    kyCol = 8,
    kyRow = 9,
    kyTurn = 10,
    kyDigest = 11,
};

constexpr int DigestBytes = 8;
constexpr int MaxCodeText = 16; // a wrong code is still a code: refused by the host, not here

// Writes the digest high byte first: i = 0 shifts by 56 and i = 7 by 0, so 0x0102030405060708
// becomes the bytes 01 to 08 in that order. DecodePayload rebuilds it in the same order, whatever
// the machine's endianness.
QByteArray DigestBytesOf(std::uint64_t digest) {
    QByteArray bytes(DigestBytes, '\0');
    for (int i = 0; i < DigestBytes; ++i)
        bytes[i] = static_cast<char>((digest >> (8 * (DigestBytes - 1 - i))) & 0xff);
    return bytes;
}

// A missing key yields an undefined value, which is no integer, so an absent field and one of the
// wrong type both come back as nothing.
std::optional<std::int64_t> Integer(const QCborMap& map, TKey key) {
    const QCborValue v = map.value(key);
    if (!v.isInteger()) return std::nullopt;
    return v.toInteger();
}

// The limit counts UTF-16 units, so a character outside the basic plane uses two of them. A text
// that is too long is refused whole, never cut.
std::optional<QString> Text(const QCborMap& map, TKey key, int maxLength) {
    const QCborValue v = map.value(key);
    if (!v.isString()) return std::nullopt;
    QString s = v.toString();
    if (s.size() > maxLength) return std::nullopt;
    // Line breaks, controls and invisible format characters, such as those that reverse the
    // writing direction, would let a peer's text disturb the place where it is shown.
    for (QChar c : s)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return std::nullopt;
    return s;
}

bool InRange(std::int64_t v, std::int64_t low, std::int64_t high) {
    return v >= low && v <= high;
}

} // namespace

QByteArray EncodePayload(const TMessage& m) {
    QCborMap map;
    map.insert(kyKind, int(m.Kind));
    // There is no default, so a compiler that checks enum switches can point out a kind added to
    // TMessageKind but not here.
    switch (m.Kind) {
    case mkHello:
        // A hello is a welcome plus the join code, so it adds the code and falls through for the
        // shared fields.
        map.insert(kyCode, m.Code);
        [[fallthrough]];
    case mkWelcome:
        map.insert(kyVersion, qint64(m.Version));
        map.insert(kyGameVersion, m.GameVersion);
        map.insert(kyName, m.Name);
        break;
    case mkRefusal:
        map.insert(kyReason, m.Reason);
        map.insert(kyVersion, qint64(m.Version));
        break;
    case mkSeed:
        // CBOR integers are held here as signed 64-bit values, so the top bit is cleared to keep
        // the seed from turning negative, which DecodePayload refuses. Only the low 63 bits
        // arrive: 0x8000000000000005 is received as 5, and both sides must deal from that masked
        // value to get the same field.
        map.insert(kySeed, qint64(m.Seed & std::numeric_limits<qint64>::max()));
        break;
    case mkNamesReady:
        map.insert(kyName, m.Name);
        break;
    case mkDrawStop:
        map.insert(kyCount, qint64(m.Count));
        break;
    case mkRip:
        map.insert(kyCol, qint64(m.Col));
        map.insert(kyRow, qint64(m.Row));
        break;
    case mkDigest:
        map.insert(kyTurn, qint64(m.Turn));
        // The digest needs all 64 bits, so it goes as a byte string instead of a signed integer.
        map.insert(kyDigest, DigestBytesOf(m.Digest));
        break;
    case mkLeave:
        map.insert(kyReason, m.Reason);
        break;
    case mkAcknowledge:
    case mkDrawStart:
    case mkAgain:
    case mkHeartbeat:
        break;
    }
    return map.toCborValue().toCbor();
}

QByteArray EncodeFrame(const TMessage& message) {
    const QByteArray payload = EncodePayload(message);
    QByteArray frame;
    frame.reserve(FrameHeaderBytes + payload.size());
    // High byte first: a payload of 300 bytes (0x012C) is preceded by 01 2C, which
    // TFrameReader::Next puts together again.
    frame.append(static_cast<char>((payload.size() >> 8) & 0xff));
    frame.append(static_cast<char>(payload.size() & 0xff));
    frame.append(payload);
    return frame;
}

// Checks run from the outside in: size, CBOR syntax, map, kind, then the fields of that kind. Any
// failure drops the whole message, so a caller never sees one that is partly filled.
std::optional<TMessage> DecodePayload(const QByteArray& payload) {
    if (payload.isEmpty() || payload.size() > MaxFrameBytes) return std::nullopt;
    QCborStreamReader reader(payload);
    const QCborValue value = QCborValue::fromCbor(reader);
    // The reader stops after one CBOR value, so an offset short of the payload's end means
    // trailing bytes, and these are refused as well.
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != payload.size())
        return std::nullopt;
    if (!value.isMap()) return std::nullopt;
    const QCborMap map = value.toMap();

    const auto kind = Integer(map, kyKind);
    // The range test must come before the cast to TMessageKind. It is enough because the kinds run
    // from 1 to 13 without a gap; a hole in the numbering would let an unknown kind through.
    if (!kind || !InRange(*kind, mkHello, LastMessageKind)) return std::nullopt;
    TMessage m;
    m.Kind = static_cast<TMessageKind>(*kind);

    switch (m.Kind) {
    case mkHello: {
        const auto code = Text(map, kyCode, MaxCodeText);
        if (!code) return std::nullopt;
        m.Code = *code;
        [[fallthrough]];
    }
    case mkWelcome: {
        const auto version = Integer(map, kyVersion);
        const auto game = Text(map, kyGameVersion, MaxVersionLength);
        const auto name = Text(map, kyName, MaxNameLength);
        // Only the range of the version is checked, not its equality with ProtocolVersion: a peer
        // with another version still decodes, so the caller can compare and answer it.
        if (!version || !game || !name || !InRange(*version, 0, 0xffff)) return std::nullopt;
        m.Version = *version;
        m.GameVersion = *game;
        m.Name = *name;
        break;
    }
    case mkRefusal: {
        const auto reason = Integer(map, kyReason);
        const auto version = Integer(map, kyVersion);
        if (!reason || !version || !InRange(*reason, rfWrongCode, LastRefusal) ||
            !InRange(*version, 0, 0xffff))
            return std::nullopt;
        m.Reason = int(*reason);
        m.Version = *version;
        break;
    }
    case mkSeed: {
        const auto seed = Integer(map, kySeed);
        // EncodePayload never produces a negative seed, so one that arrives is malformed.
        if (!seed || *seed < 0) return std::nullopt;
        m.Seed = std::uint64_t(*seed);
        break;
    }
    case mkNamesReady: {
        const auto name = Text(map, kyName, MaxNameLength);
        if (!name) return std::nullopt;
        m.Name = *name;
        break;
    }
    case mkDrawStop: {
        // Any integer: a count outside 1..5 is the session's to refuse, by the rules.
        const auto count = Integer(map, kyCount);
        if (!count) return std::nullopt;
        m.Count = *count;
        break;
    }
    case mkRip: {
        const auto col = Integer(map, kyCol);
        const auto row = Integer(map, kyRow);
        // Like the count, the column and row may be any integer here and must be checked against
        // the grid before they are used as indices.
        if (!col || !row) return std::nullopt;
        m.Col = *col;
        m.Row = *row;
        break;
    }
    case mkDigest: {
        const auto turn = Integer(map, kyTurn);
        const QCborValue digest = map.value(kyDigest);
        if (!turn || *turn < 0 || !digest.isByteArray()) return std::nullopt;
        const QByteArray bytes = digest.toByteArray();
        if (bytes.size() != DigestBytes) return std::nullopt;
        m.Turn = *turn;
        // Each byte pushes the earlier ones up by eight bits, starting from a zero Digest. The
        // cast to unsigned char matters where char is signed: a byte of 0xff would otherwise widen
        // to all ones and overwrite the bits already gathered.
        for (char b : bytes)
            m.Digest = (m.Digest << 8) | static_cast<unsigned char>(b);
        break;
    }
    case mkLeave: {
        const auto reason = Integer(map, kyReason);
        if (!reason || !InRange(*reason, lrPlayer, LastLeaveReason)) return std::nullopt;
        m.Reason = int(*reason);
        break;
    }
    case mkAcknowledge:
    case mkDrawStart:
    case mkAgain:
    case mkHeartbeat:
        break;
    }
    return m;
}

// Call it repeatedly after each Append until it stops returning frFrame, since one read may hold
// several frames. The payload is written only for frFrame.
TFrameReader::TResult TFrameReader::Next(QByteArray& payload) {
    if (Buffer.size() < FrameHeaderBytes) return frNeedMore;
    const int length =
        (static_cast<unsigned char>(Buffer[0]) << 8) | static_cast<unsigned char>(Buffer[1]);
    // The length is judged as soon as its two bytes are in, so an oversized frame is refused
    // without buffering its body. Nothing is removed then: later calls give frBadFrame again, and
    // the stream cannot be picked up past this point.
    if (length == 0 || length > MaxFrameBytes) return frBadFrame;
    if (Buffer.size() < FrameHeaderBytes + length) return frNeedMore;
    payload = Buffer.mid(FrameHeaderBytes, length);
    Buffer.remove(0, FrameHeaderBytes + length);
    return frFrame;
}

namespace {

// An IPv6 address as the system writes one, with or without a zone ("fe80::1%eth0"). The C
// library reads it: the network libraries stay out of the program until network play is used.
bool IsIpv6(const QString& text) {
    const qsizetype zone = text.indexOf('%');
    const QByteArray address = (zone < 0 ? text : text.left(zone)).toLatin1();
    // inet_pton stops at the first zero byte, so "::1" followed by a NUL and more text would
    // otherwise pass as "::1".
    if (address.contains('\0')) return false;
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.constData(), &parsed) == 1;
}

} // namespace

// The shape decides how colons are read: brackets enclose an IPv6 address, two or more colons
// without brackets are one bare IPv6 address, and a single colon separates the port. "[::1]:80"
// gives host "::1" and port 80, while "::1" keeps the default port. A zone stays part of Host.
std::optional<THostPort> ParseHostPort(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    THostPort result;
    QString portText;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0) return std::nullopt;
        result.Host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(':')) return std::nullopt;
            portText = rest.mid(1);
            // A colon with nothing after it is an error, not a request for the default port.
            if (portText.isEmpty()) return std::nullopt;
        }
        if (!IsIpv6(result.Host)) return std::nullopt;
    } else if (text.count(':') > 1) {
        result.Host = text; // a bare IPv6 address has no port
        if (!IsIpv6(result.Host)) return std::nullopt;
    } else {
        const qsizetype colon = text.indexOf(':');
        result.Host = colon < 0 ? text : text.left(colon);
        if (colon >= 0) {
            portText = text.mid(colon + 1);
            if (portText.isEmpty()) return std::nullopt;
        }
    }
    if (result.Host.isEmpty()) return std::nullopt;
    // IsIpv6 does not look at what follows the '%', so this loop also covers the zone.
    for (QChar c : result.Host)
        if (c.isSpace() || c == '/' || c == '@') return std::nullopt;
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        // toUInt ignores surrounding blanks, so "host: 80" would pass without this look at each
        // character.
        for (QChar c : portText)
            if (!c.isDigit()) ok = false;
        if (!ok || port == 0 || port > 0xffff) return std::nullopt;
        result.Port = static_cast<std::uint16_t>(port);
    }
    return result;
}

// Compares with ASCII digits, since QChar::isDigit would also accept the digits of other scripts.
bool IsJoinCode(const QString& text) {
    if (text.size() != CodeLength) return false;
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

QString MakeJoinCode() {
    // The bound is exclusive and must stay ten to the power of CodeLength. Padding with zeros
    // keeps small numbers at full length: 42 becomes "000042".
    const quint32 n = QRandomGenerator::system()->bounded(1000000u);
    return QStringLiteral("%1").arg(n, CodeLength, 10, QLatin1Char('0'));
}

// The address is judged first, so when both fields are wrong only its error is reported. The code
// is trimmed for the check but not handed back.
TJoinTarget ReadJoinForm(const QString& address, const QString& code) {
    TJoinTarget target;
    target.Where = ParseHostPort(address);
    if (!target.Where)
        target.Error = text::BadAddress(address.trimmed());
    else if (!IsJoinCode(code.trimmed()))
        target.Error = text::BadCode();
    // A good address with a bad code must not leave a target to connect to, so a non-empty Error
    // clears Where.
    if (!target.Error.isEmpty()) target.Where.reset();
    return target;
}

} // namespace zel::net
