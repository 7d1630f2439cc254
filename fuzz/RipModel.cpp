// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/RipModel.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/GridModel.h"

#include "core/Rip.h"
#include "core/Settle.h"

#include <algorithm>

namespace zel::fuzz {

namespace {

// C++ `%` keeps the sign of its left operand, so n is added before the second `%`: Wrap(-1, n)
// gives n - 1 and Wrap(n, n) gives 0.
int Wrap(int v, int n) {
    return (v % n + n) % n;
}

} // namespace

// Neighbours wrap round the field's edges, so a tile on the border still has a target. Kinds
// without a direction, insects and tkEmpty among them, give an empty list.
std::vector<int> ExpectedTargets(TTileKind kind, int col, int row) {
    const int up = CellIndex(col, Wrap(row - 1, FieldRows));
    const int down = CellIndex(col, Wrap(row + 1, FieldRows));
    const int left = CellIndex(Wrap(col - 1, FieldCols), row);
    const int right = CellIndex(Wrap(col + 1, FieldCols), row);
    std::vector<int> cells;
    switch (kind) {
    case tkUp:
        cells = {up};
        break;
    case tkDown:
        cells = {down};
        break;
    case tkLeft:
        cells = {left};
        break;
    case tkRight:
        cells = {right};
        break;
    case tkAll:
        cells = {up, down, left, right};
        break;
    default:
        break;
    }
    // Wrapping can put `up` after `down` (at row 0 it is the column's last cell), so only sorting
    // makes the list comparable.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Each function gets its own copy of the raw grid, so CloseEmptyColumns also meets tiles with
// holes beneath them, which CheckRip never hands to its model.
void CheckSettlingAlone(const TTileGrid& grid) {
    TTileGrid fallen = grid;
    DropTiles(fallen);
    ZEL_FUZZ_CHECK(fallen == Fallen(grid), "DropTiles: holes on top, tiles in their order");
    TTileGrid closed = grid;
    CloseEmptyColumns(closed);
    ZEL_FUZZ_CHECK(closed == ColumnsClosed(grid), "CloseEmptyColumns: runs shrink to n/8");
}

void CheckState(const TMatchState& s) {
    ZEL_FUZZ_CHECK(s.RipsLeft >= 0 && s.RipsLeft <= MaxRipsPerTurn, "RipsLeft in 0..5");
    ZEL_FUZZ_CHECK(s.CurrentSide == 0 || s.CurrentSide == 1, "side 0 or 1");
    for (TTileKind k : s.Grid)
        ZEL_FUZZ_CHECK(k <= tkEmpty, "kinds 0..7");
}

// One completed rip of (col, row) from the state `before`, as the rules say it must end.
void CheckRip(const TMatchState& before, const TMatchState& after, int col, int row,
              const std::vector<TEvent>& events) {
    const int index = CellIndex(col, row);
    // The core's own list supplies the order of the targets, which decides the order of the
    // notifications below; which cells it holds is checked apart, against ExpectedTargets.
    const TTargetList targets = RipTargets(before.Grid, col, row);
    std::vector<int> got;
    for (const TCell& t : targets)
        got.push_back(CellIndex(t.Col, t.Row));
    std::sort(got.begin(), got.end());
    ZEL_FUZZ_CHECK(got == ExpectedTargets(before.Grid[index], col, row), "targets by kind");

    TTileGrid grid = before.Grid;
    int e1 = before.Energy[sdRoaches];
    int e2 = before.Energy[sdFlies];
    // A reference, so every tile cost below lands on the side to move, while an insect's cost goes
    // by the insect's kind.
    int& own = before.CurrentSide == 0 ? e1 : e2;
    std::vector<TEvent> expected;
    grid[index] = tkEmpty;
    own -= TileCost;
    expected.push_back({TEvent::Energy, e1, e2});
    // Each notification carries the running totals. If side 0 rips a tile whose targets are two
    // plain tiles, a fly and a hole, e1 loses three TileCost in all, e2 loses one InsectCost, and
    // five events result: four Energy and one Killed.
    for (const TCell& t : targets) {
        TTileKind& cell = grid[CellIndex(t.Col, t.Row)];
        if (IsPlain(cell)) {
            own -= TileCost;
            expected.push_back({TEvent::Energy, e1, e2});
        } else if (IsInsect(cell)) {
            (cell == tkFly ? e2 : e1) -= InsectCost;
            expected.push_back({TEvent::Energy, e1, e2});
            // Flies belong to side 1 and roaches to side 0: a fly killed by side 0 compares true
            // with false, so it is the opponent's.
            const bool ownKill = (cell == tkFly) == (before.CurrentSide == 1);
            expected.push_back({TEvent::Killed, ownKill});
        }
        cell = tkEmpty;
    }
    grid = ColumnsClosed(Fallen(grid));
    expected.push_back({TEvent::Field});
    // Without plain tiles the insects left decide: 3 flies against 5 roaches zero e2 only, equal
    // numbers zero both and give a draw.
    if (!HasPlainTile(grid)) {
        const auto flies = std::count(grid.begin(), grid.end(), tkFly);
        const auto roaches = std::count(grid.begin(), grid.end(), tkRoach);
        if (flies >= roaches) e1 = 0;
        if (flies <= roaches) e2 = 0;
    }
    int rips = std::max(before.RipsLeft - 1, 0);
    expected.push_back({TEvent::Rips, rips});
    // Sent even when nothing changed since the last one, and before clamping, so its totals can
    // differ from the energies in the final state.
    expected.push_back({TEvent::Energy, e1, e2});
    int side = before.CurrentSide;
    TTurnPhase phase = tpRipping;
    if (IsMatchOver(e1, e2)) {
        e1 = ClampedEnergy(e1);
        e2 = ClampedEnergy(e2);
        // Tests for exactly 0, so it must follow the clamping.
        const TMatchOutcome outcome = e2 == 0 && e1 > 0   ? moPlayer1Wins
                                      : e1 == 0 && e2 > 0 ? moPlayer2Wins
                                                          : moDraw;
        expected.push_back({TEvent::Over, int(outcome)});
        phase = tpMatchOver;
    } else if (rips == 0) {
        // The next side holds one rip until its draw. A finished match skips this: side and count
        // stay as they are.
        rips = 1;
        side = 1 - side;
        expected.push_back({TEvent::Rips, 1});
        expected.push_back({TEvent::Turn, side});
        phase = tpHandover;
    }

    ZEL_FUZZ_CHECK(after.Grid == grid, "grid after the rip");
    for (int c = 0; c < FieldCols; ++c)
        ZEL_FUZZ_CHECK(HolesOnTop(ColumnOf(after.Grid, c)), "holes on top after a rip");
    // A long run of empty columns shrinks but may not vanish (8 become 1), so this holds only for
    // grids that began without gaps.
    if (NoGaps(before.Grid)) ZEL_FUZZ_CHECK(NoGaps(after.Grid), "no empty column left of tiles");
    ZEL_FUZZ_CHECK(after.Energy[sdRoaches] == e1 && after.Energy[sdFlies] == e2,
                   "energies after the rip");
    ZEL_FUZZ_CHECK(after.RipsLeft == rips, "rips left after the rip");
    ZEL_FUZZ_CHECK(after.CurrentSide == side, "side after the rip");
    ZEL_FUZZ_CHECK(after.Phase == phase, "phase after the rip");
    ZEL_FUZZ_CHECK(events == expected, "notifications of the rip, in order");
    ZEL_FUZZ_CHECK(HasPlainTile(after.Grid) || after.Phase == tpMatchOver,
                   "no plain tile left ends the match");
}

} // namespace zel::fuzz
