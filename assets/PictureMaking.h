// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

#include "assets/Pictures.h"

// How each picture is made: from its SVG art at a given scale, or drawn in code.
namespace zel::art::detail {

// Paints SVG resources one over the other, in order, on a transparent picture of the given
// size (ARGB32_Premultiplied); a missing or broken resource throws std::runtime_error.
using TLayerPainter = QImage (*)(const QStringList& resources, QSize size);

// The picture at the given scale, its art painted by paint. At scale 1 it has the exact size
// and format Picture promises; the pictures drawn in code are the same at every scale.
QImage MakePicture(EPicture which, qreal scale, TLayerPainter paint);

// The program icon's pixels at side x side, straight ARGB32.
QImage MakeProgramIcon(int side, TLayerPainter paint);

// The sides the program icon comes in.
inline constexpr int ProgramIconSides[] = {16, 32, 48, 64, 128, 256};

// A name for each picture, usable as a file name.
const char* PictureName(EPicture which);

// The file names of the pictures built into the program: the picture, the icon at a side.
QString BakedPictureName(EPicture which);
QString BakedIconName(int side);

} // namespace zel::art::detail
