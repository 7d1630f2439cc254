// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundEvents.h"
#include "core/Match.h"
#include "core/Random.h"
#include "tests/sound/FakeAudio.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace zel;
using namespace zel::snd;

namespace {

using TLog = std::vector<std::string>;

// Stands in for the settings and winner display that the events ask about. The fixture hands out
// lambdas reading these fields at call time, so a test must change a field before raising the
// event that should see it. The defaults are a running match with sound and music on and no winner
// shown.
struct TSwitches {
    bool Sound = true;
    bool Music = true;
    bool Winner = false;
};

// Each test raises game events on Events, which answers by calling fake players, and those calls
// land in one shared log as "player.Call" strings in the order made. Tests compare that log, and
// the fakes' own state, with what is expected.
class SoundEventsTest : public ::testing::Test {
  protected:
    SoundEventsTest()
        : Players(OpenAllSounds(System)),
          Events({[this] { return Switches.Sound; }, [this] { return Switches.Music; },
                  [this] { return Switches.Winner; }},
                 Players.View()) {
        // Closes the loop a real player would: when the fake melody reports the end of a play, the
        // report goes to MusicNotify, which decides whether to start over. Without this,
        // FinishPlay and Report would never reach Events.
        Players.mpMusic->SetOnEndOfPlay([this] { Events.MusicNotify(); });
        // Drops anything logged while the fixture was being set up, so that each test starts from
        // an empty log.
        Log().clear();
    }

    TLog& Log() { return *System.Log(); }
    // The name is the one that prefixes the log entries, as in "mpMusic.Play".
    TFakeAudioPlayer& Fake(const char* name) { return *System.Player(name); }
    // The calls made since the last look.
    TLog Take() {
        // Copied before the clear, because Log() is a reference to the live log and would be
        // emptied too.
        TLog calls = Log();
        Log().clear();
        return calls;
    }

