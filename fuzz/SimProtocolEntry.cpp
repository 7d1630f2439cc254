// SPDX-License-Identifier: GPL-3.0-or-later
// The replay tool's line protocol: every line's answer and the session's state are checked.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntries.h"
#include "fuzz/GridModel.h"
#include "fuzz/RipModel.h"

#include "tools/sim/SimRun.h"
#include "tools/sim/SimSession.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace zel::fuzz {

namespace {

using TLines = std::vector<std::string>;

// Starting rfind at 0 lets it match at the front only, without searching the rest of the string.
bool StartsWith(const std::string& s, std::string_view head) {
    return s.rfind(head, 0) == 0;
}

// Splits at every single space, so "a  b" gives "a", "" and "b", and an empty line gives one empty
// word: w[0] exists for any input. The words are views into `line` and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t space = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// The whole text must be the number: an empty word, trailing characters or a value outside int
// fails the check.
int Int(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    ZEL_FUZZ_CHECK(ec == std::errc() && end == text.data() + text.size(), "a number is printed");
    return v;
}

// The notifications printed for one command, without its closing "done".
std::vector<TEvent> ReadEvents(const TLines& out) {
    std::vector<TEvent> events;
    // The last line is left out unread, so callers that need it to be "done" check that first.
    // Writing i + 1 < size also keeps an empty answer from wrapping below zero.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto w = Words(out[i]);
        // The word count is part of each condition, so a known word with too few or too many
        // numbers falls through to the failing branch. The events take the same form as
        // TRecorder's, which lets CheckRip judge both.
        if (w[0] == "energy" && w.size() == 3)
            events.push_back({TEvent::Energy, Int(w[1]), Int(w[2])});
        else if (out[i] == "killed own")
            events.push_back({TEvent::Killed, 1});
        else if (out[i] == "killed opponent")
            events.push_back({TEvent::Killed, 0});
        else if (out[i] == "field")
            events.push_back({TEvent::Field});
        else if (w[0] == "rips" && w.size() == 2)
            events.push_back({TEvent::Rips, Int(w[1])});
        else if (out[i] == "started")
            events.push_back({TEvent::Started});
        else if (w[0] == "turn" && w.size() == 2)
            events.push_back({TEvent::Turn, Int(w[1])});
        else if (out[i] == "over player1")
            events.push_back({TEvent::Over, moPlayer1Wins});
        else if (out[i] == "over player2")
            events.push_back({TEvent::Over, moPlayer2Wins});
        else if (out[i] == "over draw")
            events.push_back({TEvent::Over, moDraw});
        else
            ZEL_FUZZ_CHECK(false, "a notification line is one of the known ones");
    }
    return events;
}

// One digit per cell in grid order, then four numbers: energies 12 and -3, side 1 and 2 rips end
// the line with " 12 -3 1 2". The phase is not printed.
std::string StateText(const TMatchState& s) {
    std::string line = "state ";
    for (TTileKind k : s.Grid)
        line += static_cast<char>('0' + k);
    for (int v : {s.Energy[sdRoaches], s.Energy[sdFlies], int(s.CurrentSide), s.RipsLeft})
        line += " " + std::to_string(v);
    return line;
}

// Includes the phase, which the "state" line doesn't show, so a command that should leave the
// match alone cannot shift it unnoticed.
bool SameState(const TMatchState& a, const TMatchState& b) {
    return a.Grid == b.Grid && a.Energy[sdRoaches] == b.Energy[sdRoaches] &&
           a.Energy[sdFlies] == b.Energy[sdFlies] && a.CurrentSide == b.CurrentSide &&
           a.RipsLeft == b.RipsLeft && a.Phase == b.Phase;
}

