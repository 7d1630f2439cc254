// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zel::monkey {

// What must hold after every event the monkey sends; an empty text when all holds, else what
// broke. `ripStartedFrom` is the phase before the event when the event started a rip, else -1.
QString BrokenInvariant(int ripStartedFrom);

// The part of it a window manager takes part in: which windows are up and which is in charge.
// Under a real manager a minimise or a restore is answered later, so this part may need a
// moment to hold again.
QString BrokenWindows();

// Waits, at most `limitMs`, for the window manager's answers to arrive and BrokenWindows to hold
// again, handling window-system events only (the game's timers wait). Returns how long it took,
// or -1 when it still does not hold. Offscreen there is no manager to wait for: returns -1 at
// once.
int WaitForWindowManager(int limitMs);

// The name fields: at most 12 characters, capitals, no half of a surrogate pair, no control or
// direction character.
QString BrokenNameField(const QString& text);

} // namespace zel::monkey
