// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel::fuzz {

// The bytes as a script for the replay tool's session, one line per '\n'; the session's
// answers and state are checked after every line.
int FuzzSimProtocol(const std::uint8_t* data, std::size_t size);

// The bytes as a position and a sequence of rips through TMatch; every rip is checked against
// a plain model of the rules, and DropTiles and CloseEmptyColumns alone against the same model
// on the raw grid. Layout in RipSettleEntry.cpp.
int FuzzRipSettle(const std::uint8_t* data, std::size_t size);

// The bytes as a network peer's stream through the framing and the message decoder, and as a
// recipe of well-formed messages that must all be accepted. Layout in NetMessageEntry.cpp.
int FuzzNetMessage(const std::uint8_t* data, std::size_t size);

// The bytes as steps: frames anyone may send and frames sealed for us, resent, held back,
// tampered with or cut, through the opener of sealed messages. Layout in SealedOpenEntry.cpp.
int FuzzSealedOpen(const std::uint8_t* data, std::size_t size);

using TFuzzEntry = int (*)(const std::uint8_t*, std::size_t);

// The entry by its target name ("sim_protocol", "rip_settle", "net_message", "sealed_open");
// nullptr for an unknown name.
TFuzzEntry FindFuzzEntry(std::string_view name);

} // namespace zel::fuzz
