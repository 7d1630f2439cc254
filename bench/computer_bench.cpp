// SPDX-License-Identifier: GPL-3.0-or-later
// Time the computer player takes for one choice: on fresh deals (the most tiles to weigh) and on
// fields part-way through a match, with one rip left and with five (the deepest look ahead).
#include "core/Computer.h"
#include "core/Field.h"
#include "core/Match.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#include <vector>

namespace {

using namespace zel;

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Positions for the side to move: a fresh deal, then `greedyRips` rips by the greedy player.
std::vector<TMatchState> Positions(int greedyRips, int ripsLeft) {
    std::vector<TMatchState> out;
    TSeededRandom random(11);
    for (int i = 0; i < 32; ++i) {
        TMatch match(random);
        match.StartMatch();
        TMatchState& s = match.MutableState();
        for (int r = 0; r < greedyRips && s.Phase != tpMatchOver; ++r) {
            s.RipsLeft = 1;
            const auto cell = ChooseRip(pkGreedy, s, random);
            if (!cell) break;
            match.CompleteRip(cell->Col, cell->Row);
        }
        if (s.Phase == tpMatchOver) continue;
        s.RipsLeft = ripsLeft;
        s.Phase = tpRipping;
        out.push_back(s);
    }
    return out;
}

void BM_Choice(benchmark::State& state) {
    const auto kind = static_cast<TPlayerKind>(state.range(0));
    const std::vector<TMatchState> positions =
        Positions(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    TSeededRandom random(5);
    std::size_t i = 0;
    double worst = 0;
    for (auto _ : state) {
        const double t0 = ThreadMs();
        const auto cell = ChooseRip(kind, positions[i++ % positions.size()], random);
        worst = std::max(worst, ThreadMs() - t0);
        benchmark::DoNotOptimize(cell);
    }
    state.counters["worst_ms"] = worst;
}

// Player, greedy rips played before, rips left.
BENCHMARK(BM_Choice)
    ->ArgNames({"player", "played", "rips"})
    ->Args({pkGreedy, 0, 1})
    ->Args({pkAmateur, 0, 1})
    ->Args({pkAmateur, 0, 5})
    ->Args({pkMaster, 0, 1})
    ->Args({pkMaster, 0, 5})
    ->Args({pkMaster, 30, 5})
    ->Args({pkMaster, 60, 5})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
