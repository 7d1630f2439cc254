// SPDX-License-Identifier: GPL-3.0-or-later
// Data files are read only when they are regular files within their size limit, and the open
// never waits; a wave whose data is cut short is told apart from a whole one.
#include "sound/DataFile.h"
#include "sound/SoundFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace zel::snd {
namespace {

namespace fs = std::filesystem;

// Builds files, links, pipes and folders in a fresh temporary folder, hands their paths to
// ReadDataFile and compares the problem reported and, in the table test, the number of bytes
// returned. The fixture makes the folder before a test and removes it after. Access checks go
// through ReadAsNobody, which under root reads in a child process and brings the result back as
// its exit status. WaveDataCutShort needs no file: Wave builds its input in memory.
class DataFile : public ::testing::Test {
  public:
    void SetUp() override {
        char name[] = "/tmp/zelvary-datafile.XXXXXX";
        // mkdtemp writes the final name over the X's, so the template must be a writable array. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_NE(mkdtemp(name), nullptr);
        Dir = name;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(Dir, fs::perms::owner_all, ec);
        for (const auto& e : fs::directory_iterator(Dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(Dir, ec);
    }
    std::string Write(const std::string& name, std::size_t size) {
        const fs::path path = Dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned. Size 0 still creates the file.
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path.string();
    }
    fs::path Dir;
};

TEST_F(DataFile, RefusesWhatIsNotAPlainFileWithinItsLimit) {
    const std::size_t limit = 1000;
    struct TCase {
        const char* What;
        // Called just before its own read, not when the table is built: "plain" is written with 10
        // bytes for the first case and again with 1 byte for the path under it.
        std::function<std::string(DataFile&)> Make;
        TFileProblem Expected;
        std::size_t Bytes;
    };
    const TCase cases[] = {
        {"a plain file", [](DataFile& t) { return t.Write("plain", 10); }, TFileProblem::None, 10},
        {"an empty file", [](DataFile& t) { return t.Write("empty", 0); }, TFileProblem::None, 0},
        {"exactly the limit", [&](DataFile& t) { return t.Write("full", limit); },
         TFileProblem::None, limit},
        {"one byte over", [&](DataFile& t) { return t.Write("over", limit + 1); },
         TFileProblem::TooLarge, 0},
        {"missing", [](DataFile& t) { return (t.Dir / "nothing").string(); }, TFileProblem::Missing,
         0},
        {"under a file", [](DataFile& t) { return t.Write("plain", 1) + "/x"; },
         TFileProblem::Missing, 0},
        {"a folder", [](DataFile& t) { return t.Dir.string(); }, TFileProblem::Folder, 0},
        {"a pipe without a writer",
         [](DataFile& t) {
             const std::string p = (t.Dir / "fifo").string();
             // Opening a pipe for reading normally blocks until a writer comes, and none does
             // here: an open that waited would hang the test.
             mkfifo(p.c_str(), 0644);
             return p;
         },
         TFileProblem::NotRegular, 0},
        {"a link to /dev/zero",
         [](DataFile& t) {
             const fs::path p = t.Dir / "zero";
             fs::create_symlink("/dev/zero", p);
             return p.string();
         },
         TFileProblem::NotRegular, 0},
        {"a link to a plain file",
         [](DataFile& t) {
             const fs::path p = t.Dir / "link";
             fs::create_symlink(t.Write("target", 5), p);
             return p.string();
         },
         TFileProblem::None, 5},
        {"a broken link",
         [](DataFile& t) {
             const fs::path p = t.Dir / "dangling";
             fs::create_symlink(t.Dir / "gone", p);
             return p.string();
         },
         TFileProblem::Missing, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Filled beforehand, so the size check also shows that old contents go: a refused file
        // must leave 0 bytes, not 3, and the plain one 10, not 13.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadDataFile(c.Make(*this), limit, bytes), c.Expected);
        EXPECT_EQ(bytes.size(), c.Bytes);
    }
}

// Access is checked as a user without rights: as root, in a child that gives them up.
TFileProblem ReadAsNobody(const std::string& path) {
    if (geteuid() != 0) {
        std::vector<std::uint8_t> bytes;
        return ReadDataFile(path, 100, bytes);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first: once setuid has given up root, setgid to another group would
        // be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        std::vector<std::uint8_t> bytes;
        // _exit ends the child here, without the exit handlers inherited from the test program.
        // Only the low eight bits of the status reach the parent.
        _exit(static_cast<int>(ReadDataFile(path, 100, bytes)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<TFileProblem>(WEXITSTATUS(status));
}

TEST_F(DataFile, AFileOrFolderWithoutAccessIsToldApartFromAMissingOne) {
    // mkdtemp leaves the folder open to its owner alone. Others need the search right to look up
    // names in it; without that, even a missing name would be refused instead of reported missing.
    fs::permissions(Dir, fs::perms::owner_all | fs::perms::others_exec);
    const std::string unreadable = Write("unreadable", 10);
    fs::permissions(unreadable, fs::perms::none);
    EXPECT_EQ(ReadAsNobody(unreadable), TFileProblem::NoAccess);

    const fs::path closed = Dir / "closed";
    fs::create_directory(closed);
    std::ofstream(closed / "bells1.wav") << "x";
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(ReadAsNobody((closed / "bells1.wav").string()), TFileProblem::NoAccess);
    EXPECT_EQ(ReadAsNobody((Dir / "nothing").string()), TFileProblem::Missing);
}

// A RIFF wave: a format chunk, then `data` claiming `claimed` bytes of which `present` follow.
std::vector<std::uint8_t> Wave(std::uint32_t claimed, std::uint32_t present, bool listFirst) {
    std::vector<std::uint8_t> w;
    const auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
    const auto u32 = [&](std::uint32_t v) {
        // Least significant byte first, as RIFF stores numbers: 100 becomes 64 00 00 00 in hex.
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    u32(0);
    text("WAVE");
    text("fmt ");
    u32(16);
    w.insert(w.end(), 16, 0);
    if (listFirst) {
        text("LIST");
        u32(3); // odd: one pad byte follows
        w.insert(w.end(), 4, 0);
    }
    text("data");
    u32(claimed);
    w.insert(w.end(), present, 0);
    return w;
}

TEST(WaveData, CutShortOnlyWhenTheDataChunkClaimsMoreThanFollows) {
    EXPECT_FALSE(WaveDataCutShort(Wave(100, 100, false)));
    EXPECT_FALSE(WaveDataCutShort(Wave(100, 120, false))); // a trailing chunk or padding
    EXPECT_TRUE(WaveDataCutShort(Wave(100, 99, false)));
    // The data starts at offset 44 (12 + 24 + 8). Adding this claim to it in 32 bits would wrap to
    // 43, inside the 54-byte file, and pass for whole.
    EXPECT_TRUE(WaveDataCutShort(Wave(0xFFFFFFFF, 10, false)));
    // The LIST chunk at 36 takes 8 + 3 + 1 bytes, so `data` stands at 48. A walk that forgot the
    // pad byte would look at 47 and miss it.
    EXPECT_FALSE(WaveDataCutShort(Wave(8, 8, true)));
    EXPECT_TRUE(WaveDataCutShort(Wave(8, 7, true)));
    // Not a RIFF wave at all: SDL's own check says so.
    EXPECT_FALSE(WaveDataCutShort({'n', 'o', 'p', 'e'}));
}

} // namespace
} // namespace zel::snd
