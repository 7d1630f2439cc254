// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimSession.h"

#include "tools/sim/SimNumbers.h"

#include <limits>
#include <utility>

namespace zel::sim {

namespace {

// Why a line was refused; thrown before anything is changed.
struct TBadLine {
    // Feed puts "error " in front of this text and returns it as the only line.
    std::string Why;
};

// Parses one value or throws, with `what` naming it in the message: "7" for rips gives "rips out
// of range 0..5". A number too big for 64 bits gets the same message as one just past the bounds.
std::int64_t Number(std::string_view text, std::int64_t min, std::int64_t max, const char* what) {
    std::int64_t v = 0;
    switch (ParseInteger(text, min, max, v)) {
    case TNumberProblem::None:
        return v;
    case TNumberProblem::NotANumber:
        throw TBadLine{std::string(what) + " is not a number"};
    case TNumberProblem::OutOfRange:
        break;
    }
    throw TBadLine{std::string(what) + " out of range " + std::to_string(min) + ".." +
                   std::to_string(max)};
}

void ExpectValues(const std::vector<std::string_view>& t, std::size_t n, const char* usage) {
    // t[0] is the command word, so n values make n + 1 tokens.
    if (t.size() != n + 1)
        throw TBadLine{"wrong number of values, expected: " + std::string(usage)};
}

// The command word as given, if it is short printable ASCII; otherwise nothing of it.
std::string Shown(std::string_view word) {
    // A long word, or one with control or non-ASCII bytes, is left out, so the error stays one
    // short readable line.
    if (word.size() > 32) return {};
    for (char c : word)
        if (c < '!' || c > '~') return {};
    return " " + std::string(word);
}

bool Blank(std::string_view line) {
    for (char c : line)
        if (c != ' ') return false;
    return true;
}

} // namespace

std::vector<std::string> TSimSession::Feed(std::string_view line) {
    // Dropped before the length check, so 65536 bytes followed by '\r' still pass.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > MaxLineLength) return RejectLongLine();
    // Blank is also true for an empty line and has to be asked first, since front() needs at least
    // one character.
    if (Blank(line) || line.front() == '#') return {};

    TTokens tokens;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        // At the last token space is npos, and substr cuts the huge length down to the rest of the
        // line. "rip 3 4" gives three tokens; a doubled or trailing space gives an empty one,
        // refused below. The tokens are views into `line` and own no text.
        tokens.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }

    std::vector<std::string> out;
    try {
        for (std::string_view t : tokens)
            if (t.empty()) throw TBadLine{"empty token: values are separated by single spaces"};
        Run(tokens, out);
    } catch (const TBadLine& bad) {
        // Nothing sets this back to true, so one refused line decides the exit status of the whole
        // replay.
        Understood = false;
        return {"error " + bad.Why};
    }
    return out;
}

std::vector<std::string> TSimSession::RejectLongLine() {
    Understood = false;
    return {"error line longer than " + std::to_string(MaxLineLength) + " bytes"};
}

void TSimSession::Run(const TTokens& t, std::vector<std::string>& out) {
    const std::string_view cmd = t[0];
    TMatchState& s = Match.MutableState();
    if (cmd == "grid") {
        Grid(t);
    } else if (cmd == "energy") {
        Energy(t);
    } else if (cmd == "side") {
        ExpectValues(t, 1, "side S");
        // Number throws before the assignment happens, so a refused value leaves the side as it
        // was.
        s.CurrentSide = static_cast<TSide>(Number(t[1], sdRoaches, sdFlies, "side"));
    } else if (cmd == "rips") {
        ExpectValues(t, 1, "rips N");
        s.RipsLeft = static_cast<int>(Number(t[1], 0, MaxRipsPerTurn, "rips"));
    } else if (cmd == "random") {
        Random(t);
    } else if (cmd == "seed") {
        Seed(t);
    } else if (cmd == "start" || cmd == "draw") {
        ExpectValues(t, 0, cmd == "start" ? "start" : "draw");
        // The printer writes into this line's output only while the match call runs. Out is
        // cleared afterwards because the vector belongs to Feed and the pointer would otherwise
        // outlive it.
        Printer.Out = &out;
        if (cmd == "start")
            Match.StartMatch();
        else
            Match.DrawTick();
        Printer.Out = nullptr;
        out.push_back("done");
    } else if (cmd == "targets") {
        Targets(t, out);
    } else if (cmd == "rip") {
        Rip(t, out);
    } else if (cmd == "think") {
        Think(t, out);
    } else if (cmd == "state") {
        ExpectValues(t, 0, "state");
        out.push_back(StateLine());
    } else {
        throw TBadLine{"unknown command" + Shown(cmd)};
    }
}

void TSimSession::Grid(const TTokens& t) {
    ExpectValues(t, 1, "grid D");
    const std::string_view digits = t[1];
    if (digits.size() != FieldCells)
        throw TBadLine{"grid needs exactly 200 digits, got " + std::to_string(digits.size())};
    // Filled aside and stored only when complete, so a bad digit halfway through leaves the
    // match's grid untouched.
    TTileGrid grid;
    for (int i = 0; i < FieldCells; ++i) {
        const char c = digits[i];
        if (c < '0' || c > '7') throw TBadLine{"grid digits must be 0..7"};
        // The digit is the numeric value of the tile kind; StateLine does the reverse.
        grid[i] = static_cast<TTileKind>(c - '0');
    }
    Match.MutableState().Grid = grid;
}

