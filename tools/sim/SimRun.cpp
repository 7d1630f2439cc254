// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimRun.h"

#include "tools/sim/SimSession.h"

#include <ios>

namespace zel::sim {

bool TLineReader::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = In.rdbuf();
    using traits = std::streambuf::traits_type;
    int c = buf->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) return false;
    for (; !traits::eq_int_type(c, traits::eof()) && c != '\n'; c = buf->sbumpc()) {
        if (tooLong) continue;
        if (line.size() == MaxLength) {
            tooLong = true;
            line.clear();
            continue;
        }
        line.push_back(traits::to_char_type(c));
    }
    return true;
}

int RunSim(std::istream& in, std::ostream& out) {
    TSimSession session;
    // One byte more than a session line may hold, so a CRLF line at the limit still passes.
    TLineReader reader(in, TSimSession::MaxLineLength + 1);
    std::string line;
    bool tooLong = false;
    for (;;) {
        try {
            // A file buffer throws when the read itself fails.
            if (!reader.Next(line, tooLong)) break;
        } catch (const std::ios_base::failure&) {
            return seInputUnreadable;
        }
        for (const std::string& o : tooLong ? session.RejectLongLine() : session.Feed(line))
            out << o << '\n';
        // Every answer leaves at once, so a program driving the tool through pipes can read it
        // before it sends the next command.
        out.flush();
        if (!out) return seOutputFailed;
    }
    return session.AllUnderstood() ? seUnderstood : seRefusedLine;
}

} // namespace zel::sim
