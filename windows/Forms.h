// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's windows, one variable each. Every window's constructor sets its own variable
// first thing (so a window created later finds the earlier ones, and the one being created
// finds itself) and its destructor clears it again.

namespace zel {
class TMatch;
} // namespace zel

namespace zel::snd {
class IAudioSystem;
class TSoundEvents;
} // namespace zel::snd

namespace zel::win {

class TMainForm;
class TfmGfx;
class TNamesForm;
class TXForm;
class TfmAnno;
class TfmRestart;
class TfmExit;
class TfmWinner;
class TfmAbout;

extern TMainForm* MainForm;
extern TfmGfx* fmGfx;
extern TNamesForm* NamesForm;
extern TXForm* XForm;
extern TfmAnno* fmAnno;
extern TfmRestart* fmRestart;
extern TfmExit* fmExit;
extern TfmWinner* fmWinner;
extern TfmAbout* fmAbout;

// The one match of the program. The start-up routine (or a test) sets it before any window is
// created; Game() requires it.
zel::TMatch& Game();
void SetGame(zel::TMatch* match);
bool HasGame();

// The audio layer the windows open their players through (set like the match).
zel::snd::IAudioSystem& Audio();
void SetAudio(zel::snd::IAudioSystem* audio);
bool HasAudio();

// The game's sound events, held by the main window (they read its btSound and btMusic and the
// winner window's visibility). TfmGfx attaches mpMusic and TfmWinner mpWin to
// Sounds().Players() when they are created. Requires the main window.
zel::snd::TSoundEvents& Sounds();

// Ends the application (the exit window's "Да"): the main window lets itself close and the
// message loop ends.
void Terminate();
bool Terminating();

// The application help file, named at start-up.
inline constexpr const char* HelpFile = "Help/Zelvar.hlp";
inline constexpr const char* ApplicationTitle = "Зельвары Pro";
// The desktop entry's name (and the Wayland application id).
inline constexpr const char* DesktopFileName = "org.zelvary.ZelvaryPro";

} // namespace zel::win
