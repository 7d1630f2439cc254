// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzEntries.h"

namespace zel::fuzz {

// Maps a target name to its entry by exact, case-sensitive comparison; callers must test for
// nullptr before calling the result.
TFuzzEntry FindFuzzEntry(std::string_view name) {
    if (name == "sim_protocol") return FuzzSimProtocol;
    if (name == "rip_settle") return FuzzRipSettle;
    if (name == "net_message") return FuzzNetMessage;
    if (name == "sealed_open") return FuzzSealedOpen;
    return nullptr;
}

} // namespace zel::fuzz
