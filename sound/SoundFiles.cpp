// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundFiles.h"

#include "sound/DataFile.h"

#include <QCoreApplication>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace zel::snd {

// Resolves sound file names to paths, reads their bytes and checks that they are usable MIDI or
// WAV. Both kinds are read by ReadSoundFile, which takes the size limit from the extension.
// LoadMidiSong then parses the bytes, while CheckWaveFile goes through ReadWaveFile's length check
// before a trial decode by SDL. Failures found here are thrown as std::runtime_error with the text
// built by SoundFileError.
std::string SoundFileError(const std::string& path, const std::string& what) {
    return QCoreApplication::translate("zel::snd", "Не удалось открыть звуковой файл «%1»: %2.")
        .arg(QString::fromStdString(path), QString::fromStdString(what))
        .toStdString();
}

std::string NotWave(const char* why) {
    return QCoreApplication::translate("zel::snd",
                                       "это не звук в формате WAV или файл повреждён (%1)")
        .arg(QString::fromUtf8(why))
        .toStdString();
}

std::string SoundPath(const std::string& folder, const std::string& name) {
    const std::filesystem::path given(name);
    if (folder.empty() || given.is_absolute()) return name;
    return (std::filesystem::path(folder) / given).string();
}

bool IsMidiPath(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".mid" || ext == ".midi" || ext == ".rmi";
}

std::vector<std::uint8_t> ReadSoundFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const TFileProblem problem =
        ReadDataFile(path, IsMidiPath(path) ? MaxMidiBytes : MaxWaveBytes, bytes);
    if (problem != TFileProblem::None)
        throw std::runtime_error(SoundFileError(path, FileProblemText(problem)));
    return bytes;
}

bool WaveDataCutShort(const std::vector<std::uint8_t>& bytes) {
    const auto at = [&](std::size_t i, const char* id) {
        return std::equal(id, id + 4, bytes.begin() + static_cast<std::ptrdiff_t>(i));
    };
    const auto u32 = [&](std::size_t i) {
        return std::uint64_t(bytes[i]) | std::uint64_t(bytes[i + 1]) << 8 |
               std::uint64_t(bytes[i + 2]) << 16 | std::uint64_t(bytes[i + 3]) << 24;
    };
    // Anything that is not RIFF/WAVE counts as not cut short, leaving the verdict to the decoder.
    if (bytes.size() < 12 || !at(0, "RIFF") || !at(8, "WAVE")) return false;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint64_t length = u32(pos + 4);
        // The loop condition keeps this subtraction from wrapping. With 100 bytes and the chunk at
        // 36, 56 bytes follow its header: a length of 56 passes, 57 is cut short.
        if (at(pos, "data")) return length > bytes.size() - pos - 8;
        // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 +
        // 1 = 26.
        pos += 8 + length + (length & 1);
    }
    return false;
}

std::vector<std::uint8_t> ReadWaveFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadSoundFile(path);
    if (WaveDataCutShort(bytes))
        throw std::runtime_error(SoundFileError(
            path, QCoreApplication::translate(
                      "zel::snd", "файл повреждён: звука в нём меньше, чем сказано в его заголовке")
                      .toStdString()));
    return bytes;
}

TMidiSong LoadMidiSong(const std::string& path) {
    // Read outside the try, as its errors already name the file.
    auto bytes = ReadSoundFile(path);
    try {
        return ReadMidiSong(std::move(bytes));
    } catch (const TMidiError& e) {
        throw std::runtime_error(SoundFileError(path, e.what()));
    }
}

void CheckWaveFile(const std::string& path) {
    const auto bytes = ReadWaveFile(path);
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // SDL reads straight from the vector without copying it, so bytes must outlive rw. The 1 below
    // makes SDL close rw, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length))
        throw std::runtime_error(SoundFileError(path, NotWave(SDL_GetError())));
    SDL_FreeWAV(data);
}

} // namespace zel::snd
