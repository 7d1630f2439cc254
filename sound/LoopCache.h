// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel::snd {

// The melody once rendered, kept in a file of the user's cache instead of the memory: the
// play reads it as it goes (a few kilobytes a buffer, from the page cache), and a later start
// finds it ready, with no synthesiser and no soundfont loaded. Each file is named by what it was
// rendered from (the song's bytes, the soundfonts, the rate, the synthesiser's version and
// settings), so a change to any of them makes a new one. A file that is short, damaged or of
// another song is not used; any failure to write leaves the rendering in memory.
class TLoopFile {
  public:
    ~TLoopFile();
    TLoopFile(const TLoopFile&) = delete;
    TLoopFile& operator=(const TLoopFile&) = delete;

    // The valid file for `key` in `folder`, or null.
    static std::unique_ptr<TLoopFile> Open(const std::string& folder, std::uint64_t key, int rate);
    // Writes the rendering (interleaved stereo) into `folder`, made if need be, under a
    // temporary name renamed into place once whole, and removes the other renderings there;
    // null when anything fails.
    static std::unique_ptr<TLoopFile> Write(const std::string& folder, std::uint64_t key, int rate,
                                            const std::vector<std::int16_t>& pass,
                                            const std::vector<std::int16_t>& tail);
    static std::string FileName(const std::string& folder, std::uint64_t key);

    long PassFrames() const { return mPassFrames; }
    long TailFrames() const { return mTailFrames; }
    // Stereo frames [from, from + frames) of the pass or the tail into `out`; what cannot be
    // read is silence.
    void Read(bool tail, long from, int frames, std::int16_t* out) const;

  private:
    TLoopFile(int fd, long passFrames, long tailFrames);
    int mFd;
    long mPassFrames, mTailFrames;
};

// What names the rendering of `midi` with `soundFonts` at `rate`: the song's bytes, each
// soundfont's path, size and modification time, the rate and the synthesiser's version.
std::uint64_t LoopKey(const std::vector<std::uint8_t>& midi,
                      const std::vector<std::string>& soundFonts, int rate);

// $XDG_CACHE_HOME/zelvary, else ~/.cache/zelvary; empty when neither is known.
std::string LoopCacheFolder();

} // namespace zel::snd
