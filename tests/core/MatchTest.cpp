// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Match.h"
#include "core/Field.h"
#include "tests/core/Board.h"
#include "tests/core/RecordingObserver.h"

#include <gtest/gtest.h>

#include <set>

namespace zel::test {
namespace {

// Drives a match through its start, draws, rips and turn changes with scripted numbers, and
// compares the state and the recorded events. S refers to the match's own state, so tests can
// plant a grid, energies or a phase; StartMatch replaces these, so planting usually follows it. A
// turn is DrawTurn and then a Rip for each one drawn, and the last rip passes the turn unless the
// match is over. Random and Log are declared before Match, which is constructed from them, and S
// comes last because it is bound to Match.
struct MatchFixture : ::testing::Test {
    TScriptedRandom Random{42};
    TRecordingObserver Log;
    TMatch Match{Random, &Log};
    TMatchState& S = Match.MutableState();

    // Through the handover and a draw of `count` (0: "СТОП" before the first tick).
    void DrawTurn(int count) {
        Match.AcknowledgeHandover();
        ASSERT_EQ(S.Phase, tpAwaitDraw);
        Match.BeginDraw();
        ASSERT_EQ(S.Phase, tpDrawing);
        // With no tick, RipsLeft keeps the 1 set by StartMatch or by the last turn change.
        if (count > 0) {
            // A tick gives 1 plus the number modulo 5, so a draw of 3 needs a 2 in the queue.
            Random.Push(count - 1);
            Match.DrawTick();
        }
        Match.EndDraw();
        ASSERT_EQ(S.Phase, tpRipping);
    }

    void Rip(int col, int row) {
        // A failed ASSERT leaves this helper but not the calling test, which runs on.
        ASSERT_TRUE(Match.BeginRip(col, row)) << col << "," << row;
        ASSERT_EQ(S.Phase, tpRipRunning);
        Match.CompleteRip(col, row);
    }
};

using StartMatch = MatchFixture;

// The order is part of the check: the field, energies and rips are announced before "started", so
// an observer has the new values by then.
TEST_F(StartMatch, NotifiesFieldEnergyRipsThenStarted) {
    Match.StartMatch();
    const std::vector<std::string> expected = {"field", "energy 250 250", "rips 1", "started"};
    EXPECT_EQ(Log.Events, expected);
    EXPECT_EQ(S.Phase, tpHandover);
}

// The values planted here are those of a used-up match, each different from what a new one must
// have.
TEST_F(StartMatch, ResetsEverythingButTheNames) {
    Match.SetPlayerNames("ВАСЯ", "  ");
    S.CurrentSide = sdFlies;
    S.Energy[sdRoaches] = -3;
    S.Energy[sdFlies] = 17;
    S.RipsLeft = 4;
    S.Grid = FilledGrid(tkEmpty);
    S.Phase = tpMatchOver;
    Match.StartMatch();
    EXPECT_EQ(S.PlayerName[sdRoaches], "ВАСЯ");
    EXPECT_EQ(S.PlayerName[sdFlies], "  ");
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.Energy[sdRoaches], 250);
    EXPECT_EQ(S.Energy[sdFlies], 250);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(CountKind(S.Grid, tkRoach), 25);
    EXPECT_EQ(CountKind(S.Grid, tkFly), 25);
    EXPECT_EQ(CountPlain(S.Grid), 150);
}

TEST_F(StartMatch, DealsFromTheMatchRandomSource) {
    // A twin with the fixture's seed; the grids agree if the match draws nothing before the deal.
    TScriptedRandom same{42};
    TTileGrid expected{};
    DealField(expected, same);
    Match.StartMatch();
    EXPECT_EQ(S.Grid, expected);
}

TEST_F(StartMatch, DealsFromAnotherSourceAndLeavesTheMatchSourceUntouched) {
    TScriptedRandom deal{7}, same{7};
    TTileGrid expected{};
    DealField(expected, same);
    // This number must still be queued afterwards, which shows that dealing from another source
    // takes nothing from the match's own.
    Random.Push(3);
    Match.StartMatch(deal);
    EXPECT_EQ(S.Grid, expected);
    EXPECT_EQ(Random.Pending(), 1u);
}

struct TNamesCase {
    const char* Text1;
    const char* Text2;
    const char* Name1;
    const char* Name2;
};

TEST(SetPlayerNames, EmptyTextsGiveDefaultsAndBlanksAreKept) {
    // Blanks count as a name, and in the last row each side keeps the other's default name.
    const TNamesCase cases[] = {
        {"", "", "ИГРОК 1", "ИГРОК 2"},  {"", "МАША", "ИГРОК 1", "МАША"},
        {"ПЕТЯ", "", "ПЕТЯ", "ИГРОК 2"}, {"ПЕТЯ", "МАША", "ПЕТЯ", "МАША"},
        {" ", "   ", " ", "   "},        {"ИГРОК 2", "ИГРОК 1", "ИГРОК 2", "ИГРОК 1"},
    };
    for (const auto& c : cases) {
        TScriptedRandom random;
        TMatch match(random);
        match.SetPlayerNames("старое", "старое"); // a second call starts from the defaults
        match.SetPlayerNames(c.Text1, c.Text2);
        EXPECT_EQ(match.State().PlayerName[sdRoaches], c.Name1) << '"' << c.Text1 << '"';
        EXPECT_EQ(match.State().PlayerName[sdFlies], c.Name2) << '"' << c.Text2 << '"';
    }
}

TEST(DrawRipCount, IsOnePlusRandomOfFive) {
    TScriptedRandom random;
    TMatch match(random);
    // Numbers above 4 wrap: 7 % 5 + 1 = 3, and 9 gives 5.
    const std::pair<int, int> cases[] = {{0, 1}, {4, 5}, {7, 3}, {5, 1}, {9, 5}};
    for (auto [pushed, count] : cases) {
        random.Push(pushed);
        EXPECT_EQ(match.DrawRipCount(), count) << pushed;
    }
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int n = match.DrawRipCount();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 5u);
}

