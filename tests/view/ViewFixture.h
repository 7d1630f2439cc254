// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

#include "core/TileKind.h"
#include "tests/core/Board.h"
#include "view/FieldCanvas.h"

namespace zel::view::test {

// Boards drawn as text, in the core tests' alphabet.
using zel::test::ParseBoard;

// Every kind, empties and insects among the arrows, in all corners.
extern const char* const MixedBoard;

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

// The field painted the plain way into one full image, as the canvas once kept it: what the
// canvas must answer and the field image must show.
class TReferenceField {
  public:
    void Clear();
    void Draw(const TTileGrid& grid, const TTilePictures& pictures);
    void Line(int x, int y, int x2, QRgb pen);

    // The field's own pixels; null before it was cleared or drawn.
    const QImage& Own() const { return Field; }
    // The field at a device pixel ratio: navy, the grid drawn since the last clear from
    // `scaled` (the pictures at that scale) at the device points of the cells, then the lines
    // since as bands over the device pixels of their logical ones. Ratio 1 on the image.
    QImage Shown(qreal scale, const TTilePictures& scaled) const;

  private:
    struct TLine {
        int X, Y, X2;
        QRgb Pen;
    };
    QImage Field;
    std::optional<TTileGrid> Grid;
    std::vector<TLine> Since;
};

// Paints a little script into both, the canvas and the reference, with the pattern pictures:
// steps split by '|': "C" ClearField, "D0"/"D1" DrawField of one of two boards,
// "P rrggbb" the pen, "L x y x2" a line.
void RunScript(const QString& script, TFieldCanvas& canvas, TReferenceField& reference);

// A long script of random lines (any pen, navy among them, many crossing the edges), with
// redraws and a clear between them.
QString RandomScript(unsigned seed, int lines);

// The first pixel where the canvas's answer differs from the image, as text; empty when none.
QString PixelMismatch(const TFieldCanvas& canvas, const QImage& expected);

// The first pixel where two images differ (both taken as RGB32, ratio aside), as text.
QString ImageMismatch(const QImage& got, const QImage& expected);

} // namespace zel::view::test
