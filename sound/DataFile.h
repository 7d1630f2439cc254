// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::snd {

// What keeps a data file of the game (a sound, the rules) from being read.
enum class TFileProblem {
    None,
    Missing,
    Folder,
    NotRegular, // a pipe, a device, a socket: reading it may wait for ever or never end
    TooLarge,
    NoAccess,
    ReadError,
};

// The game's size limits, a few times the largest file of each kind it ships.
inline constexpr std::size_t MaxWaveBytes = 4u << 20;
inline constexpr std::size_t MaxMidiBytes = 1u << 20;
inline constexpr std::size_t MaxRulesBytes = 1u << 20;

// Reads a regular file of at most `maxBytes` into `bytes`. Anything else is refused before it
// is read, and the open never waits (a pipe without a writer, a device). A symbolic link counts
// as what it points to.
TFileProblem ReadDataFile(const std::string& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes);

// The reason in the player's language: «файла нет», «не обычный файл», «слишком большой», ...
std::string FileProblemText(TFileProblem problem);

} // namespace zel::snd
