// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Computer.h"
#include "core/Random.h"
#include "tests/core/Board.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zel {

void PrintTo(const TCell& c, std::ostream* os) {
    *os << "(" << int(c.Col) << "," << int(c.Row) << ")";
}

namespace {

using test::DrawBoard;
using test::ParseBoard;

TMatchState Position(std::string_view board, TSide toMove, int ripsLeft, int energy1 = StartEnergy,
                     int energy2 = StartEnergy) {
    TMatchState s;
    s.Grid = ParseBoard(board);
    s.CurrentSide = toMove;
    s.RipsLeft = ripsLeft;
    s.Energy = {energy1, energy2};
    s.Phase = tpRipping;
    return s;
}

// The thinking players: each must find what the boards below show.
constexpr TPlayerKind Thinkers[] = {pkAmateur, pkMaster, pkChampion};
constexpr TPlayerKind AllKinds[] = {pkRandom, pkGreedy,    pkNovice,  pkAmateur,
                                    pkMaster, pkLookahead, pkChampion};

TCell Choice(TPlayerKind kind, const TMatchState& s) {
    TScriptedRandom random(7);
    const auto cell = ChooseRip(kind, s, random);
    EXPECT_TRUE(cell.has_value());
    return cell.value_or(TCell{99, 99});
}

// The four-way tile at (9,9) tears the two flies beside it; three other tiles tear one fly each.
constexpr std::string_view DoubleKill = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ...............R....
    vvvvvvvvvvvvvvFvvvvv
    vvvvvvvvF+Fvvv^vvvvv
)";

TEST(Computer, TakesTheDoubleKill) {
    for (TPlayerKind kind : {pkGreedy, pkLookahead, pkAmateur, pkMaster, pkChampion})
        EXPECT_EQ(Choice(kind, Position(DoubleKill, sdRoaches, 1)), (TCell{9, 9}))
            << PlayerKindName(kind);
}

// Every tile but one tears a roach of its own side: the up arrow at (18,9) tears nothing.
constexpr std::string_view OwnRoaches = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    R<R<R<R<R<R<R<R<R<^F
)";

TEST(Computer, SparesItsOwnInsects) {
    for (TPlayerKind kind : Thinkers) {
        EXPECT_EQ(Choice(kind, Position(OwnRoaches, sdRoaches, 1)), (TCell{18, 9}))
            << PlayerKindName(kind);
        // The same board seen by the flies, with the insects swapped.
        std::string swapped(OwnRoaches);
        for (char& c : swapped)
            c = c == 'R' ? 'F' : (c == 'F' ? 'R' : c);
        EXPECT_EQ(Choice(kind, Position(swapped, sdFlies, 1)), (TCell{18, 9}))
            << PlayerKindName(kind);
    }
}

// With 2 energy left, the four-way tile at (15,8) tears two flies but costs two tiles and so
// ends the match lost; only the up arrow at (5,9), tearing nothing else, costs a single point.
constexpr std::string_view LowEnergy = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    vvvvv.vvvvvvvvF+Fvvv
    <<<<<^<<<<<<<<<<<<<<
)";

TEST(Computer, WithLittleEnergyLeftTakesTheCheapestRip) {
    const TMatchState low = Position(LowEnergy, sdRoaches, 1, 2, StartEnergy);
    for (TPlayerKind kind : Thinkers)
        EXPECT_EQ(Choice(kind, low), (TCell{5, 9})) << PlayerKindName(kind);
    // The yardstick grabs the kills and loses.
    EXPECT_EQ(Choice(pkGreedy, low), (TCell{15, 8}));
    // With energy to spare the kills are worth it.
    const TMatchState rich = Position(LowEnergy, sdRoaches, 1, 40, StartEnergy);
    for (TPlayerKind kind : Thinkers)
        EXPECT_EQ(Choice(kind, rich), (TCell{15, 8})) << PlayerKindName(kind);
}

TEST(Computer, NothingToChooseOnAFieldWithoutPlainTiles) {
    std::string board(FieldRows * (FieldCols + 1), '.');
    for (int r = 0; r < FieldRows; ++r)
        board[r * (FieldCols + 1) + FieldCols] = '\n';
    board[FieldRows * (FieldCols + 1) - 2] = 'F';
    const TMatchState s = Position(board, sdRoaches, 3);
    TScriptedRandom random(1);
    for (TPlayerKind kind : AllKinds)
        EXPECT_FALSE(ChooseRip(kind, s, random).has_value()) << PlayerKindName(kind);
}

