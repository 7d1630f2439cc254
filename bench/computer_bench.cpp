// SPDX-License-Identifier: GPL-3.0-or-later
// Time the computer player takes for one choice, on three kinds of position: fresh deals (the
// most tiles to weigh), middle games and end games with few plain tiles left, each with one to
// five rips left. Every position is timed once: the counters give the median and the slowest.
#include "core/Computer.h"
#include "core/Field.h"
#include "core/Match.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <time.h>
#include <vector>

namespace {

using namespace zel;

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int PlainTiles(const TTileGrid& grid) {
    return static_cast<int>(std::count_if(grid.begin(), grid.end(), IsPlain));
}

// The game's stages by the plain tiles left at most (a fresh deal has 150) and the energies
// both sides are given there. A real match seldom lasts to 30 plain tiles: the energies are
// topped up on the way so that the field gets there.
enum TStage { stFresh, stMiddle, stEnd, stAll };
constexpr std::array<int, 3> PlainTilesLeft = {150, 90, 30};
constexpr std::array<int, 3> StageEnergy = {StartEnergy, 120, 40};
constexpr int Deals = 12;

// Positions for the side to move: a fresh deal, then greedy rips until the stage's plain tiles
// are left; one position for each count of rips left, 1 to 5.
std::vector<TMatchState> Positions(TStage stage) {
    std::vector<TMatchState> out;
    TSeededRandom random(11);
    for (int i = 0; out.size() < Deals * MaxRipsPerTurn && i < 10 * Deals; ++i) {
        TMatch match(random);
        match.StartMatch();
        TMatchState& s = match.MutableState();
        while (s.Phase != tpMatchOver && PlainTiles(s.Grid) > PlainTilesLeft[stage]) {
            s.Energy.fill(StartEnergy);
            s.RipsLeft = 1;
            const auto cell = ChooseRip(pkGreedy, s, random);
            if (!cell) break;
            match.CompleteRip(cell->Col, cell->Row);
        }
        if (s.Phase == tpMatchOver) continue;
        s.Energy.fill(StageEnergy[stage]);
        s.Phase = tpRipping;
        for (int rips = 1; rips <= MaxRipsPerTurn; ++rips) {
            s.RipsLeft = rips;
            out.push_back(s);
        }
    }
    return out;
}

const std::vector<TMatchState>& StagePositions(TStage stage) {
    static const std::array<std::vector<TMatchState>, 4> all = [] {
        std::array<std::vector<TMatchState>, 4> a;
        for (TStage s : {stFresh, stMiddle, stEnd}) {
            a[s] = Positions(s);
            a[stAll].insert(a[stAll].end(), a[s].begin(), a[s].end());
        }
        return a;
    }();
    return all[stage];
}

// One iteration times a choice on every position of the stage.
void BM_Choice(benchmark::State& state) {
    const auto kind = static_cast<TPlayerKind>(state.range(0));
    const std::vector<TMatchState>& positions = StagePositions(static_cast<TStage>(state.range(1)));
    TSeededRandom random(5);
    std::vector<double> times;
    for (auto _ : state)
        for (const TMatchState& position : positions) {
            const double t0 = ThreadMs();
            const auto cell = ChooseRip(kind, position, random);
            times.push_back(ThreadMs() - t0);
            benchmark::DoNotOptimize(cell);
        }
    std::sort(times.begin(), times.end());
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

void Stages(benchmark::internal::Benchmark* b) {
    for (TPlayerKind kind : {pkGreedy, pkLookahead, pkAmateur, pkMaster, pkChampion})
        for (TStage stage : {stFresh, stMiddle, stEnd, stAll})
            b->Args({kind, stage});
}

// Player, stage (0 fresh, 1 middle, 2 end, 3 all three).
BENCHMARK(BM_Choice)
    ->ArgNames({"player", "stage"})
    ->Apply(Stages)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
