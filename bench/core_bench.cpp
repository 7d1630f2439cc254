// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the game core: whole random matches, single rips, deals.
#include "core/Field.h"
#include "core/Match.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace zel;

// A random plain tile: from a random cell, the next plain one in grid order.
int PickPlainCell(const TTileGrid& grid, IRandomSource& player) {
    const int start = player.Random(FieldCells);
    // Walks at most one full lap from the random start, wrapping at the end of the grid; -1 means
    // that no cell is plain.
    for (int i = 0; i < FieldCells; ++i) {
        const int cell = (start + i) % FieldCells;
        if (IsPlain(grid[cell])) return cell;
    }
    return -1;
}

// Deal, draws and rips until the match is over; returns the number of rips.
int PlayMatch(std::uint64_t seed) {
    TSeededRandom random(seed);
    // The picks come from a generator of their own, so they use up none of the match's random
    // numbers, and one seed repeats the whole match.
    TSeededRandom player(~seed);
    TMatch match(random);
    // A live view, not a snapshot: both loops below end only because the calls on match change
    // what s shows.
    const TMatchState& s = match.State();
    match.StartMatch();
    int rips = 0;
    while (s.Phase != tpMatchOver) {
        match.AcknowledgeHandover();
        match.BeginDraw();
        match.DrawTick();
        match.EndDraw();
        while (s.Phase == tpRipping) {
            const int cell = PickPlainCell(s.Grid, player);
            // The grid is stored column by column, so cell FieldRows is column 1, row 0.
            const int col = cell / FieldRows, row = cell % FieldRows;
            match.BeginRip(col, row);
            match.CompleteRip(col, row);
            ++rips;
        }
    }
    return rips;
}

void BM_FullMatch(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::int64_t rips = 0;
    for (auto _ : state) {
        // Each iteration plays a different match, but the seeds start from 1 again on every run,
        // so runs stay comparable.
        const int n = PlayMatch(seed++);
        benchmark::DoNotOptimize(n);
        rips += n;
    }
    state.counters["matches"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Matches differ in length, so rips are added up and reported per second separately.
    state.counters["rips"] =
        benchmark::Counter(static_cast<double>(rips), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullMatch);

// One rip on a freshly dealt field, the field restored before each rip.
void BM_CompleteRip(benchmark::State& state) {
    // The fields are dealt and their cells picked before timing starts; the loop then cycles
    // through them.
    constexpr int Positions = 64;
    struct TPosition {
        TTileGrid Grid;
        int Col, Row;
    };
    std::vector<TPosition> positions;
    TSeededRandom random(7);
    for (int i = 0; i < Positions; ++i) {
        TPosition p{};
        DealField(p.Grid, random);
        const int cell = PickPlainCell(p.Grid, random);
        p.Col = cell / FieldRows;
        p.Row = cell % FieldRows;
        positions.push_back(p);
    }
    TMatch match(random);
    TMatchState& s = match.MutableState();
    std::size_t i = 0;
    for (auto _ : state) {
        const TPosition& p = positions[i++ % Positions];
        // Energies and rips left are reset along with the grid, so earlier rips cannot run the
        // match down. This copying is part of the measured time.
        s.Grid = p.Grid;
        s.Energy[sdRoaches] = s.Energy[sdFlies] = StartEnergy;
        s.RipsLeft = MaxRipsPerTurn;
        match.CompleteRip(p.Col, p.Row);
        benchmark::DoNotOptimize(s.Grid.data());
    }
    state.counters["rips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompleteRip);

void BM_DealField(benchmark::State& state) {
    TSeededRandom random(3);
    TTileGrid grid{};
    for (auto _ : state) {
        // The generator runs on between iterations, so the time is an average over many different
        // deals.
        DealField(grid, random);
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["deals"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DealField);

} // namespace

BENCHMARK_MAIN();
