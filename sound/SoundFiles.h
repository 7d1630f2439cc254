// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/MidiSong.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel::snd {

// The start-up error for a sound file, in the player's language: which file, and what is
// wrong with it.
std::string SoundFileError(const std::string& path, const std::string& what);
// Why a file is not a WAV sound: the decoder's words in brackets.
std::string NotWave(const char* why);

bool IsMidiPath(const std::string& path);

// A sound file's name taken from `folder`; an absolute name, or an empty folder, leaves it as it
// is.
std::string SoundPath(const std::string& folder, const std::string& name);

// The file's bytes; throws std::runtime_error (SoundFileError) when it is missing, not a regular
// file, larger than its kind allows (MaxMidiBytes, MaxWaveBytes) or unreadable.
std::vector<std::uint8_t> ReadSoundFile(const std::string& path);

// A wave file's bytes, read as above; a RIFF wave whose data is shorter than its header says
// is refused too (SDL would play what there is without a word).
std::vector<std::uint8_t> ReadWaveFile(const std::string& path);

// Whether a RIFF wave's data chunk claims more bytes than follow it.
bool WaveDataCutShort(const std::vector<std::uint8_t>& bytes);

// A MIDI file read and checked for the player; throws std::runtime_error saying what is wrong
// with it.
TMidiSong LoadMidiSong(const std::string& path);

// A wave file that SDL can decode; throws std::runtime_error saying what is wrong with it.
void CheckWaveFile(const std::string& path);

} // namespace zel::snd
