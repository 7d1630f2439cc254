// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimRun.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zel::sim {
namespace {

// Checks how input text is cut into lines and how a whole run turns those lines into answers and
// an exit status. ReadAll collects what TLineReader yields into TReadLine values, whose defaulted
// equality lets a test compare a full list at once. RunText feeds a string to RunSim and hands
// back both the output and the status, while TFlushLog replaces the plain output buffer where the
// moment of each flush matters.
struct TReadLine {
    std::string Text;
    bool TooLong;
    friend bool operator==(const TReadLine&, const TReadLine&) = default;
};

std::vector<TReadLine> ReadAll(const std::string& input, std::size_t limit) {
    std::istringstream in(input);
    TLineReader reader(in, limit);
    std::vector<TReadLine> lines;
    std::string line;
    bool tooLong = false;
    while (reader.Next(line, tooLong))
        lines.push_back({line, tooLong});
    return lines;
}

TEST(LineReader, SplitsAtNewlinesAndKeepsEveryOtherByte) {
    using L = std::vector<TReadLine>;
    EXPECT_EQ(ReadAll("", 8), L{});
    EXPECT_EQ(ReadAll("\n", 8), (L{{"", false}}));
    EXPECT_EQ(ReadAll("a\nb", 8), (L{{"a", false}, {"b", false}}));
    EXPECT_EQ(ReadAll("a\r\n\r\n", 8), (L{{"a\r", false}, {"\r", false}}));
    EXPECT_EQ(ReadAll(std::string("a\0b\n", 4), 8), (L{{std::string("a\0b", 3), false}}));
    // Nine bytes exceed the limit of eight: the text comes back empty with the flag set, and
    // reading resumes after that line's newline, so ok arrives intact.
    EXPECT_EQ(ReadAll("12345678\n123456789\nok", 8),
              (L{{"12345678", false}, {"", true}, {"ok", false}}));
    EXPECT_EQ(ReadAll("\xff\xfe\n", 8), (L{{"\xff\xfe", false}}));
}

int RunText(const std::string& input, std::string& output) {
    std::istringstream in(input);
    std::ostringstream out;
    const int status = RunSim(in, out);
    output = out.str();
    return status;
}

TEST(RunSim, ExitsZeroOnlyWhenEveryLineWasUnderstood) {
    std::string out;
    EXPECT_EQ(RunText("", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunText("# nothing\n\nrips 2\nstate", out), 0);
    EXPECT_EQ(out, "state " + std::string(200, '0') + " 250 250 0 2\n");
    EXPECT_EQ(RunText("rips 2\r\nstate\r\n", out), 0) << "CRLF reads like LF";
    // rips 9 is refused and makes the status 1, yet the rips 2 after it still takes effect.
    EXPECT_EQ(RunText("rips 9\nrips 2\nstate\n", out), 1);
    EXPECT_EQ(out.substr(0, 6), "error ");
    EXPECT_NE(out.find(" 250 250 0 2\n"), std::string::npos) << "went on after the error";
}

// Remembers what had been written each time the stream was flushed.
class TFlushLog : public std::stringbuf {
  public:
    std::vector<std::string> Flushed;

  protected:
    int sync() override {
        // str() holds everything written so far, so the entries are growing prefixes of the
        // output, not separate pieces.
        Flushed.push_back(str());
        return 0;
    }
};

TEST(RunSim, EveryAnswerIsFlushedBeforeTheNextLineIsRead) {
    std::istringstream in("rips 2\nstate\nside 7\ndraw\n");
    TFlushLog log;
    std::ostream out(&log);
    RunSim(in, out);
    const std::string state = "state " + std::string(200, '0') + " 250 250 0 2\n";
    // side 7 is refused, so what follows the state line starts with the error line; the answers to
    // draw come after it.
    const std::string error = log.str().substr(state.size());
    ASSERT_GE(log.Flushed.size(), 3u);
    EXPECT_NE(std::find(log.Flushed.begin(), log.Flushed.end(), state), log.Flushed.end())
        << "the state line left before the error was made";
    EXPECT_NE(std::find(log.Flushed.begin(), log.Flushed.end(),
                        state + error.substr(0, error.find('\n') + 1)),
              log.Flushed.end());
    EXPECT_EQ(log.Flushed.back(), log.str());
}

TEST(RunSim, OverlongLineIsOneErrorAndTheNextLineStillRuns) {
    std::string input(TSimSession::MaxLineLength + 10, '#');
    input += "\nside 1\nstate\n";
    std::string out;
    EXPECT_EQ(RunText(input, out), 1);
    EXPECT_EQ(out.rfind("error ", 0), 0u);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_NE(out.find(" 250 250 1 1\n"), std::string::npos);
}

TEST(RunSim, CommentAtTheLimitWithCrlfIsStillAccepted) {
    std::string out;
    // The # and the x's make exactly MaxLineLength bytes and the carriage return one more, so that
    // byte must not count against the limit.
    const std::string line = "#" + std::string(TSimSession::MaxLineLength - 1, 'x') + "\r\n";
    EXPECT_EQ(RunText(line, out), 0);
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace zel::sim
