// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace zel::sim {

// Splits a byte stream at '\n'. Any byte, NUL included, is part of a line; a last line without
// '\n' still counts. A line longer than the limit is read to its end but not kept.
class TLineReader {
  public:
    TLineReader(std::istream& in, std::size_t maxLength) : In(in), MaxLength(maxLength) {}
    // False at the end of the input. Otherwise `line` holds the line without its '\n', and
    // `tooLong` says whether it was longer than the limit (then `line` is empty).
    bool Next(std::string& line, bool& tooLong);

  private:
    std::istream& In;
    std::size_t MaxLength;
};

// The tool's exit statuses.
enum TSimExit : int {
    seUnderstood = 0,      // every line was understood
    seRefusedLine = 1,     // some line printed an error
    seUsage = 2,           // an unknown argument
    seInputUnreadable = 3, // reading the input failed (a folder, a closed descriptor)
    seOutputFailed = 4,    // an answer could not be written (a full disk, a closed output)
    seFailure = 5,         // anything else: out of memory
};

// Replays a whole script. Returns the exit status; stops at the first failed read or write.
int RunSim(std::istream& in, std::ostream& out);

} // namespace zel::sim
