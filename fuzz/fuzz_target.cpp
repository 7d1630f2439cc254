// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's entry; ZEL_FUZZ_TARGET names the fuzz entry this executable drives.
#include "fuzz/FuzzEntries.h"

namespace {
const zel::fuzz::TFuzzEntry Entry = zel::fuzz::FindFuzzEntry(ZEL_FUZZ_TARGET);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Entry(data, size);
}
