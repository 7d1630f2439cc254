// SPDX-License-Identifier: GPL-3.0-or-later
// What joining by an invitation code costs: Argon2id over the code, once per join, at the
// cost the game uses and at its neighbours, to choose it.
//
//   build/bin/invite_bench --benchmark_min_time=3
#include "net/Invite.h"
#include "net/Sealed.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace zel::net;

void DeriveKeys(benchmark::State& state, TKdfCost cost) {
    for (auto _ : state)
        if (!DeriveInviteKeys(TInvite{482917305}, cost)) std::abort();
    state.counters["MiB"] = double(cost.MemoryBytes >> 20);
    state.counters["passes"] = double(cost.Passes);
}

BENCHMARK_CAPTURE(DeriveKeys, game, InviteKdfCost)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeriveKeys, 64MiB_3, TKdfCost{3, std::size_t(64) << 20})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeriveKeys, 128MiB_2, TKdfCost{2, std::size_t(128) << 20})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeriveKeys, 128MiB_4, TKdfCost{4, std::size_t(128) << 20})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeriveKeys, 256MiB_2, TKdfCost{2, std::size_t(256) << 20})
    ->Unit(benchmark::kMillisecond);

// Sealing and opening one whole frame: what every message pays on the way.
void SealAndOpen(benchmark::State& state) {
    const TSealKey key{};
    TSealer sealer(key);
    TOpener opener(key);
    const QByteArray plain(MaxSealedPlainBytes, 'x');
    QByteArray opened;
    for (auto _ : state)
        if (opener.Open(*sealer.Seal(plain), opened) != TOpener::orOpened) std::abort();
}
BENCHMARK(SealAndOpen);

} // namespace

BENCHMARK_MAIN();
