// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>

#include "windows/Startup.h"

int main(int argc, char** argv) {
    // On a Wayland desktop the game runs through XWayland unless the user chose a platform.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return zel::win::RunProgram(argc, argv);
}
