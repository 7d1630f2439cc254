#pragma once

#include "tools/sounds/Wave.h"

namespace zel::sounds {

TSamples BellClick();  // a short bright bell strike
TSamples Gunshot();    // crack, boom and a short room tail
TSamples Oops();       // two falling cartoon notes, the second one wobbling down
TSamples WinFanfare(); // a rising brass call and a held major chord

} // namespace zel::sounds