using TurnCycle = MatchFixture;

TEST_F(TurnCycle, EveryDrawTickSetsRipsLeftAndTheLastOneHolds) {
    Match.StartMatch();
    Match.AcknowledgeHandover();
    Match.BeginDraw();
    // Drops the events of the start, so the list below holds just those of the three ticks;
    // EndDraw adds none.
    Log.Events.clear();
    for (int v : {4, 0, 2}) {
        Random.Push(v);
        Match.DrawTick();
    }
    Match.EndDraw();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"rips 5", "rips 1", "rips 3"}));
    EXPECT_EQ(S.RipsLeft, 3);
    EXPECT_EQ(S.Phase, tpRipping);
}

TEST_F(TurnCycle, StopAtACountDrawnElsewhereSetsRipsLeftWithinOneToFive) {
    // Counts out of range are clamped, not wrapped: 0 becomes 1 and 9 becomes 5.
    for (const auto& [count, expected] : {std::pair{3, 3}, {0, 1}, {9, 5}}) {
        Match.StartMatch();
        Match.AcknowledgeHandover();
        Match.BeginDraw();
        Log.Events.clear();
        Match.EndDrawAt(count);
        EXPECT_EQ(S.RipsLeft, expected);
        EXPECT_EQ(S.Phase, tpRipping);
        EXPECT_EQ(Log.Events, (std::vector<std::string>{"rips " + std::to_string(expected)}));
    }
    // The last pass of the loop left the phase at tpRipping, so this call is ignored and the 5
    // stays.
    Match.EndDrawAt(4); // not while ripping
    EXPECT_EQ(S.RipsLeft, 5);
}

TEST_F(TurnCycle, DrawOfThreeGivesThreeRipsThenTheTurnPasses) {
    Match.SetPlayerNames("", "");
    Match.StartMatch();
    S.Grid = FilledGrid(tkUp);
    DrawTurn(3);
    ASSERT_EQ(S.RipsLeft, 3);
    // The up arrow also tears the tile above it, so a rip costs 2 points. The column then falls,
    // which puts another up arrow at (5, 9) for the next rip.
    Rip(5, 9);
    EXPECT_EQ(S.RipsLeft, 2);
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.Phase, tpRipping);
    Rip(5, 9);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.CurrentSide, 0);
    Log.Events.clear();
    Rip(5, 9);
    // Two rips have taken 250 to 246, and the third goes to 245 and 244, one event a tile. The
    // energies are announced again once the count is down, and the new turn's "rips 1" comes
    // before "turn 1".
    const std::vector<std::string> expected = {"energy 245 250", "energy 244 250", "field",
                                               "rips 0",         "energy 244 250", "rips 1",
                                               "turn 1"};
    EXPECT_EQ(Log.Events, expected);
    EXPECT_EQ(S.CurrentSide, 1);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.Phase, tpHandover);
    EXPECT_FALSE(Match.BeginRip(5, 9)) << "the field is locked until the next draw";
}

