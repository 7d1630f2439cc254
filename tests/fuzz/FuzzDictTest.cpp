// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzer's dictionary holds every command word the replay session takes, so a new command is
// found at once rather than by chance.
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The quoted entries of a libFuzzer dictionary, as written between the quotes.
std::set<std::string> Entries(const char* path) {
    std::ifstream in(path);
    std::set<std::string> entries;
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        entries.insert(line.substr(open + 1, close - open - 1));
    }
    return entries;
}

TEST(FuzzDictionary, HoldsEveryCommandWord) {
    const std::set<std::string> entries = Entries(ZEL_SIM_PROTOCOL_DICT);
    ASSERT_FALSE(entries.empty()) << ZEL_SIM_PROTOCOL_DICT;
    for (std::string_view word : zel::sim::TSimSession::Commands) {
        const std::string w(word);
        EXPECT_TRUE(entries.count(w) || entries.count(w + " ")) << w;
    }
}

} // namespace
