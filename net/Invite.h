// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The invitation code of internet play: nine decimal digits, the one secret the two players
// share. Shown in three groups ("482-917-305"), typed with or without the dashes. Qt Core only:
// the program reads a code from its command line.

#include <QString>

#include <cstdint>
#include <optional>

namespace zel::net {

inline constexpr int InviteDigits = 9;
inline constexpr std::uint32_t InviteCodes = 1'000'000'000; // 000-000-000 … 999-999-999

struct TInvite {
    std::uint32_t Number = 0; // below InviteCodes

    // "482-917-305"
    QString Shown() const;
    // "482917305": what the keys are derived from
    QString Digits() const;

    friend bool operator==(const TInvite&, const TInvite&) = default;
};

// What a player typed or pasted: nine ASCII digits, optionally split by dashes or spaces
// between them; surrounding spaces are ignored. Nothing for anything else.
std::optional<TInvite> ParseInvite(const QString& typed);

// A fresh code: MakeInvite in net/Sealed.h, with the rest that needs libsodium.

} // namespace zel::net