TEST_F(TurnCycle, StopBeforeTheFirstTickLeavesExactlyOneRip) {
    Match.StartMatch();
    S.Grid = FilledGrid(tkUp);
    // No tick runs, so the single rip set by StartMatch is what remains.
    DrawTurn(0);
    EXPECT_EQ(S.RipsLeft, 1);
    Rip(3, 3);
    EXPECT_EQ(S.CurrentSide, 1);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.Phase, tpHandover);
}

TEST_F(TurnCycle, RipEndingTheMatchWithRipsLeftPassesNoTurn) {
    Match.StartMatch();
    S.Grid = ParseBoard(R"(
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^^^^^^^^^
        ^^^^^^^^^^^^F<^^^^^^
    )");
    // Low enough for the loss of one fly to end the match on the first of four rips.
    S.Energy[sdFlies] = 5;
    DrawTurn(4);
    Rip(13, 9); // the arrow points at the fly
    EXPECT_EQ(Log.Events.back(), "over player1");
    // rfind with position 0 can match only at the start of the text, so this rejects any event
    // that begins with "turn".
    for (const auto& e : Log.Events)
        EXPECT_NE(e.rfind("turn", 0), 0u) << e;
    EXPECT_EQ(S.CurrentSide, 0);
    // One of the four rips is used; the other three stay, as no turn change resets the count.
    EXPECT_EQ(S.RipsLeft, 3);
    EXPECT_EQ(S.Energy[sdRoaches], 249);
    EXPECT_EQ(S.Energy[sdFlies], 0);
    EXPECT_EQ(S.Phase, tpMatchOver);
    EXPECT_FALSE(Match.BeginRip(0, 0));
}

TEST_F(TurnCycle, LastRipOfTheTurnThatEndsTheMatchPassesNoTurn) {
    Match.StartMatch();
    S.Grid = FilledGrid(tkUp);
    S.Grid[CellIndex(8, 3)] = tkRoach;
    // The arrow takes 1 and the roach 10, so the energy goes from 10 to -1.
    S.Energy[sdRoaches] = 10;
    DrawTurn(1);
    Rip(8, 4);
    EXPECT_EQ(Log.Events.back(), "over player2");
    // The count has run out as well, yet the end of the match goes first and the side to move
    // stays.
    EXPECT_EQ(S.RipsLeft, 0);
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.Phase, tpMatchOver);
}

TEST_F(TurnCycle, RipThatExhaustsTheFieldEndsTheMatch) {
    Match.StartMatch();
    S.Grid = ParseBoard(R"(
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        F...................
        FR..................
        F>R.................
    )");
    // Two rips are drawn, so one is left when the field runs out of plain tiles.
    DrawTurn(2);
    Log.Events.clear();
    Rip(1, 9); // takes the arrow and a roach: 3 flies against 1 roach
    // The arrow costs 1 and the roach 10, hence 249 and 239. The check for an exhausted field
    // comes after the count goes down: the side with fewer insects drops to 0, and the match ends.
    const std::vector<std::string> expected = {
        "energy 249 250", "energy 239 250", "killed own",   "field",
        "rips 1",         "energy 0 250",   "over player2",
    };
    EXPECT_EQ(Log.Events, expected);
    // The roach at (1, 8) falls into the hole left by the arrow; the emptied cell at (2, 9) stays
    // empty.
    EXPECT_EQ(S.Grid, ParseBoard(R"(
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        F...................
        F...................
        FR..................
    )")) << DrawBoard(S.Grid);
}

TEST_F(TurnCycle, ExhaustedFieldWhileTheRipperIsBelowZeroIsADraw) {
    Match.StartMatch();
    S.Grid = ParseBoard(R"(
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        .R..................
        R^RF................
    )");
    // 7 - 1 - 10 = -4: the roaches are below zero before the insects are compared.
    S.Energy[sdRoaches] = 7;
    DrawTurn(1);
    Log.Events.clear();
    Rip(1, 9); // own roach: Energy1 ends at -4, and 1 fly against 2 roaches zeroes Energy2
    const std::vector<std::string> expected = {
        "energy 6 250", "energy -4 250", "killed own", "field",
        "rips 0",       "energy -4 0",   "over draw",
    };
    EXPECT_EQ(Log.Events, expected);
    // The last energy event still says -4; the stored value is raised to 0 without another event.
    EXPECT_EQ(S.Energy[sdRoaches], 0);
    EXPECT_EQ(S.Energy[sdFlies], 0);
}

TEST_F(TurnCycle, RipsLeftNeverDropsBelowZero) {
    Match.StartMatch();
    S.Grid = FilledGrid(tkUp);
    S.RipsLeft = 0;
    Log.Events.clear();
    // Called without BeginRip, which refuses when no rips are left. The count stays at 0 instead
    // of going to -1, and the turn passes as usual.
    Match.CompleteRip(0, 0);
    const std::vector<std::string> tail = {"rips 0", "energy 248 250", "rips 1", "turn 1"};
    // Compares the last four events and so needs at least that many; the rip's own energy and
    // field events come before them.
    EXPECT_EQ(std::vector<std::string>(Log.Events.end() - 4, Log.Events.end()), tail);
}

TEST_F(TurnCycle, NewMatchAfterPlayerTwoHadTheMove) {
    Match.SetPlayerNames("", "МАША");
    Match.StartMatch();
    S.Grid = FilledGrid(tkUp);
    DrawTurn(1);
    Rip(2, 2);
    ASSERT_EQ(S.CurrentSide, 1);
    // Two drawn and one made, so the match is dropped in the middle of the second player's turn
    // with a rip to spare.
    DrawTurn(2);
    Rip(2, 9);
    ASSERT_EQ(S.CurrentSide, 1);
    Match.EnterNamesEntry();
    Match.SetPlayerNames("", "МАША");
    Match.StartMatch();
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.Energy[sdRoaches], 250);
    EXPECT_EQ(S.Energy[sdFlies], 250);
    EXPECT_EQ(S.RipsLeft, 1);
    EXPECT_EQ(S.Phase, tpHandover);
    EXPECT_EQ(S.PlayerName[sdRoaches], "ИГРОК 1");
}