// The layout is random and is not predicted here; only the counts of insects and holes are
// checked, along with the exact order of the notifications.
void CheckStart(const TMatchState& s, const TLines& out) {
    const std::vector<TEvent> expected = {{TEvent::Field},
                                          {TEvent::Energy, StartEnergy, StartEnergy},
                                          {TEvent::Rips, 1},
                                          {TEvent::Started}};
    ZEL_FUZZ_CHECK(ReadEvents(out) == expected, "start: its notifications");
    ZEL_FUZZ_CHECK(std::count(s.Grid.begin(), s.Grid.end(), tkFly) == InsectsPerSide &&
                       std::count(s.Grid.begin(), s.Grid.end(), tkRoach) == InsectsPerSide,
                   "start: 25 insects a side");
    ZEL_FUZZ_CHECK(std::count(s.Grid.begin(), s.Grid.end(), tkEmpty) == 0, "start: full field");
    ZEL_FUZZ_CHECK(s.CurrentSide == 0 && s.RipsLeft == 1, "start: player 1, one rip");
}

// Runs only for a line the session accepted, and relies on that for both numbers being present and
// inside the field.
void CheckTargets(const TMatchState& s, std::string_view line, const TLines& out) {
    const auto cmd = Words(line);
    const int col = Int(cmd[1]);
    const int row = Int(cmd[2]);
    ZEL_FUZZ_CHECK(out.size() == 1 && StartsWith(out[0], "targets"), "targets: one line");
    std::vector<int> cells;
    const auto w = Words(out[0]);
    // Word 0 is "targets" itself; a cell that rips nothing prints that word alone and leaves
    // `cells` empty.
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::size_t comma = w[i].find(',');
        ZEL_FUZZ_CHECK(comma != std::string_view::npos, "targets: C,R");
        cells.push_back(CellIndex(Int(w[i].substr(0, comma)), Int(w[i].substr(comma + 1))));
    }
    std::sort(cells.begin(), cells.end());
    ZEL_FUZZ_CHECK(cells == ExpectedTargets(s.Grid[CellIndex(col, row)], col, row),
                   "targets: by the cell's kind");
}

// The numbers queued for the session's random source, as the script queued them: a command
// that draws takes them from the front.
using TQueue = std::deque<std::int64_t>;

// As Int, but for the queue's 64-bit values, which need not fit an int.
std::int64_t Int64(std::string_view text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    ZEL_FUZZ_CHECK(ec == std::errc() && end == text.data() + text.size(), "a number was taken");
    return v;
}

// A setter prints nothing and changes exactly what it names.
void CheckSetter(std::string_view cmd, const std::vector<std::string_view>& w,
                 const TMatchState& before, const TMatchState& s) {
    // Starting from a full copy and changing one field means the final comparison also covers
    // everything the setter should have left alone: after "rips 3" only RipsLeft may differ.
    TMatchState expected = before;
    if (cmd == "grid") {
        // Must come before the loop, which reads FieldCells characters of w[1].
        ZEL_FUZZ_CHECK(w.size() == 2 && w[1].size() == FieldCells, "grid: 200 digits taken");
        for (int i = 0; i < FieldCells; ++i)
            expected.Grid[i] = static_cast<TTileKind>(w[1][i] - '0');
    } else if (cmd == "energy") {
        expected.Energy[sdRoaches] = Int(w[1]);
        expected.Energy[sdFlies] = Int(w[2]);
    } else if (cmd == "side") {
        expected.CurrentSide = static_cast<TSide>(Int(w[1]));
    } else if (cmd == "rips") {
        expected.RipsLeft = Int(w[1]);
    } else {
        // These two act on the random source alone, so the expected state is `before` unchanged.
        // Any other command that printed nothing fails here.
        ZEL_FUZZ_CHECK(cmd == "random" || cmd == "seed", "only the setters print nothing");
    }
    ZEL_FUZZ_CHECK(SameState(expected, s), "a setter sets what it names and nothing else");
}

