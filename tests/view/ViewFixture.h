#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include "core/TileKind.h"
#include "view/FieldCanvas.h"

namespace zel::view::test {

// A board drawn as ten lines of twenty characters, top row first:
//   ^ up, v down, < left, > right, + all, f fly, r roach, . empty.
TTileGrid Board(const char* rows);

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