TEST_F(TurnCycle, PassTurnResetsRipsThenTogglesTheSide) {
    // No match is started here: PassTurn works from the planted side and count alone.
    S.CurrentSide = sdFlies;
    S.RipsLeft = 0;
    Match.PassTurn();
    // The count is reset before the side changes, so an observer told of the turn already has the
    // new count.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"rips 1", "turn 0"}));
    EXPECT_EQ(S.CurrentSide, 0);
    EXPECT_EQ(S.Phase, tpHandover);
}

using BeginRip = MatchFixture;

TEST_F(BeginRip, RefusedOutsideRippingPhase) {
    Match.StartMatch();
    // Four-way tiles everywhere make (4, 4) a valid target, so a refusal can come only from the
    // phase or the count.
    S.Grid = FilledGrid(tkAll);
    for (TTurnPhase phase :
         {tpNamesEntry, tpHandover, tpAwaitDraw, tpDrawing, tpRipRunning, tpMatchOver}) {
        S.Phase = phase;
        EXPECT_FALSE(Match.BeginRip(4, 4)) << int(phase);
        // A refused rip must not move the phase.
        EXPECT_EQ(S.Phase, phase);
    }
    S.Phase = tpRipping;
    S.RipsLeft = 0;
    EXPECT_FALSE(Match.BeginRip(4, 4)) << "no rips left";
}

TEST_F(BeginRip, RefusedOnInsectsHolesAndCellsOutsideTheField) {
    Match.StartMatch();
    S.Grid = ParseBoard(R"(
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        ....................
        FR^v<>+.............
    )");
    // Two rips are enough for the five allowed cases below, because BeginRip takes nothing from
    // the count; CompleteRip does.
    DrawTurn(2);
    struct TCase {
        int Col, Row;
        bool Allowed;
    };
    // (2, 10) works out to index 30, the same as (3, 0), so a bound on the index alone would not
    // show that it lies outside the field.
    const TCase cases[] = {
        {0, 9, false},  {1, 9, false},  {7, 9, false},  {3, 3, false},   {-1, 9, false},
        {20, 9, false}, {2, 10, false}, {2, -1, false}, {255, 0, false}, {2, 9, true},
        {3, 9, true},   {4, 9, true},   {5, 9, true},   {6, 9, true},
    };
    for (const auto& c : cases) {
        // An allowed case leaves the phase at tpRipRunning, which would make the next one fail; as
        // no rip is completed, the grid stays as drawn.
        S.Phase = tpRipping;
        EXPECT_EQ(Match.BeginRip(c.Col, c.Row), c.Allowed) << c.Col << "," << c.Row;
        EXPECT_EQ(S.Phase, c.Allowed ? tpRipRunning : tpRipping);
    }
}

} // namespace
} // namespace zel::test