// "think L": a plain tile of the grid as it stands, or "none" when there is none; the state
// stays, at most one queued number is drawn. Strength 1 takes any plain tile by the next queued
// number: the plain cells in grid order, that number mod their count.
void CheckThink(const TMatchState& before, const TMatchState& s, int strength,
                const TQueue& queueBefore, std::size_t drawn, const TLines& out) {
    ZEL_FUZZ_CHECK(SameState(before, s), "think: the state stays");
    ZEL_FUZZ_CHECK(drawn <= 1, "think: at most one number drawn");
    ZEL_FUZZ_CHECK(out.size() == 1, "think: one line");
    std::vector<int> plain;
    // Index order matters: strength 1 counts through this list.
    for (int i = 0; i < FieldCells; ++i)
        if (IsPlain(s.Grid[i])) plain.push_back(i);
    if (out[0] == "think none") {
        ZEL_FUZZ_CHECK(plain.empty(), "think: none only without a plain tile");
        return;
    }
    const auto w = Words(out[0]);
    ZEL_FUZZ_CHECK(w.size() == 3 && w[0] == "think", "think: \"think C R\"");
    const int col = Int(w[1]);
    const int row = Int(w[2]);
    ZEL_FUZZ_CHECK(col >= 0 && col < FieldCols && row >= 0 && row < FieldRows, "think: a cell");
    ZEL_FUZZ_CHECK(IsPlain(s.Grid[CellIndex(col, row)]), "think: a plain tile");
    // With nothing queued the draw can't be foretold, so only the general checks apply. The chosen
    // cell was just found plain, so n is at least 1. A queued 7 with five plain tiles picks
    // plain[2], as 7 % 5 is 2.
    if (strength == MinStrength && !queueBefore.empty()) {
        const auto n = static_cast<std::int64_t>(plain.size());
        ZEL_FUZZ_CHECK(drawn == 1, "think 1: draws one number");
        ZEL_FUZZ_CHECK(CellIndex(col, row) == plain[queueBefore.front() % n],
                       "think 1: the plain tile the queued number picks");
    }
}

