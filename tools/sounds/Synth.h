// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/sounds/Wave.h"

namespace zel::sounds {

TSamples BellClick();  // a short bright bell strike
TSamples Gunshot();    // crack, boom and a short room tail
TSamples Oops();       // "uh-oh": two falling marimba notes, the second sagging
TSamples WinFanfare(); // a rising brass call and a held major chord

} // namespace zel::sounds
