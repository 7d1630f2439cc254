// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/Board.h"

#include <stdexcept>
#include <vector>

namespace zel::test {

namespace {

// Turns tile grids into text drawings and back, and fills or counts them, for use in tests.
// KindChars serves both directions: a character's position is the numeric tile kind, so '+' at
// position 4 is kind 4, and the order must follow the TTileKind values. ParseBoard trims and
// collects the rows, checks the shape and converts each cell through CharKind; DrawBoard goes back
// through KindChar.
constexpr std::string_view KindChars = "^v<>+FR.";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

char KindChar(TTileKind kind) {
    // A kind past the table draws as '?', which CharKind rejects, so such a grid can be printed
    // but not parsed back.
    return kind < KindChars.size() ? KindChars[kind] : '?';
}

TTileKind CharKind(char c) {
    const auto pos = KindChars.find(c);
    if (pos == std::string_view::npos)
        throw std::invalid_argument(std::string("unknown board character '") + c + "'");
    return static_cast<TTileKind>(pos);
}

TTileGrid ParseBoard(std::string_view text) {
    std::vector<std::string_view> rows;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        const std::string_view line = Trim(text.substr(0, eol));
        if (!line.empty()) rows.push_back(line);
        // A last line without '\n' has to end the loop here: npos + 1 wraps to 0, and substr(0)
        // would return the same text forever.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    }
    if (rows.size() != FieldRows)
        throw std::invalid_argument("a board has 10 rows, got " + std::to_string(rows.size()));
    TTileGrid grid{};
    for (int row = 0; row < FieldRows; ++row) {
        if (rows[row].size() != FieldCols)
            throw std::invalid_argument("board row " + std::to_string(row) + " is not 20 cells");
        for (int col = 0; col < FieldCols; ++col)
            grid[CellIndex(col, row)] = CharKind(rows[row][col]);
    }
    return grid;
}

std::string DrawBoard(const TTileGrid& grid) {
    std::string out;
    for (int row = 0; row < FieldRows; ++row) {
        if (row > 0) out += '\n';
        for (int col = 0; col < FieldCols; ++col)
            out += KindChar(grid[CellIndex(col, row)]);
    }
    return out;
}

TTileGrid FilledGrid(TTileKind kind) {
    TTileGrid grid;
    grid.fill(kind);
    return grid;
}

int CountKind(const TTileGrid& grid, TTileKind kind) {
    int n = 0;
    for (TTileKind k : grid)
        n += k == kind;
    return n;
}

int CountPlain(const TTileGrid& grid) {
    int n = 0;
    for (TTileKind k : grid)
        n += IsPlain(k);
    return n;
}

} // namespace zel::test
