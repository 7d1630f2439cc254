// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include "core/TileKind.h"
#include "tests/core/Board.h"
#include "view/FieldCanvas.h"

namespace zel::view::test {

// Boards drawn as text, in the core tests' alphabet.
using zel::test::ParseBoard;

// Pictures that tell every kind and every pixel apart, none navy except tkEmpty (solid navy).
// Made in RGB888, the format of the program's tiles.
TTilePictures PatternPictures();

// The first pixel of the cell's 55x55 picture area that differs from the picture, as text;
// empty when the area shows the picture exactly.
QString PictureMismatch(const TFieldCanvas& canvas, int col, int row, const QImage& picture);

// The first separator pixel (of any cell) that is not navy, as text; empty when all are navy.
QString SeparatorMismatch(const TFieldCanvas& canvas);

// Whether the cell's 55x55 picture area is all navy.
bool SolidNavy(const TFieldCanvas& canvas, int col, int row);

} // namespace zel::view::test
