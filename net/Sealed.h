// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Internet play's messages, sealed: from the invitation code, a slow key derivation gives the
// relay's topic and one key per direction; every message travels encrypted and authenticated
// with a counter, so whoever carries or watches it can neither read, alter, inject, replay nor
// reflect one. net/PROTOCOL.md describes the layout.

#include "net/Invite.h"
#include "net/Protocol.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zel::net {

// libsodium made ready for use, once per process; false when it cannot be (no random source).
bool SodiumReady();

// A fresh invitation code from libsodium's random source, every code equally likely.
TInvite MakeInvite();

// Which way a message goes; each direction has its own key and counter.
enum TDirection : std::uint8_t { drHostToGuest, drGuestToHost };

// Argon2id's cost: passes over the memory, and the memory. InviteKdfCost is measured by
// bench/invite_bench (about half a second here); tests pass a cheap one.
struct TKdfCost {
    unsigned long long Passes;
    std::size_t MemoryBytes;
};
inline constexpr TKdfCost InviteKdfCost{3, std::size_t(128) << 20};

inline constexpr int SealKeyBytes = 32;
using TSealKey = std::array<unsigned char, SealKeyBytes>;

// What both sides derive from the code, once per join.
struct TInviteKeys {
    QByteArray Topic;                     // "zelvary/1/" and 32 hex digits: names the match only
    std::array<TSealKey, 2> Keys{};       // by TDirection
    QByteArray Inbound(bool host) const;  // the topic a side listens on
    QByteArray Outbound(bool host) const; // the topic a side publishes to
};

// Slow on purpose: cost.Passes and cost.MemoryBytes of Argon2id. Nothing when the memory
// cannot be had.
std::optional<TInviteKeys> DeriveInviteKeys(const TInvite& code,
                                            const TKdfCost& cost = InviteKdfCost);

inline constexpr int SealVersion = 1;
inline constexpr int SealHeaderBytes = 1 + 8; // version, counter (big-endian)
inline constexpr int SealTagBytes = 16;       // Poly1305
inline constexpr int SealOverheadBytes = SealHeaderBytes + SealTagBytes;
// The largest message sealed: one whole frame of the match protocol.
inline constexpr int MaxSealedPlainBytes = FrameHeaderBytes + MaxFrameBytes;
inline constexpr int MaxSealedBytes = MaxSealedPlainBytes + SealOverheadBytes;

// Seals one direction's messages, counting from 1.
class TSealer {
  public:
    explicit TSealer(const TSealKey& key);
    ~TSealer();
    TSealer(const TSealer&) = delete;
    TSealer& operator=(const TSealer&) = delete;

    // Nothing for a message over MaxSealedPlainBytes, or once the counter is spent.
    std::optional<QByteArray> Seal(QByteArrayView plain);
    std::uint64_t LastCounter() const { return Counter; }

  private:
    TSealKey Key;
    std::uint64_t Counter = 0;
};

// Opens the other direction's messages: only authentic ones with a counter above the last
// accepted. Whatever fails is dropped and counted, never shown.
class TOpener {
  public:
    enum TResult : std::uint8_t {
        orOpened,
        orDuplicate, // authentic but not newer: a resent or replayed message, dropped quietly
        orRejected,  // too short, too long, another version, or it fails authentication
    };

    explicit TOpener(const TSealKey& key);
    ~TOpener();
    TOpener(const TOpener&) = delete;
    TOpener& operator=(const TOpener&) = delete;

    // `plain` holds the message only for orOpened.
    TResult Open(QByteArrayView sealed, QByteArray& plain);

    std::uint64_t LastCounter() const { return Counter; }
    std::uint64_t Rejected() const { return RejectedCount; }
    std::uint64_t Duplicates() const { return DuplicateCount; }

  private:
    TSealKey Key;
    std::uint64_t Counter = 0;
    std::uint64_t RejectedCount = 0;
    std::uint64_t DuplicateCount = 0;
};

} // namespace zel::net