// One line fed to the session, then everything its answer promises.
void FeedAndCheck(sim::TSimSession& session, const std::string& line, bool tooLong, bool& anyError,
                  TQueue& queue) {
    // A copy, taken before the line is fed, since the session changes its state in place.
    const TMatchState before = session.State();
    const std::size_t queuedBefore = session.QueuedRandom();
    // The caller keeps `queue` from line to line; this shows the mirror is still in step before it
    // is used.
    ZEL_FUZZ_CHECK(queuedBefore == queue.size(), "the queued numbers are the script's");
    const TLines out = tooLong ? session.RejectLongLine() : session.Feed(line);
    const TMatchState& s = session.State();
    CheckState(s);

    const bool error = !out.empty() && StartsWith(out[0], "error ");
    for (const std::string& o : out) {
        ZEL_FUZZ_CHECK(o.find('\n') == std::string::npos, "an answer is one line");
        ZEL_FUZZ_CHECK(!StartsWith(o, "error ") || out.size() == 1, "an error line stands alone");
    }
    // Sticky across the whole input: after one refused line AllUnderstood must stay false, however
    // many good lines follow.
    anyError = anyError || error;
    ZEL_FUZZ_CHECK(session.AllUnderstood() == !anyError, "understood until the first error");
    // Returning here leaves the mirror queue untouched, which matches a refused "random" line
    // adding none of its values.
    if (error) {
        ZEL_FUZZ_CHECK(SameState(before, s) && session.QueuedRandom() == queuedBefore,
                       "a refused line changes nothing");
        return;
    }

    std::string_view text = line;
    // Lines may end in CR LF; one trailing CR is not part of the command.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const auto w = Words(text);
    const std::string_view cmd = w[0];
    // all_of is true for an empty text, so front() is never called on one. A command or '#' after
    // a leading space is not skipped: its first word is empty, so the session must refuse it.
    const bool skipped = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; }) ||
                         text.front() == '#';
    ZEL_FUZZ_CHECK(skipped || std::find(sim::TSimSession::Commands.begin(),
                                        sim::TSimSession::Commands.end(),
                                        cmd) != sim::TSimSession::Commands.end(),
                   "only the listed commands are taken");

    // Mirror the queue: "random" appends its values, whatever draws takes from the front.
    const TQueue queueBefore = queue;
    if (!skipped && cmd == "random")
        for (std::size_t i = 1; i < w.size(); ++i)
            queue.push_back(Int64(w[i]));
    // Also guards the unsigned subtraction below. With three numbers mirrored and two left in the
    // session, one was drawn and leaves the front; after "random 4 9" both sides grow by two and
    // drawn is 0.
    ZEL_FUZZ_CHECK(session.QueuedRandom() <= queue.size(), "nothing is queued but the script's");
    const std::size_t drawn = queue.size() - session.QueuedRandom();
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(drawn));

    if (skipped) {
        ZEL_FUZZ_CHECK(out.empty() && SameState(before, s) && drawn == 0,
                       "a blank line or a comment changes nothing");
        return;
    }
    // An empty answer marks a setter, so a playing command that wrongly stays silent ends up in
    // CheckSetter and fails there.
    if (out.empty()) {
        ZEL_FUZZ_CHECK(drawn == 0, "a setter draws nothing");
        return CheckSetter(cmd, w, before, s);
    }
    if (cmd == "state") {
        ZEL_FUZZ_CHECK(out.size() == 1 && out[0] == StateText(s), "state: the state as it is");
        return;
    }
    // These answers are one line without "done", so they are dealt with before the check for it.
    if (cmd == "targets") return CheckTargets(s, text, out);
    if (cmd == "think") return CheckThink(before, s, Int(w[1]), queueBefore, drawn, out);
    ZEL_FUZZ_CHECK(out.back() == "done", "a command that plays ends with done");
    if (cmd == "start") return CheckStart(s, out);
    // The count is matched with the notification, not with the queued number; its upper bound was
    // already checked by CheckState.
    if (cmd == "draw") {
        const std::vector<TEvent> events = ReadEvents(out);
        ZEL_FUZZ_CHECK(events.size() == 1 && events[0].Kind == TEvent::Rips &&
                           events[0].A == s.RipsLeft && s.RipsLeft >= 1,
                       "draw: one count 1..5");
        return;
    }
    ZEL_FUZZ_CHECK(cmd == "rip", "only start, draw and rip print done");
    // Here `before` predates the whole command, whereas the direct rip fuzzing takes it after
    // BeginRip; CheckRip never reads before.Phase, so both will do.
    CheckRip(before, s, Int(w[1]), Int(w[2]), ReadEvents(out));
}

// The computer's strongest choice looks ahead through the real rules; a few of them per input
// keep every input well within the fuzzer's time limit.
constexpr int MaxThinksPerInput = 2;

// Goes by the line's form alone, so malformed "think" lines count towards the limit too.
bool IsThink(std::string_view line) {
    return line.rfind("think ", 0) == 0 || line == "think" || line == "think\r";
}

} // namespace

int FuzzSimProtocol(const std::uint8_t* data, std::size_t size) {
    // Built with an explicit size, so zero bytes in the input stay part of the lines.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    sim::TLineReader reader(in, sim::TSimSession::MaxLineLength + 1);
    sim::TSimSession session;
    std::string line;
    bool tooLong = false;
    bool anyError = false;
    TQueue queue;
    int thinks = 0;
    while (reader.Next(line, tooLong)) {
        // The order of the tests keeps overlong lines from being counted. A "think" past the limit
        // never reaches the session, so state and queue stay in step.
        if (!tooLong && IsThink(line) && ++thinks > MaxThinksPerInput) continue;
        FeedAndCheck(session, line, tooLong, anyError, queue);
    }
    return 0;
}

} // namespace zel::fuzz
