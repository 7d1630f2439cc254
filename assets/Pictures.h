// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

#include "core/TileKind.h"

namespace zel::art {

// Every picture of the game, drawn into the program.
enum class EPicture {
    ZelUp,
    ZelDown,
    ZelLeft,
    ZelRight,
    ZelAll,
    ZelFly,
    ZelRoach,
    imEmpty,
    imBwRoach,
    imBwFly,
    splImage800,
    splimage640,
    Grip,
    ProgramIcon,
    BtnPlay,    // red tick
    BtnNoEntry, // red no-entry sign
    BtnYes,     // green tick
    BtnAgain,   // two green circling arrows
    BtnCross,   // red cross
    WinnerPicture,
    AboutPicture,
};

inline constexpr int PictureCount = static_cast<int>(EPicture::AboutPicture) + 1;

// Exact size and format, read once from the pixels drawn at build time and shared afterwards:
//   tiles and insects 55x55 RGB888; imEmpty solid navy 55x55 RGB888;
//   imBwRoach, imBwFly 55x55 Indexed8 with a 256-entry grey palette;
//   splImage800 37x428 and splimage640 37x320 RGB888; Grip and the buttons 16x16 ARGB32;
//   ProgramIcon 32x32 ARGB32; WinnerPicture 161x217 and AboutPicture 150x199 ARGB32.
QImage Picture(EPicture which);

// The picture for each tile kind 0..7 (tkEmpty gives imEmpty).
QImage TilePicture(zel::TTileKind kind);

// The same picture for a screen of the given scale (device pixels per design pixel): drawn
// from its art at that many pixels (the design size times the scale, rounded), in the same
// format, its devicePixelRatio the scale, through Qt's svg image plugin. Scale 1 gives
// Picture(which) itself. The pictures drawn in code pixel by pixel (the scales, the grip) stay
// at their design size.
QImage PictureAt(EPicture which, qreal scale);
QImage TilePictureAt(zel::TTileKind kind, qreal scale);

// The program icon at 16, 32, 48, 64, 128 and 256 pixels, each read from the build-time
// pixels when asked for (needs the QGuiApplication).
QIcon ProgramIcon();

} // namespace zel::art