    // The declaration order of these four matters: members are built from top to bottom, Players
    // is opened from System, and Events takes a view of Players and lambdas that read Switches.
    // They are destroyed in reverse, so Events goes before what it uses.
    TFakeAudioSystem System;
    TOwnedSoundPlayers Players;
    TSwitches Switches;
    TSoundEvents Events;
};

// ---- each event alone, for each state of the switches and of the melody ----

enum class EMusic { AtStart, Playing, Paused, HeldMidway };

// One row of the event table, filled in by position, so the field order must match the rows.
// Expected is the whole log the event may produce; an empty list means that it must call no
// player.
struct TEventCase {
    const char* Name;
    TSwitches Switches;
    bool Minimized;
    EMusic Music;
    std::function<void(TSoundEvents&)> Event;
    TLog Expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TEventCase& c, std::ostream* os) {
    *os << c.Name;
}

// A fresh fixture is built for each row, so switches, log and player state don't carry over from
// one row to the next.
class SoundEventTable : public SoundEventsTest, public ::testing::WithParamInterface<TEventCase> {};

TEST_P(SoundEventTable, CallsInOrder) {
    const auto& c = GetParam();
    Switches = c.Switches;
    // Comes before the melody state is forced below, so that any call the minimising makes on the
    // melody can't disturb the state the row asks for.
    if (c.Minimized) Events.AppMinimize();
    auto& music = Fake("mpMusic");
    if (c.Music == EMusic::Playing) music.SetPlaying(true);
    // The comma keeps both calls under the one condition. A pause needs a playing melody to act
    // on, hence SetPlaying first.
    if (c.Music == EMusic::Paused) music.SetPlaying(true), music.Pause();
    // Stopping without a rewind leaves the melody away from its start, as the winner does. AtStart
    // needs no step, since a new fixture already has the melody there.
    if (c.Music == EMusic::HeldMidway) music.SetPlaying(true), music.Stop();
    // Forget the calls made to reach the starting state; only those of the event itself are
    // compared.
    Log().clear();

    c.Event(Events);
    // Compares whole lists, so a missing, extra or reordered call fails the row.
    EXPECT_EQ(Log(), c.Expected) << c.Name;
}

const auto RipTick = [](TSoundEvents& e) { e.RipTick(); };
// The flag picks the sound: a kill of one's own insect plays mpOops, any other mpShot.
const auto OwnKill = [](TSoundEvents& e) { e.InsectKilled(true); };
const auto OtherKill = [](TSoundEvents& e) { e.InsectKilled(false); };
const auto WinnerShown = [](TSoundEvents& e) { e.WinnerShown(); };
const auto MatchStarted = [](TSoundEvents& e) { e.MatchStarted(); };
const auto MusicSwitched = [](TSoundEvents& e) { e.MusicSwitched(); };
const auto Minimize = [](TSoundEvents& e) { e.AppMinimize(); };
const auto Restore = [](TSoundEvents& e) { e.AppRestore(); };
// Calls the handler directly, without the fake melody having to finish a play first.
const auto Notify = [](TSoundEvents& e) { e.MusicNotify(); };

// The values are Sound, Music and Winner, in that order.
constexpr TSwitches AllOn{true, true, false};
constexpr TSwitches SoundOff{false, true, false};
constexpr TSwitches MusicOff{true, false, false};
constexpr TSwitches BothOff{false, false, false};
constexpr TSwitches WinnerUp{true, true, true};

// Rows vary one condition at a time around each event. With Sound off, Music on and the winner up,
// WinnerShown logs just "mpMusic.Stop": the melody obeys Music and the fanfare obeys Sound.
// "minimise without music" forces the melody to play with Music off and still expects no pause, so
// the switch decides there, not the player's state.
INSTANTIATE_TEST_SUITE_P(
    Events, SoundEventTable,
    ::testing::Values(
        TEventCase{"tick clicks", AllOn, false, EMusic::Playing, RipTick, {"mpClick.Play"}},
        TEventCase{"tick silent without sound", SoundOff, false, EMusic::Playing, RipTick, {}},
        TEventCase{"own kill: click stops, oops",
                   AllOn,
                   false,
                   EMusic::Playing,
                   OwnKill,
                   {"mpClick.Stop", "mpOops.Play"}},
        TEventCase{"other kill: click stops, shot",
                   AllOn,
                   false,
                   EMusic::Playing,
                   OtherKill,
                   {"mpClick.Stop", "mpShot.Play"}},
        TEventCase{"own kill silent without sound", SoundOff, false, EMusic::Playing, OwnKill, {}},
        TEventCase{
            "other kill silent without sound", SoundOff, false, EMusic::Playing, OtherKill, {}},
        TEventCase{"winner: melody stops, then fanfare",
                   WinnerUp,
                   false,
                   EMusic::Playing,
                   WinnerShown,
                   {"mpMusic.Stop", "mpWin.Play"}},
        TEventCase{"winner without music",
                   {true, false, true},
                   false,
                   EMusic::AtStart,
                   WinnerShown,
                   {"mpWin.Play"}},
        TEventCase{"winner without sound",
                   {false, true, true},
                   false,
                   EMusic::Playing,
                   WinnerShown,
                   {"mpMusic.Stop"}},
        TEventCase{
            "winner with both off", {false, false, true}, false, EMusic::AtStart, WinnerShown, {}},
        TEventCase{"match start plays the melody afresh",
                   AllOn,
                   false,
                   EMusic::AtStart,
                   MatchStarted,
                   {"mpMusic.Rewind", "mpMusic.Play"}},
        TEventCase{"match start after the winner restarts it",
                   AllOn,
                   false,
                   EMusic::HeldMidway,
                   MatchStarted,
                   {"mpMusic.Rewind", "mpMusic.Play"}},
        TEventCase{"match start leaves a playing melody alone",
                   AllOn,
                   false,
                   EMusic::Playing,
                   MatchStarted,
                   {}},
        TEventCase{"match start without music", MusicOff, false, EMusic::AtStart, MatchStarted, {}},
        TEventCase{"match start needs no effects",
                   SoundOff,
                   false,
                   EMusic::AtStart,
                   MatchStarted,
                   {"mpMusic.Rewind", "mpMusic.Play"}},
        TEventCase{"music switched on plays",
                   AllOn,
                   false,
                   EMusic::AtStart,
                   MusicSwitched,
                   {"mpMusic.Play"}},
        TEventCase{"music switched off rewinds, then stops",
                   MusicOff,
                   false,
                   EMusic::Playing,
                   MusicSwitched,
                   {"mpMusic.Rewind", "mpMusic.Stop"}},
        TEventCase{"minimise pauses the melody",
                   AllOn,
                   false,
                   EMusic::Playing,
                   Minimize,
                   {"mpMusic.Pause"}},
        TEventCase{"minimise without music", MusicOff, false, EMusic::Playing, Minimize, {}},
        TEventCase{"restore plays on", AllOn, true, EMusic::Paused, Restore, {"mpMusic.Play"}},
        TEventCase{"restore without music", MusicOff, true, EMusic::Paused, Restore, {}},
        TEventCase{"end of melody loops",
                   AllOn,
                   false,
                   EMusic::AtStart,
                   Notify,
                   {"mpMusic.Rewind", "mpMusic.Play"}},
        TEventCase{"end of melody, effects off, still loops",
                   SoundOff,
                   false,
                   EMusic::AtStart,
                   Notify,
                   {"mpMusic.Rewind", "mpMusic.Play"}},
        TEventCase{"end of melody under the winner", WinnerUp, false, EMusic::AtStart, Notify, {}},
        TEventCase{"end of melody while minimised", AllOn, true, EMusic::Paused, Notify, {}},
        TEventCase{"end of melody with music off", MusicOff, false, EMusic::AtStart, Notify, {}},
        TEventCase{
            "end of melody with everything off", BothOff, false, EMusic::AtStart, Notify, {}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must be unique in the
        // suite, so two rows must differ in more than punctuation. "winner: melody stops, then
        // fanfare" becomes "winner__melody_stops__then_fanfare".
        std::string name;
        for (char ch : std::string(info.param.Name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The melody player asks before its end whether to go on into its start by itself: the answer
// is what the end-of-play report would do, in every state of the switches and the windows.
TEST_F(SoundEventsTest, RepeatQueryAnswersAsTheEndOfPlayReport) {
    Events.MatchStarted(); // the melody player learns whom to ask
    for (bool music : {false, true})
        for (bool winner : {false, true})
            for (bool minimized : {false, true}) {
                Switches = {true, music, winner};
                // Raised in each round, since the minimised state lives in Events and would
                // otherwise carry over from the round before.
                if (minimized)
                    Events.AppMinimize();
                else
                    Events.AppRestore();
                // Restoring or minimising may itself call the melody player, and those calls must
                // not count as the answer's or the report's.
                Log().clear();
                // Asked before the report is sent, as the report may restart the melody and change
                // what is being asked about.
                const bool yes = Fake("mpMusic").AskRepeat();
                EXPECT_TRUE(Log().empty()) << "asking played something";
                Events.MusicNotify();
                // With music on, no winner and the window up, the report logs Rewind and Play, so
                // the answer must be yes. With the winner up it logs nothing, so the answer must
                // be no.
                EXPECT_EQ(yes, Take() == (TLog{"mpMusic.Rewind", "mpMusic.Play"}))
                    << "music " << music << ", winner " << winner << ", minimised " << minimized;
            }
}

TEST_F(SoundEventsTest, MinimisedFlagFollowsMinimiseAndRestore) {
    EXPECT_FALSE(Events.AppMinimized());
    Events.AppMinimize();
    EXPECT_TRUE(Events.AppMinimized());
    Events.AppRestore();
    EXPECT_FALSE(Events.AppMinimized());
    // With music off, minimising calls no player, but the flag must still be set.
    Switches.Music = false;
    Events.AppMinimize();
    EXPECT_TRUE(Events.AppMinimized());
}

// ---- the melody's life across events, with the fake keeping the player's state ----

TEST_F(SoundEventsTest, MelodyLoopsUntilTheWinnerAndRestartsWithTheNextMatch) {
    auto& music = Fake("mpMusic");
    Events.MatchStarted();
    music.FinishPlay(); // reaches its end: loops
    // The first pair comes from MatchStarted, the second from the loop. The parentheses around
    // TLog are needed because braces don't stop the macro from splitting its arguments at the
    // commas.
    EXPECT_EQ(Take(), (TLog{"mpMusic.Rewind", "mpMusic.Play", "mpMusic.Rewind", "mpMusic.Play"}));
    EXPECT_TRUE(music.IsPlaying());

    Switches.Winner = true;
    Events.WinnerShown();
    // Winner is already true, so MusicNotify must not take this report for a natural end and start
    // the melody again under the fanfare.
    music.Report(); // the report of the play the winner cut short
    EXPECT_EQ(Take(), (TLog{"mpMusic.Stop", "mpWin.Play"}));
    EXPECT_FALSE(music.IsPlaying());
    // The winner stops the melody without rewinding it, which is why the next match start has to
    // rewind before it plays.
    EXPECT_FALSE(music.AtStart());

    Switches.Winner = false;
    Events.MatchStarted();
    EXPECT_EQ(Take(), (TLog{"mpMusic.Rewind", "mpMusic.Play"}));
    Events.MatchStarted(); // a new match while it plays leaves it alone
    EXPECT_EQ(Take(), TLog{});
}

TEST_F(SoundEventsTest, MusicOffThenOnStartsFromTheBeginning) {
    auto& music = Fake("mpMusic");
    Events.MatchStarted();
    // The switch changes first, then the event is raised, because MusicSwitched reads the new
    // value to choose between playing and stopping.
    Switches.Music = false;
    Events.MusicSwitched();
    music.Report(); // the cut-short play reports after the switch is off
    // Switching off rewinds as well as stops, so switching on again needs only a Play, the last
    // entry in the log below.
    EXPECT_TRUE(music.AtStart());
    EXPECT_FALSE(music.IsPlaying());
    Switches.Music = true;
    Events.MusicSwitched();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(Take(), (TLog{"mpMusic.Rewind", "mpMusic.Play", "mpMusic.Rewind", "mpMusic.Stop",
                            "mpMusic.Play"}));
}

TEST_F(SoundEventsTest, MusicSwitchedOnUnderTheWinnerPlaysOnceOnly) {
    auto& music = Fake("mpMusic");
    Switches.Music = false;
    Switches.Winner = true;
    Events.WinnerShown();
    Switches.Music = true;
    // Switching music on plays at once even with the winner up; the winner only keeps the melody
    // from looping when it ends.
    Events.MusicSwitched();
    EXPECT_TRUE(music.IsPlaying());
    music.FinishPlay();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(Take(), (TLog{"mpWin.Play", "mpMusic.Play"}));
}

TEST_F(SoundEventsTest, MinimiseAndRestoreBeforeTheFirstMatchStartsTheMelody) {
    auto& music = Fake("mpMusic");
    Events.AppMinimize(); // nothing playing: the pause does nothing
    EXPECT_FALSE(music.IsPaused());
    Events.AppRestore();
    EXPECT_TRUE(music.IsPlaying());
    // The pause is logged though it had no effect. Restoring plays whenever music is on, without
    // checking that a melody was paused before.
    EXPECT_EQ(Take(), (TLog{"mpMusic.Pause", "mpMusic.Play"}));
}

TEST_F(SoundEventsTest, MinimisePausesAndTheCutShortReportIsIgnored) {
    auto& music = Fake("mpMusic");
    Events.MatchStarted();
    Take();
    Events.AppMinimize();
    EXPECT_TRUE(music.IsPaused());
    music.Report();
    // A report treated as a natural end would have added a Rewind and a Play here.
    EXPECT_EQ(Take(), TLog{"mpMusic.Pause"});
    Events.AppRestore();
    EXPECT_TRUE(music.IsPlaying());
    // No Rewind, so the melody goes on from where it was paused.
    EXPECT_EQ(Take(), TLog{"mpMusic.Play"});
}

TEST_F(SoundEventsTest, RestoreUnderTheWinnerPlaysOnButDoesNotRepeat) {
    auto& music = Fake("mpMusic");
    Events.MatchStarted();
    Switches.Winner = true;
    Events.WinnerShown();
    Events.AppMinimize();
    Events.AppRestore();
    EXPECT_TRUE(music.IsPlaying());
    // The restore carries on from the place where the winner stopped the melody.
    EXPECT_FALSE(music.AtStart());
    Take();
    music.FinishPlay();
    // MusicNotify sees the winner still up and leaves the melody ended.
    EXPECT_EQ(Take(), TLog{});
}

TEST_F(SoundEventsTest, ClickRunsOnUntilAKillStopsIt) {
    auto& click = Fake("mpClick");
    for (int tick = 0; tick < 3; ++tick)
        Events.RipTick();
    EXPECT_TRUE(click.IsPlaying());
    Events.InsectKilled(false);
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_FALSE(click.AtStart()); // the next rip's click goes on from there
}

// ---- the kill sounds of one rip, through the core ----

class TKillSounds : public IMatchObserver {
  public:
    // Keeps only a reference, so the events object must outlive this observer.
    explicit TKillSounds(TSoundEvents& events) : mEvents(events) {}
    void OnEnergyChanged(int, int) override {}
    // The one match callback that makes a sound here; the others stay empty so that the log holds
    // nothing but the tick and the kills.
    void OnInsectKilled(bool ownKill) override { mEvents.InsectKilled(ownKill); }
    void OnFieldChanged() override {}
    void OnRipsLeftChanged(int) override {}
    void OnMatchStarted() override {}
    void OnTurnPassed(zel::TSide) override {}
    void OnMatchOver(TMatchOutcome) override {}

  private:
    TSoundEvents& mEvents;
};

// One rip seen from Side, with the tiles above, to the right of and below the ripped cell. The
// tile to the left is always the plain filler.
struct TRipCase {
    const char* Name;
    int Side;
    TTileKind Up, Right, Down;
    bool SoundOn;
    TLog Expected;
    // Null skips the check.
    const char* StillPlaying; // the kill player found playing by the second kill
};

void PrintTo(const TRipCase& c, std::ostream* os) {
    *os << c.Name;
}

class RipKillSounds : public SoundEventsTest, public ::testing::WithParamInterface<TRipCase> {};

TEST_P(RipKillSounds, OnePairOfCallsPerInsectInChargeOrder) {
    const auto& c = GetParam();
    Switches.Sound = c.SoundOn;
    TSeededRandom random(1);
    TKillSounds observer(Events);
    TMatch match(random, &observer);
    // The position is written straight into the match state, so the rip can be completed without
    // playing up to it.
    auto& s = match.MutableState();
    s.Grid.fill(tkUp); // plain tiles pointing away from the rip
    s.CurrentSide = TSide(c.Side);
    s.RipsLeft = 2;
    s.Phase = tpRipRunning;
    const int col = 5, row = 5;
    // The ripped cell, with its neighbours set around it: up is row 4, right is column 6 and down
    // is row 6.
    s.Grid[CellIndex(col, row)] = tkAll;
    s.Grid[CellIndex(col, row - 1)] = c.Up;
    s.Grid[CellIndex(col + 1, row)] = c.Right;
    s.Grid[CellIndex(col, row + 1)] = c.Down;

    // Starts the click as a running rip would, which accounts for the leading "mpClick.Play" in
    // the expected logs.
    Events.RipTick();
    match.CompleteRip(col, row);
    // The log is read right after CompleteRip, so the kills must have been reported before it
    // returned.
    EXPECT_EQ(Take(), c.Expected);
    if (c.StillPlaying) {
        EXPECT_TRUE(Fake(c.StillPlaying).IsPlaying());
    }
}

// Side 0 owns the roaches and side 1 the flies. The two mixed rows fix the order: for side 1 with
// a fly above and a roach to the right, mpOops comes before mpShot, so the upper tile is handled
// first. Each kill logs its own "mpClick.Stop", even when the click is already silent.
INSTANTIATE_TEST_SUITE_P(
    Rips, RipKillSounds,
    ::testing::Values(
        TRipCase{"two own roaches",
                 0,
                 tkRoach,
                 tkUp,
                 tkRoach,
                 true,
                 {"mpClick.Play", "mpClick.Stop", "mpOops.Play", "mpClick.Stop", "mpOops.Play"},
                 "mpOops"},
        TRipCase{"two flies of the opponent",
                 0,
                 tkFly,
                 tkUp,
                 tkFly,
                 true,
                 {"mpClick.Play", "mpClick.Stop", "mpShot.Play", "mpClick.Stop", "mpShot.Play"},
                 "mpShot"},
        TRipCase{"flies side: own fly then a roach",
                 1,
                 tkFly,
                 tkRoach,
                 tkUp,
                 true,
                 {"mpClick.Play", "mpClick.Stop", "mpOops.Play", "mpClick.Stop", "mpShot.Play"},
                 nullptr},
        TRipCase{"roach side: roach up, fly right",
                 0,
                 tkRoach,
                 tkFly,
                 tkUp,
                 true,
                 {"mpClick.Play", "mpClick.Stop", "mpOops.Play", "mpClick.Stop", "mpShot.Play"},
                 nullptr},
        TRipCase{"sound off: a silent rip", 0, tkRoach, tkFly, tkRoach, false, {}, nullptr}),
    [](const auto& info) {
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char ch : std::string(info.param.Name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

} // namespace
