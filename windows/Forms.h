// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// What the windows share besides their match flow: the match, the audio layer, the end of the
// program and the program's names.

namespace zel {
class TMatch;
} // namespace zel

namespace zel::snd {
class IAudioSystem;
} // namespace zel::snd

namespace zel::win {

// The one match of the program. The start-up routine (or a test) sets it before any window is
// created; Game() requires it.
zel::TMatch& Game();
void SetGame(zel::TMatch* match);
bool HasGame();

// The audio layer the windows open their players through (set like the match).
zel::snd::IAudioSystem& Audio();
void SetAudio(zel::snd::IAudioSystem* audio);
bool HasAudio();

// Ends the application (the exit window's "Да"): the main window lets itself close and the
// message loop ends.
void Terminate();
bool Terminating();

// The application help file, named at start-up.
inline constexpr const char* HelpFile = "Help/Zelvar.hlp";
inline const zel::view::TText ApplicationTitle = ZEL_TEXT("zel::win::Forms", "Зельвары Pro");
// The desktop entry's name (and the Wayland application id).
inline constexpr const char* DesktopFileName = "org.zelvary.ZelvaryPro";

} // namespace zel::win
