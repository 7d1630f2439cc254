// SPDX-License-Identifier: GPL-3.0-or-later
// Going back to a turn's start: the exact state comes back, and it is refused wherever a turn
// cannot be taken back.
#include "core/Match.h"
#include "tests/core/Board.h"
#include "tests/core/RecordingObserver.h"

#include <gtest/gtest.h>

#include <functional>

namespace zel::test {
namespace {

// A match and the steps of a turn.
struct TSnapshotMatch {
    TScriptedRandom Random{42};
    TRecordingObserver Log;
    TMatch Match{Random, &Log};
    TMatchState& S = Match.MutableState();

    void DrawTurn(int count) {
        Match.AcknowledgeHandover();
        Match.BeginDraw();
        Random.Push(count - 1);
        Match.DrawTick();
        Match.EndDraw();
        ASSERT_EQ(S.Phase, tpRipping);
    }

    void Rip(int col, int row) {
        ASSERT_TRUE(Match.BeginRip(col, row)) << col << "," << row;
        Match.CompleteRip(col, row);
    }
};

struct SnapshotFixture : ::testing::Test, TSnapshotMatch {};

// A small field: an arrow that tears a fly and one that tears a roach.
constexpr const char* Board = R"(
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^^^^^^^^^
    ^^^^^^^^^^^^F<R>^^^^
)";

using Snapshot = SnapshotFixture;

// The person's turn and the computer's reply are taken back: grid, energies, side, rips and
// phase exactly as before the person's draw.
TEST_F(Snapshot, RestoresTheTurnsStartExactly) {
    Match.SetPlayerNames("ВАСЯ", "КОМПЬЮТЕР");
    Match.StartMatch();
    S.Grid = ParseBoard(Board);
    S.Energy = {200, 180};
    Match.AcknowledgeHandover();
    const TMatchSnapshot before = Match.Snapshot();
    const std::string boardBefore = DrawBoard(S.Grid);

    Match.BeginDraw();
    Random.Push(1);
    Match.DrawTick();
    Match.EndDraw();
    Rip(13, 9); // "<" tears the fly at its left
    Rip(15, 9); // ">" tears the plain tile at its right
    ASSERT_EQ(S.CurrentSide, sdFlies);
    DrawTurn(1);
    Rip(0, 0);
    ASSERT_EQ(S.CurrentSide, sdRoaches);
    ASSERT_NE(DrawBoard(S.Grid), boardBefore);
    Match.AcknowledgeHandover();

    Log.Events.clear();
    ASSERT_EQ(Match.RestoreRefusal(before), rrNone);
    ASSERT_TRUE(Match.Restore(before));
    EXPECT_EQ(DrawBoard(S.Grid), boardBefore);
    EXPECT_EQ(S.Grid, before.State.Grid);
    EXPECT_EQ(S.Energy, (std::array<int, SideCount>{200, 180}));
    EXPECT_EQ(S.CurrentSide, sdRoaches);
    EXPECT_EQ(S.Phase, tpAwaitDraw);
    EXPECT_EQ(S.RipsLeft, before.State.RipsLeft);
    EXPECT_EQ(S.PlayerName[sdRoaches], "ВАСЯ");
    EXPECT_EQ(Match.RipsThisTurn(), 0);
    const std::vector<std::string> told = {"field", "energy 200 180", "rips 1"};
    EXPECT_EQ(Log.Events, told);
    // The turn is played again from there as any other.
    DrawTurn(1);
    Rip(13, 9);
    EXPECT_EQ(S.CurrentSide, sdFlies);
}

// Where going back is refused, and the state is left as it was.
TEST_F(Snapshot, RefusedWhereItMust) {
    struct TCase {
        const char* Name;
        std::function<void(TSnapshotMatch&, TMatchSnapshot&)> Then;
        TRestoreRefusal Expected;
    };
    const TCase cases[] = {
        {"between turns", [](TSnapshotMatch&, TMatchSnapshot&) {}, rrNone},
        {"at the handover", [](TSnapshotMatch& f, TMatchSnapshot&) { f.S.Phase = tpHandover; },
         rrNone},
        {"after the draw, before the first rip",
         [](TSnapshotMatch& f, TMatchSnapshot&) { f.DrawTurn(3); }, rrNone},
        {"while the draw runs",
         [](TSnapshotMatch& f, TMatchSnapshot&) {
             f.Match.AcknowledgeHandover();
             f.Match.BeginDraw();
         },
         rrMidAction},
        {"while a tile is torn",
         [](TSnapshotMatch& f, TMatchSnapshot&) {
             f.DrawTurn(3);
             f.Match.BeginRip(0, 0);
         },
         rrMidAction},
        {"after the first rip",
         [](TSnapshotMatch& f, TMatchSnapshot&) {
             f.DrawTurn(3);
             f.Rip(0, 0);
         },
         rrRipsMade},
        {"after the winner window",
         [](TSnapshotMatch& f, TMatchSnapshot&) {
             f.DrawTurn(1);
             f.S.Energy[sdFlies] = 1;
             f.Rip(13, 9);
             ASSERT_EQ(f.S.Phase, tpMatchOver);
         },
         rrMatchOver},
        {"in the names window",
         [](TSnapshotMatch& f, TMatchSnapshot&) { f.Match.EnterNamesEntry(); }, rrNamesEntry},
        {"from an earlier match",
         [](TSnapshotMatch& f, TMatchSnapshot&) {
             f.Match.StartMatch();
             f.S.Grid = ParseBoard(Board);
         },
         rrOtherMatch},
        {"a snapshot taken mid-turn",
         [](TSnapshotMatch& f, TMatchSnapshot& snapshot) {
             f.DrawTurn(3);
             snapshot = f.Match.Snapshot();
             f.S.CurrentSide = sdFlies;
             f.S.Phase = tpAwaitDraw;
         },
         rrNotTurnStart},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSnapshotMatch f;
        f.Match.StartMatch();
        f.S.Grid = ParseBoard(Board);
        f.Match.AcknowledgeHandover();
        TMatchSnapshot snapshot = f.Match.Snapshot();
        f.S.Energy = {120, 130}; // something to put back
        c.Then(f, snapshot);
        EXPECT_EQ(f.Match.RestoreRefusal(snapshot), c.Expected);
        const TMatchState kept = f.S;
        f.Log.Events.clear();
        EXPECT_EQ(f.Match.Restore(snapshot), c.Expected == rrNone);
        if (c.Expected != rrNone) {
            EXPECT_EQ(f.S.Grid, kept.Grid);
            EXPECT_EQ(f.S.Energy, kept.Energy);
            EXPECT_EQ(f.S.Phase, kept.Phase);
            EXPECT_EQ(f.S.CurrentSide, kept.CurrentSide);
            EXPECT_TRUE(f.Log.Events.empty());
        } else {
            EXPECT_EQ(f.S.Energy, (std::array<int, SideCount>{StartEnergy, StartEnergy}));
        }
    }
    TSnapshotMatch fresh;
    EXPECT_EQ(fresh.Match.RestoreRefusal(fresh.Match.Snapshot()), rrNoMatch);
}

} // namespace
} // namespace zel::test
