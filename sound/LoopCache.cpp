// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/LoopCache.h"

#include <fluidsynth.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zel::snd {

namespace {

// What the file starts with; the number changes with the layout or the way the melody is
// rendered (its settings live in MusicMixer.cpp, and a change there must change it too).
constexpr char Magic[8] = {'Z', 'E', 'L', 'L', 'O', 'O', 'P', '2'};

// Written and read back as raw memory, so the order and size of the fields and the machine's byte
// order are the file format. The samples follow at once, first the pass and then the tail.
struct THeader {
    char Magic[8];
    std::uint64_t Key;
    std::uint32_t Rate;
    std::uint32_t Channels;
    std::uint64_t PassFrames;
    std::uint64_t TailFrames;
    std::uint64_t Sum; // of the samples
};
// 8 + 8 + 4 + 4 + 3 × 8 = 48, so there is no padding, whose bytes would otherwise become part of
// the format.
static_assert(sizeof(THeader) == 48);

constexpr int Channels = 2;
constexpr std::size_t FrameBytes = Channels * sizeof(std::int16_t);
// Ten minutes at 48 kHz: anything longer is not ours.
constexpr std::uint64_t MaxFrames = 48000ull * 600;

// Serves both the file's sum and the key. Each Add ends with a closing Mix, so the value depends
// on how the data is split into calls, and writer and reader must split alike.
class THash {
  public:
    void Add(const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            Mix(w);
        }
        // The last 0 to 7 bytes fill w from the low end and reach bit 55 at most; their count goes
        // into the top byte. So three bytes and the same three with a zero after them mix
        // differently.
        std::uint64_t w = 0;
        for (std::size_t k = 0; i < bytes; ++i, ++k)
            w |= std::uint64_t(p[i]) << (8 * k);
        Mix(w ^ (std::uint64_t(bytes & 7) << 56));
    }
    // The bytes alone record their length only modulo 8; here it goes in whole.
    void Add(const std::string& s) {
        Add(s.data(), s.size());
        Mix(s.size());
    }
    std::uint64_t Value() const { return mH ^ (mH >> 29); }

  private:
    void Mix(std::uint64_t w) {
        mH ^= w + 0x9e3779b97f4a7c15ull + (mH << 6) + (mH >> 2);
        mH *= 0xff51afd7ed558ccdull;
        mH ^= mH >> 32;
    }
    std::uint64_t mH = 0xcbf29ce484222325ull;
};

// write may take fewer bytes than offered, so the loop goes on from where it stopped. An
// interrupted call is repeated.
bool WriteAll(int fd, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

// pread leaves the descriptor's position alone, so reads do not depend on one another. A file that
// ends before `bytes` are read is a failure, not a short result.
bool ReadAll(int fd, void* data, std::size_t bytes, off_t at) {
    auto* p = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, p, bytes, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        at += n;
        bytes -= std::size_t(n);
    }
    return true;
}

} // namespace

// Takes over the descriptor, which the destructor closes.
TLoopFile::TLoopFile(int fd, long passFrames, long tailFrames)
    : mFd(fd), mPassFrames(passFrames), mTailFrames(tailFrames) {}

TLoopFile::~TLoopFile() {
    ::close(mFd);
}

// The key is padded to 16 digits, so each name has 28 characters; Write relies on that when it
// removes old files.
std::string TLoopFile::FileName(const std::string& folder, std::uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "melody-%016llx.loop", static_cast<unsigned long long>(key));
    return (std::filesystem::path(folder) / name).string();
}

// Returns null alike for a file that is absent, does not match or is damaged.
std::unique_ptr<TLoopFile> TLoopFile::Open(const std::string& folder, std::uint64_t key, int rate) {
    if (folder.empty()) return nullptr;
    const std::string path = FileName(folder, key);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    std::unique_ptr<TLoopFile> file;
    struct stat st {};
    THeader h{};
    // The order matters: the header is read before its fields are compared, and the frame counts
    // are capped before they are added and multiplied, so the size cannot overflow. 1000 pass and
    // 200 tail frames need exactly 48 + 1200 × 4 = 4848 bytes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd, &h, sizeof h, 0) ||
        std::memcmp(h.Magic, Magic, sizeof Magic) != 0 || h.Key != key ||
        h.Rate != std::uint32_t(rate) || h.Channels != Channels || h.PassFrames == 0 ||
        h.PassFrames > MaxFrames || h.TailFrames > MaxFrames ||
        std::uint64_t(st.st_size) != sizeof h + (h.PassFrames + h.TailFrames) * FrameBytes) {
        ::close(fd);
        return nullptr;
    }
    // Every sample read once: a file damaged anywhere is not played.
    THash sum;
    std::vector<char> chunk(1 << 16);
    off_t at = sizeof h;
    bool ok = true;
    for (std::uint64_t left = std::uint64_t(st.st_size) - sizeof h; ok && left > 0;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, chunk.size()));
        ok = ReadAll(fd, chunk.data(), n, at);
        if (!ok) break;
        // Pass and tail hash as one run of bytes in 64-KB chunks, as Write adds them.
        sum.Add(chunk.data(), n);
        at += off_t(n);
        left -= n;
    }
    if (!ok || sum.Value() != h.Sum) {
        ::close(fd);
        return nullptr;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<TLoopFile>(new TLoopFile(fd, long(h.PassFrames), long(h.TailFrames)));
}

