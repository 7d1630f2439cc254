// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zel::snd {

std::string SoundFileError(const std::string& path, const std::string& what) {
    return "Не удалось открыть звуковой файл «" + path + "»: " + what + ".";
}

std::string SoundPath(const std::string& folder, const std::string& name) {
    const std::filesystem::path given(name);
    if (folder.empty() || given.is_absolute()) return name;
    return (std::filesystem::path(folder) / given).string();
}

bool IsMidiPath(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".mid" || ext == ".midi" || ext == ".rmi";
}

std::vector<std::uint8_t> ReadSoundFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw std::runtime_error(SoundFileError(path, "файла нет"));
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error(SoundFileError(path, "это папка, а не файл"));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(SoundFileError(path, "файл не читается (нет доступа)"));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw std::runtime_error(SoundFileError(path, "ошибка чтения файла"));
    return bytes;
}

TMidiSong LoadMidiSong(const std::string& path) {
    auto bytes = ReadSoundFile(path);
    try {
        return ReadMidiSong(std::move(bytes));
    } catch (const TMidiError& e) {
        throw std::runtime_error(SoundFileError(path, e.what()));
    }
}

void CheckWaveFile(const std::string& path) {
    const auto bytes = ReadSoundFile(path);
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length))
        throw std::runtime_error(
            SoundFileError(path, std::string("это не звук в формате WAV или файл повреждён (") +
                                     SDL_GetError() + ")"));
    SDL_FreeWAV(data);
}

} // namespace zel::snd
