// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>

#include <cstdlib>

#include "windows/Startup.h"

int main(int argc, char** argv) {
    // Large blocks (the soundfont's samples, the melody while it is rendered) straight from
    // the system and straight back when freed. Left to itself, glibc raises this threshold to
    // the largest block freed so far, after which such blocks stay in a thread's heap, and its
    // free top is never given back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // On a Wayland desktop the game runs through XWayland unless the user chose a platform.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return zel::win::RunProgram(argc, argv);
}