std::unique_ptr<TLoopFile> TLoopFile::Write(const std::string& folder, std::uint64_t key, int rate,
                                            const std::vector<std::int16_t>& pass,
                                            const std::vector<std::int16_t>& tail) {
    // An empty tail is allowed but an empty pass is not, as Open refuses one. An odd number of
    // samples would end in half a frame.
    if (folder.empty() || pass.empty() || pass.size() % Channels || tail.size() % Channels)
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return nullptr;
    // It lies in the same folder because rename cannot cross file systems. mkstemp replaces the
    // X's in this very string, which rename and unlink then use.
    std::string temporary = FileName(folder, key) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return nullptr;
    THeader h{};
    std::memcpy(h.Magic, Magic, sizeof Magic);
    h.Key = key;
    h.Rate = std::uint32_t(rate);
    h.Channels = Channels;
    h.PassFrames = pass.size() / Channels;
    h.TailFrames = tail.size() / Channels;
    // Hashed as the reader sees the bytes: pass and tail in one run, in 64-KB chunks.
    THash sum;
    std::vector<char> joined;
    joined.reserve(1 << 16);
    const auto* passBytes = reinterpret_cast<const char*>(pass.data());
    const auto* tailBytes = reinterpret_cast<const char*>(tail.data());
    const std::size_t passSize = pass.size() * sizeof(std::int16_t),
                      total = passSize + tail.size() * sizeof(std::int16_t);
    for (std::size_t at = 0; at < total;) {
        const std::size_t n = std::min<std::size_t>(total - at, 1 << 16);
        joined.clear();
        // A chunk may span the seam: after 65000 pass bytes the first one takes 536 from the tail.
        // Hashing the two apart would give a sum that Open does not get.
        for (std::size_t i = at; i < at + n; ++i)
            joined.push_back(i < passSize ? passBytes[i] : tailBytes[i - passSize]);
        sum.Add(joined.data(), n);
        at += n;
    }
    h.Sum = sum.Value();
    // fsync comes before the rename, so the final name is not given to samples that have yet to
    // reach the disk.
    bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, passBytes, passSize) &&
              WriteAll(fd, tailBytes, total - passSize) && ::fsync(fd) == 0;
    ok = ok && ::rename(temporary.c_str(), FileName(folder, key).c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return nullptr;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Renderings of what is no longer played (another soundfont, an older song) go.
    const std::string kept = std::filesystem::path(FileName(folder, key)).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Temporary names are seven characters longer, so the length test spares a file that
        // another writer has not finished.
        if (name != kept && name.rfind("melody-", 0) == 0 && name.size() == kept.size() &&
            name.compare(name.size() - 5, 5, ".loop") == 0)
            std::filesystem::remove(entry.path(), ec);
    }
    // The rename does not touch the descriptor: mkstemp opened it for reading too, and it now
    // serves Read.
    return std::unique_ptr<TLoopFile>(new TLoopFile(fd, long(h.PassFrames), long(h.TailFrames)));
}

// Fills all `frames` frames, with silence past the end: of 1000 pass frames, 256 from frame 900
// give 100 read and 156 zeroed. A failed read silences the whole block.
void TLoopFile::Read(bool tail, long from, int frames, std::int16_t* out) const {
    const long total = tail ? mTailFrames : mPassFrames;
    const long n = std::clamp(total - from, 0L, long(frames));
    const off_t at =
        off_t(sizeof(THeader)) + off_t((tail ? mPassFrames : 0) + from) * off_t(FrameBytes);
    if (n <= 0 || !ReadAll(mFd, out, std::size_t(n) * FrameBytes, at)) {
        std::fill(out, out + std::size_t(frames) * Channels, std::int16_t(0));
        return;
    }
    std::fill(out + std::size_t(n) * Channels, out + std::size_t(frames) * Channels,
              std::int16_t(0));
}

// A change in any of these gives another key and so another file name, and Open no longer finds
// the old rendering. The order of the soundfonts counts too.
std::uint64_t LoopKey(const std::vector<std::uint8_t>& midi,
                      const std::vector<std::string>& soundFonts, int rate) {
    THash h;
    h.Add(std::string(Magic, sizeof Magic));
    h.Add(fluid_version_str());
    h.Add(midi.data(), midi.size());
    h.Add(std::to_string(midi.size()));
    h.Add(std::to_string(rate));
    for (const auto& path : soundFonts) {
        h.Add(path);
        struct stat st {};
        // Size and modification time stand for the contents, which spares reading the soundfont.
        // If stat fails, the path alone counts.
        if (::stat(path.c_str(), &st) == 0) {
            h.Add(std::to_string(st.st_size));
            h.Add(std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
        }
    }
    return h.Value();
}

// An empty result turns the cache off, as Open and Write return null for an empty folder.
std::string LoopCacheFolder() {
    namespace fs = std::filesystem;
    // A relative path is passed over, since it would depend on the current directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "zelvary").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".cache" / "zelvary").string();
    return {};
}

} // namespace zel::snd
