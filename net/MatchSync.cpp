// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/MatchSync.h"

namespace zel::net {

// Gives repeatable random numbers and a 64-bit digest of a match: equal State gives equal draws,
// and equal match states give equal digests, so two copies can be compared.
std::uint64_t TDealRandom::Next() {
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int TDealRandom::Random(int n) {
    if (n <= 1) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    // For n = 6 the top four values are redrawn, leaving a multiple of 6. An n of 1 or less draws
    // nothing.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range; // no bias
    std::uint64_t v;
    do
        v = Next();
    while (v >= limit);
    return static_cast<int>(v % range);
}

namespace {

struct TFnv {
    std::uint64_t Hash = 0xcbf29ce484222325ULL;
    void Byte(std::uint8_t b) {
        Hash ^= b;
        Hash *= 0x100000001b3ULL;
    }
    void Int(std::int64_t v) {
        // Low byte first, whatever the machine's byte order.
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    void Text(const std::string& s) {
        // The length keeps "ab", "c" apart from "a", "bc".
        Int(static_cast<std::int64_t>(s.size()));
        for (char c : s)
            Byte(static_cast<std::uint8_t>(c));
    }
};

} // namespace

std::uint64_t StateDigest(const TMatchState& s) {
    TFnv f;
    f.Text(s.PlayerName[sdRoaches]);
    f.Text(s.PlayerName[sdFlies]);
    for (TTileKind k : s.Grid)
        f.Byte(k);
    f.Int(s.Energy[sdRoaches]);
    f.Int(s.Energy[sdFlies]);
    f.Int(s.CurrentSide);
    f.Int(s.RipsLeft);
    f.Int(s.Phase);
    return f.Hash;
}

} // namespace zel::net