void TSimSession::Energy(const TTokens& t) {
    ExpectValues(t, 2, "energy E1 E2");
    // Both energies are parsed before either is stored, so a bad E2 does not leave a new E1
    // behind.
    const auto e1 = Number(t[1], -EnergyLimit, EnergyLimit, "E1");
    const auto e2 = Number(t[2], -EnergyLimit, EnergyLimit, "E2");
    Match.MutableState().Energy[sdRoaches] = static_cast<int>(e1);
    Match.MutableState().Energy[sdFlies] = static_cast<int>(e2);
}

void TSimSession::Random(const TTokens& t) {
    if (t.size() < 2) throw TBadLine{"wrong number of values, expected: random V1 V2 ..."};
    const std::size_t count = t.size() - 1;
    // Counts the numbers still waiting plus the new ones; reaching the limit exactly is allowed.
    if (Rng.Pending() + count > MaxQueuedRandom)
        throw TBadLine{"too many queued random numbers, at most " +
                       std::to_string(MaxQueuedRandom)};
    // Every number is parsed before the first is queued: "random 5 x" is refused and queues
    // nothing, not even the 5.
    std::vector<std::int64_t> values;
    values.reserve(count);
    for (std::size_t i = 1; i < t.size(); ++i)
        values.push_back(Number(t[i], 0, std::numeric_limits<std::int64_t>::max(), "V"));
    for (auto v : values)
        Rng.Push(v);
}

// Does not go through Number, whose signed 64-bit result cannot hold the upper half of the seed
// range.
void TSimSession::Seed(const TTokens& t) {
    ExpectValues(t, 1, "seed N");
    std::uint64_t seed = 0;
    switch (ParseUnsigned(t[1], seed)) {
    case TNumberProblem::None:
        Rng.Reseed(seed);
        return;
    case TNumberProblem::NotANumber:
        throw TBadLine{"seed is not a number"};
    case TNumberProblem::OutOfRange:
        throw TBadLine{"seed out of range 0..18446744073709551615"};
    }
}

void TSimSession::Targets(const TTokens& t, std::vector<std::string>& out) {
    ExpectValues(t, 2, "targets C R");
    // Column and row are checked against the field before they are used as a position in the grid.
    const int col = static_cast<int>(Number(t[1], 0, FieldCols - 1, "C"));
    const int row = static_cast<int>(Number(t[2], 0, FieldRows - 1, "R"));
    std::string line = "targets";
    for (TCell c : RipTargets(Match.State().Grid, col, row))
        line.append(" ").append(std::to_string(c.Col)).append(",").append(std::to_string(c.Row));
    out.push_back(std::move(line));
}

void TSimSession::Rip(const TTokens& t, std::vector<std::string>& out) {
    ExpectValues(t, 2, "rip C R");
    const int col = static_cast<int>(Number(t[1], 0, FieldCols - 1, "C"));
    const int row = static_cast<int>(Number(t[2], 0, FieldRows - 1, "R"));
    const TMatchState& s = Match.State();
    // Both conditions are checked before CompleteRip, so a refused rip changes nothing and prints
    // no notifications.
    if (!IsPlain(s.Grid[CellIndex(col, row)]))
        throw TBadLine{"cell " + std::to_string(col) + "," + std::to_string(row) +
                       " is not a plain tile"};
    // One side below the floor is enough to refuse; an energy of exactly -1000000000 still passes.
    if (s.Energy[sdRoaches] < RipEnergyFloor || s.Energy[sdFlies] < RipEnergyFloor)
        throw TBadLine{"energy below " + std::to_string(RipEnergyFloor) + ", no more rips"};
    Printer.Out = &out;
    Match.CompleteRip(col, row);
    Printer.Out = nullptr;
    out.push_back("done");
}

void TSimSession::Think(const TTokens& t, std::vector<std::string>& out) {
    ExpectValues(t, 1, "think L");
    const int strength = static_cast<int>(Number(t[1], MinStrength, MaxStrength, "L"));
    // The state is only read here, but the random source is the session's own, the one that random
    // and seed act on.
    const auto cell = ChooseRip(StrengthPlayer(strength), Match.State(), Rng);
    out.push_back(cell ? "think " + std::to_string(cell->Col) + " " + std::to_string(cell->Row)
                       : "think none");
}

// Writes the grid in index order, so the digits can be given back to the grid command as they
// stand. The four numbers after them are both energies, the side and the rips left.
std::string TSimSession::StateLine() const {
    const TMatchState& s = Match.State();
    std::string line = "state ";
    for (TTileKind k : s.Grid)
        line += static_cast<char>('0' + k);
    // The cast matters: a braced list in a range-for needs elements of one type.
    for (int v : {s.Energy[sdRoaches], s.Energy[sdFlies], int(s.CurrentSide), s.RipsLeft})
        line.append(" ").append(std::to_string(v));
    return line;
}

} // namespace zel::sim
