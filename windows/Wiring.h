// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The match flow with its assistants beside it, and the one way a window is joined to them: its
// start-up row attaches it (AttachWindow), and what the window has to tell them or the other
// windows is wired here, window by window. A window with nothing to tell needs no wiring.

#include "sound/SoundEvents.h"
#include "windows/Demonstration.h"
#include "windows/Dialogs.h"
#include "windows/Hint.h"
#include "windows/MatchFlow.h"
#include "windows/NetDoor.h"
#include "windows/Undo.h"

namespace zel::win {

class TMainForm;
class TfmGfx;
class TNamesForm;
class TXForm;
class TfmAnno;
class TfmRestart;
class TfmExit;
class TfmWinner;
class TfmNet;

// The match flow, its assistants, the game's sound events and the way into network play, owned
// by the start-up routine. Gone in the reverse order: the door leaves a network match while the
// flow and the assistants still stand.
struct TMatchRoom {
    explicit TMatchRoom(zel::TMatch& match);
    zel::snd::TSoundEvents Sounds;
    TMatchFlow Flow;
    TDemonstration Demonstration{Flow};
    THint Hint{Flow};
    TUndo Undo{Flow};
    TNetworkDoor Network{Flow, Flow.Windows()};
};

// What each window tells the flow, its assistants and the other windows, and what it is given
// as it is attached.
void Wire(TMatchRoom& room, TMainForm& window);
void Wire(TMatchRoom& room, TfmGfx& window);
void Wire(TMatchRoom& room, TNamesForm& window);
void Wire(TMatchRoom& room, TXForm& window);
void Wire(TMatchRoom& room, TfmAnno& window);
void Wire(TMatchRoom& room, TfmRestart& window);
void Wire(TMatchRoom& room, TfmExit& window);
void Wire(TMatchRoom& room, TfmWinner& window);
void Wire(TMatchRoom& room, TfmNet& window);

// The window joins the flow's window list with its kind, a dialog or a modal window owned by the
// main window (the table's first), then is wired.
template <class TWindow> void AttachWindow(TMatchRoom& room, TWindow& window, TWindowKind kind) {
    TWindowList& windows = room.Flow.Windows();
    if (kind != wkWindow) window.SetOwner(windows.First());
    windows.Add(&window, kind);
    if constexpr (requires { Wire(room, window); }) Wire(room, window);
}

} // namespace zel::win
