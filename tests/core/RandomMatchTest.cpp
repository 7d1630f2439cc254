// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Match.h"
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel::test {
namespace {

// Watches the notification stream of whole matches.
struct TStreamChecker : IMatchObserver {
    // The baselines start at StartEnergy, so the first notification is compared with the energies
    // a match begins with. A checker reused for a second match would compare its first energies
    // with the final ones of the match before.
    int LastEnergy1 = StartEnergy, LastEnergy2 = StartEnergy; // one checker per match
    int Overs = 0;
    TMatchOutcome Outcome = moDraw;
    int EventsAfterOver = 0;

    // Handlers other than OnMatchOver call this first. It counts what arrives once Overs is above
    // zero; a second OnMatchOver is not counted here but shows as Overs == 2.
    void Any() { EventsAfterOver += Overs > 0; }
    void OnEnergyChanged(int e1, int e2) override {
        Any();
        // Shown energies never rise. A raw energy below zero may come back to 0 only when the
        // exhausted-field rule sets it to 0 in the rip that took it below zero.
        EXPECT_LE(ClampedEnergy(e1), ClampedEnergy(LastEnergy1));
        EXPECT_LE(ClampedEnergy(e2), ClampedEnergy(LastEnergy2));
        // This works on raw values because the clamped check cannot tell two negative energies
        // apart. 3 -> -8 passes as a fall and -8 -> 0 passes as the reset, but -8 -> -3 fails
        // although both clamp to 0.
        EXPECT_TRUE(e1 <= LastEnergy1 || e1 == 0) << LastEnergy1 << " -> " << e1;
        EXPECT_TRUE(e2 <= LastEnergy2 || e2 == 0) << LastEnergy2 << " -> " << e2;
        LastEnergy1 = e1;
        LastEnergy2 = e2;
    }
    void OnInsectKilled(bool) override { Any(); }
    void OnFieldChanged() override { Any(); }
    void OnRipsLeftChanged(int n) override {
        Any();
        // Zero is a legal report: the last rip of a turn announces 0 before the next turn is
        // announced with 1.
        EXPECT_GE(n, 0);
        EXPECT_LE(n, MaxRipsPerTurn);
    }
    void OnMatchStarted() override { Any(); }
    void OnTurnPassed(TSide) override { Any(); }
    void OnMatchOver(TMatchOutcome o) override {
        ++Overs;
        Outcome = o;
    }
};

// Row 0 is the top, so a settled column reads as holes first, then tiles down to row 9. A rip
// touches at most three neighbouring columns of the torus, so empty columns must all end up at the
// right. A failed ASSERT leaves only this function, not the match that called it.
void ExpectSettled(const TTileGrid& grid) {
    bool emptyColumnSeen = false;
    for (int col = 0; col < FieldCols; ++col) {
        bool tileSeen = false;
        for (int row = 0; row < FieldRows; ++row) {
            const TTileKind k = grid[CellIndex(col, row)];
            ASSERT_LE(k, tkEmpty);
            if (k != tkEmpty)
                tileSeen = true;
            else
                ASSERT_FALSE(tileSeen) << "hole below a tile in column " << col << "\n"
                                       << DrawBoard(grid);
        }
        if (!tileSeen)
            emptyColumnSeen = true;
        else
            ASSERT_FALSE(emptyColumnSeen) << "empty column left of column " << col << "\n"
                                          << DrawBoard(grid);
    }
}

// Insects count as occupied, so the drop in this number over one rip equals everything that rip
// took.
int Occupied(const TTileGrid& grid) {
    return FieldCells - CountKind(grid, tkEmpty);
}

// Energies after a rip by the rules: the ripper pays the plain tiles, owners pay their insects.
void ExpectedCharges(const TMatchState& s, int col, int row, int& e1, int& e2, int& taken) {
    e1 = s.Energy[sdRoaches];
    e2 = s.Energy[sdFlies];
    // A reference, so plain tiles are charged to the side in turn while insects below are charged
    // to their owner, whoever rips.
    int& ripper = s.CurrentSide == 0 ? e1 : e2;
    // The clicked tile is not among its own targets, so it is paid and counted here. With a hole,
    // a roach, a fly and a plain tile as targets, roaches ripping at 250/250 end at 238/240 with
    // taken == 4.
    ripper -= TileCost;
    taken = 1;
    for (TCell t : RipTargets(s.Grid, col, row)) {
        const TTileKind k = s.Grid[CellIndex(t.Col, t.Row)];
        if (IsPlain(k)) ripper -= TileCost;
        if (k == tkRoach) e1 -= InsectCost;
        if (k == tkFly) e2 -= InsectCost;
        taken += k != tkEmpty;
    }
}

// The field has 200 cells and no refill, so a match that works ends well below this limit;
// reaching it means the match is stuck.
constexpr int MaxTurns = 400; // a match removes at least one plain tile a turn

void PlayRandomMatch(std::uint64_t seed) {
    TSeededRandom random(seed);
    // The player has a generator of its own, so the moves chosen here do not use up numbers from
    // the match's generator.
    TSeededRandom player(seed * 7919 + 17);
    TStreamChecker checker;
    TMatch match(random, &checker);
    // Every check below reads through this one reference, which shows the state as it is after the
    // latest call. Values needed from before a rip must therefore be copied first.
    const TMatchState& s = match.State();
    match.SetPlayerNames("", "");
    match.StartMatch();
    ASSERT_EQ(CountKind(s.Grid, tkRoach), InsectsPerSide);
    ASSERT_EQ(CountKind(s.Grid, tkFly), InsectsPerSide);
    // Together with the two counts above this adds up to FieldCells, so a new field has no holes.
    ASSERT_EQ(CountPlain(s.Grid), FieldCells - 2 * InsectsPerSide);

    int turns = 0;
    for (; turns < MaxTurns && s.Phase != tpMatchOver; ++turns) {
        ASSERT_EQ(s.Phase, tpHandover);
        ASSERT_EQ(s.RipsLeft, 1);
        // Copied now because CurrentSide can change during the last rip of the turn.
        const int side = s.CurrentSide;
        match.AcknowledgeHandover();
        match.BeginDraw();
        // Gives 0 to 3 ticks, so ending a draw without a single tick is covered too.
        for (int ticks = player.Random(4); ticks > 0; --ticks)
            match.DrawTick();
        match.EndDraw();
        ASSERT_GE(s.RipsLeft, 1);
        ASSERT_LE(s.RipsLeft, MaxRipsPerTurn);

        while (s.Phase == tpRipping) {
            // A stray click first: refused unless it hits a plain tile.
            const int strayCol = player.Random(FieldCols), strayRow = player.Random(FieldRows);
            if (!IsPlain(s.Grid[CellIndex(strayCol, strayRow)])) {
                // A refused click must leave the phase alone, or the real rip below would start
                // from the wrong state.
                ASSERT_FALSE(match.BeginRip(strayCol, strayRow));
                ASSERT_EQ(s.Phase, tpRipping);
            }
            std::vector<int> plain;
            for (int i = 0; i < FieldCells; ++i)
                if (IsPlain(s.Grid[i])) plain.push_back(i);
            ASSERT_FALSE(plain.empty()) << "the field is open only while plain tiles are left";
            const int cell = plain[player.Random(static_cast<int>(plain.size()))];
            // Cells are numbered down each column, so index 74 is column 7, row 4.
            const int col = cell / FieldRows, row = cell % FieldRows;

            int e1, e2, taken;
            // Must run before the rip, because it reads the grid and energies that the rip
            // changes.
            ExpectedCharges(s, col, row, e1, e2, taken);
            const int occupiedBefore = Occupied(s.Grid);
            const int ripsBefore = s.RipsLeft;
            ASSERT_TRUE(match.BeginRip(col, row));
            match.CompleteRip(col, row);

            ExpectSettled(s.Grid);
            ASSERT_EQ(Occupied(s.Grid), occupiedBefore - taken);
            ASSERT_GE(s.RipsLeft, 0);
            ASSERT_LE(s.RipsLeft, MaxRipsPerTurn);
            const bool exhausted = CountPlain(s.Grid) == 0;
            if (s.Phase == tpMatchOver) {
                // A match that ends does not pass the turn, even on the last rip: RipsLeft goes
                // from 1 to 0 and stays there.
                ASSERT_EQ(s.RipsLeft, ripsBefore - 1);
                ASSERT_EQ(s.CurrentSide, side);
                if (exhausted) {
                    const int flies = CountKind(s.Grid, tkFly);
                    const int roaches = CountKind(s.Grid, tkRoach);
                    // Equal numbers meet both conditions, so both sides drop to 0.
                    if (flies >= roaches) e1 = 0;
                    if (flies <= roaches) e2 = 0;
                }
                ASSERT_EQ(s.Energy[sdRoaches], ClampedEnergy(e1));
                ASSERT_EQ(s.Energy[sdFlies], ClampedEnergy(e2));
            } else {
                // An exhausted field leaves at least one side without energy, so play cannot go on
                // from it.
                ASSERT_FALSE(exhausted);
                ASSERT_EQ(s.Energy[sdRoaches], e1);
                ASSERT_EQ(s.Energy[sdFlies], e2);
                if (ripsBefore > 1) {
                    ASSERT_EQ(s.Phase, tpRipping);
                    ASSERT_EQ(s.RipsLeft, ripsBefore - 1);
                    ASSERT_EQ(s.CurrentSide, side);
                } else {
                    ASSERT_EQ(s.Phase, tpHandover);
                    ASSERT_EQ(s.RipsLeft, 1);
                    ASSERT_EQ(s.CurrentSide, 1 - side);
                }
            }
        }
    }
    ASSERT_EQ(s.Phase, tpMatchOver) << "match did not end within " << MaxTurns << " turns";
    EXPECT_EQ(checker.Overs, 1);
    EXPECT_EQ(checker.EventsAfterOver, 0);
    ASSERT_TRUE(s.Energy[sdRoaches] == 0 || s.Energy[sdFlies] == 0);
    const TMatchOutcome expected = s.Energy[sdRoaches] > 0 ? moPlayer1Wins
                                   : s.Energy[sdFlies] > 0 ? moPlayer2Wins
                                                           : moDraw;
    EXPECT_EQ(checker.Outcome, expected);
}

TEST(RandomMatches, KeepTheFieldAndTheScoresConsistentAndAlwaysEnd) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PlayRandomMatch(seed);
        // An ASSERT inside PlayRandomMatch returns only from that function, so the loop has to
        // stop itself at the first failing seed.
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace zel::test