TEST(Computer, TheWeakestRipsAnyPlainTileTheRandomSourceNames) {
    // Plain tiles in grid order: (0,9), (1,9), ... ; the queued number picks among them.
    const TMatchState s = Position(OwnRoaches, sdRoaches, 1);
    TScriptedRandom random(1);
    random.Push(0);
    random.Push(9);
    EXPECT_EQ(ChooseRip(pkNovice, s, random), (TCell{1, 9}));
    EXPECT_EQ(ChooseRip(pkNovice, s, random), (TCell{18, 9}));
}

// The match tool's names and the strengths' numbers lead back to the same players.
TEST(Computer, EveryPlayerIsNamedOnceForTheMatchTool) {
    for (TPlayerKind kind : AllKinds)
        EXPECT_EQ(ParsePlayerKind(PlayerKindName(kind)), kind) << PlayerKindName(kind);
    for (int strength = MinStrength; strength <= MaxStrength; ++strength)
        EXPECT_EQ(ParsePlayerKind(std::to_string(strength)), StrengthPlayer(strength));
    EXPECT_FALSE(ParsePlayerKind("0"));
    EXPECT_FALSE(ParsePlayerKind(std::to_string(MaxStrength + 1)));
    // Beyond the table the strongest plays.
    EXPECT_EQ(StrengthPlayer(MaxStrength + 1), StrengthPlayer(MaxStrength));
}

// The four-way tile at (10,9) tears two flies, but the field then falls so that the right arrow
// at (9,8) comes to point at the roach at (10,7): greedy takes it; the lookahead takes the one fly
// under the down arrow at (15,8), after which the flies have nothing to gain.
constexpr std::string_view OpensAReply = R"(
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ....................
    ..........R.........
    .........>v....v....
    vvvvvvvvvF+FvvvFvvvv
)";

TEST(Computer, TheLookaheadSeesTheReplyItOpens) {
    const TMatchState s = Position(OpensAReply, sdRoaches, 1);
    EXPECT_EQ(Choice(pkGreedy, s), (TCell{10, 9}));
    EXPECT_EQ(Choice(pkLookahead, s), (TCell{15, 8}));
}

// One match through the rules; every choice is checked where it is made.
struct TPlayed {
    TMatchOutcome Outcome = moDraw;
    std::vector<TCell> Choices;
};

TPlayed PlayMatch(TPlayerKind roaches, TPlayerKind flies, std::uint64_t seed) {
    TSeededRandom table(seed);
    TSeededRandom hands(seed * 31 + 7);
    TMatch match(table);
    const TMatchState& s = match.State();
    TPlayed played;
    match.StartMatch();
    for (int turn = 0; s.Phase != tpMatchOver; ++turn) {
        if (turn > 500) {
            ADD_FAILURE() << "the match does not end";
            break;
        }
        match.AcknowledgeHandover();
        match.BeginDraw();
        match.DrawTick();
        match.EndDraw();
        const TSide side = s.CurrentSide;
        const int drawn = s.RipsLeft;
        int ripped = 0;
        while (s.Phase == tpRipping) {
            const auto cell = ChooseRip(side == sdRoaches ? roaches : flies, s, hands);
            if (!cell) {
                ADD_FAILURE() << "no choice on a field with plain tiles\n" << DrawBoard(s.Grid);
                return played;
            }
            EXPECT_TRUE(IsPlain(s.Grid[CellIndex(cell->Col, cell->Row)]))
                << "(" << int(cell->Col) << "," << int(cell->Row) << ")\n"
                << DrawBoard(s.Grid);
            if (!match.BeginRip(cell->Col, cell->Row)) return played;
            match.CompleteRip(cell->Col, cell->Row);
            played.Choices.push_back(*cell);
            ++ripped;
        }
        // The turn ends with its count used up, or with the match.
        if (s.Phase != tpMatchOver) {
            EXPECT_EQ(ripped, drawn);
        }
    }
    int e1 = s.Energy[sdRoaches], e2 = s.Energy[sdFlies];
    played.Outcome = DecideOutcome(e1, e2);
    return played;
}

TEST(Computer, TheStrongestPlaysWholeMatchesTheSameFromTheSameSeed) {
    const TPlayed first = PlayMatch(pkChampion, pkGreedy, 5);
    const TPlayed again = PlayMatch(pkChampion, pkGreedy, 5);
    EXPECT_EQ(first.Choices, again.Choices);
    EXPECT_EQ(first.Outcome, again.Outcome);
    EXPECT_NE(first.Choices, PlayMatch(pkChampion, pkGreedy, 6).Choices);
}

// Random play loses nearly every match to greedy; the strongest wins nearly every one.
TEST(Computer, TheStrongestBeatsGreedy) {
    int wins = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        wins += PlayMatch(pkChampion, pkGreedy, seed).Outcome == moPlayer1Wins;
        wins += PlayMatch(pkGreedy, pkChampion, seed).Outcome == moPlayer2Wins;
    }
    EXPECT_GE(wins, 5);
}

} // namespace
} // namespace zel
