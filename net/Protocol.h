// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The messages two machines exchange in a network match, their encoding and their framing.
// net/PROTOCOL.md describes the same on the wire; a change there changes ProtocolVersion.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace zel::net {

inline constexpr int ProtocolVersion = 1;
inline constexpr int MaxFrameBytes = 4096;  // payload of one frame, without its 2-byte length
inline constexpr int FrameHeaderBytes = 2;  // big-endian payload length
inline constexpr int MaxNameLength = 12;    // as the names window's edits take them
inline constexpr int MaxVersionLength = 32; // the game version's text
inline constexpr int CodeLength = 6;        // the join code: six decimal digits
inline constexpr std::uint16_t DefaultPort = 47122;
inline constexpr const char* ServiceType = "_zelvary._tcp";

enum TMessageKind : std::uint8_t {
    mkHello = 1,      // guest -> host: Version, GameVersion, Code, Name
    mkWelcome = 2,    // host -> guest: Version, GameVersion, Name
    mkRefusal = 3,    // host -> guest: Reason, Version
    mkSeed = 4,       // host -> guest: Seed of the next deal
    mkNamesReady = 5, // "Играть !" pressed: Name
    mkAcknowledge = 6,
    mkDrawStart = 7, // "ПУСК"
    mkDrawStop = 8,  // "СТОП": Count
    mkRip = 9,       // Col, Row
    mkDigest = 10,   // Turn, Digest
    mkAgain = 11,    // "Еще раз"
    mkLeave = 12,    // Reason
    mkHeartbeat = 13,
};
inline constexpr int LastMessageKind = mkHeartbeat;

// Why the host refuses a guest.
enum TRefusal : std::uint8_t {
    rfWrongCode = 1,
    rfWrongVersion = 2, // the host's protocol version travels along
    rfLocked = 3,       // too many wrong codes lately
    rfBusy = 4,         // another guest is already in
};
inline constexpr int LastRefusal = rfBusy;

// Why a side leaves.
enum TLeaveReason : std::uint8_t {
    lrPlayer = 1,   // the player left the network match
    lrMismatch = 2, // the two states differ
    lrFault = 3,    // the other side sent what the rules forbid
};
inline constexpr int LastLeaveReason = lrFault;

// One decoded message: Kind says which of the other fields it carries.
struct TMessage {
    TMessageKind Kind = mkHeartbeat;
    std::int64_t Version = 0;
    QString GameVersion;
    QString Code;
    QString Name;
    int Reason = 0; // TRefusal or TLeaveReason
    std::uint64_t Seed = 0;
    std::int64_t Count = 0;
    std::int64_t Col = 0;
    std::int64_t Row = 0;
    std::int64_t Turn = 0;
    std::uint64_t Digest = 0;

    friend bool operator==(const TMessage&, const TMessage&) = default;
};

// The payload of one message, CBOR, without the frame's length.
QByteArray EncodePayload(const TMessage& message);
// The frame of one message: its length, then its payload.
QByteArray EncodeFrame(const TMessage& message);

// A payload to a message; nothing when it is not exactly one well-formed message of a known
// kind with every field it needs, in range (unknown keys are ignored).
std::optional<TMessage> DecodePayload(const QByteArray& payload);

// Cuts the incoming byte stream into payloads; holds at most one unfinished frame.
class TFrameReader {
  public:
    enum TResult : std::uint8_t { frNeedMore, frFrame, frBadFrame };

    void Append(const char* data, qsizetype size) { Buffer.append(data, size); }
    // The next whole payload, or that more bytes are needed, or that the length is out of range.
    TResult Next(QByteArray& payload);
    qsizetype Buffered() const { return Buffer.size(); }

  private:
    QByteArray Buffer;
};

// "host", "host:port", "[v6]:port", "[v6]" or a bare IPv6 address; the port defaults.
struct THostPort {
    QString Host;
    std::uint16_t Port = DefaultPort;
    friend bool operator==(const THostPort&, const THostPort&) = default;
};
std::optional<THostPort> ParseHostPort(const QString& text);

// Six decimal digits.
bool IsJoinCode(const QString& text);
// A fresh six-digit code from the system's random source.
QString MakeJoinCode();

// What the join form's address and code say: where to connect, or the text that says what is
// wrong with them (net/Texts).
struct TJoinTarget {
    std::optional<THostPort> Where;
    QString Error;
};
TJoinTarget ReadJoinForm(const QString& address, const QString& code);

} // namespace zel::net
