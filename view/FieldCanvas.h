// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/TileKind.h"

namespace zel::view {

// The field's own colour: background, separators, empty cells and rip strips.
inline constexpr QRgb Navy = qRgb(0, 0, 128);

inline constexpr int CellSize = 56;    // a cell with its separators
inline constexpr int PictureSize = 55; // a tile picture, at the top-left of its cell
inline constexpr int FieldWidth = FieldCols * CellSize;  // 1120
inline constexpr int FieldHeight = FieldRows * CellSize; // 560

// One picture per tile kind, indexed by TTileKind (tkUp..tkEmpty); each 55x55.
using TTilePictures = std::array<QImage, 8>;

// The field: 1120x560 true colour, read back exactly. No bitmap of the field is kept: its
// pixels follow from what was painted, the grid drawn last, the tile pictures and the pen
// lines since, and are answered (Pixel) or rendered (the field image repaints an area) from
// those. It paints only through ClearField, DrawField and HLine, and reports each changed
// area through the change hook (the field image repaints that area).
class TFieldCanvas {
  public:
    TFieldCanvas();

    // The pictures DrawField copies; converted once to the canvas format.
    // Throws std::invalid_argument when a picture is null or not 55x55.
    void SetPictures(const TTilePictures& pictures);
    bool HasPictures() const { return PicturesSet; }

    // Sizes the canvas to 1120x560, sets the pen to navy and paints every row from x 0 up to,
    // not including, x 1120.
    void ClearField();

    // Copies the picture of every cell's kind to (56c, 56r), opaque and unscaled.
    // Separators are never painted: they keep what was there (navy on a canvas never sized).
    // Uses the pictures from SetPictures; without them, the program's own tile pictures (when
    // built with them) are loaded first.
    void DrawField(const TTileGrid& grid);
    void DrawField(const TTileGrid& grid, const TTilePictures& pictures);

    void SetPen(QRgb colour) { Pen = colour; }
    QRgb PenColor() const { return Pen; }

    // A pen line from (x, y) towards (x2, y): pixels x..x2-1 of row y; clipped to the canvas.
    void HLine(int x, int y, int x2);

    // Exact colour at (x, y) (alpha always 0xff); 0 outside the canvas or before it is sized.
    QRgb Pixel(int x, int y) const;

    bool IsSized() const { return Sized; }

    // The field's own pixels as an image, made on request (null before the canvas is sized).
    QImage Render() const;

    // What the screen shows at a device pixel ratio above 1: the same field drawn at that
    // scale, the tiles from their art, the strips as navy bands over the same logical rows;
    // the separators navy. The field's own pixels stay as they are (the rip reads them).
    // Pictures given through SetPictures have no art behind them: at a scale they are
    // enlarged.
    void SetDisplayScale(qreal scale);
    qreal DisplayScale() const { return Scale; }
    // The field as shown at the display scale, device pixels of `area` (the whole field when
    // empty), its device pixel ratio the scale; at scale 1 the field's own pixels. Made on
    // request; null before the canvas is sized.
    QImage RenderShown(const QRect& area = QRect()) const;
    // The field's size in device pixels at the display scale.
    QSize ShownSize() const;

    // Bytes of pixels the canvas holds: the tile pictures, never a picture of the field.
    qsizetype HeldPixelBytes() const;

    // Called with the changed rectangle after every paint; one hook (the field image).
    void SetChangeHook(std::function<void(const QRect&)> hook) { Changed = std::move(hook); }

  private:
    // A run of one colour over x..X2-1 of a row.
    struct TRun {
        int X, X2;
        QRgb Colour;
    };
    using TRow = std::vector<TRun>; // sorted, not overlapping
    static void Overwrite(TRow& row, int x, int x2, QRgb colour);
    static const TRun* RunAt(const TRow& row, int x);
    void RenderOwnRow(int y, int x0, int x1, QRgb* out) const;
    void RenderShownRow(int deviceY, int x0, int x1, QRgb* out) const;
    void EnsureScaledPictures() const;
    int Device(int logical) const { return qRound(logical * Scale); }
    int Logical(int device) const; // the logical pixel a device pixel shows
    bool Unscaled() const { return qFuzzyCompare(Scale, 1); }
    void Notify(const QRect& r) const {
        if (Changed) Changed(r);
    }

    bool Sized = false;
    TTilePictures Pictures; // RGB32, 55x55
    bool PicturesSet = false;
    // The pictures of the last DrawField (shared with Pictures unless set anew since).
    TTilePictures DrawnPictures;
    bool DrawnStock = false;
    QRgb Pen = Navy;
    std::function<void(const QRect&)> Changed;
    bool StockPictures = false;     // the pictures are the program's own, with art behind them
    std::optional<TTileGrid> Drawn; // the grid drawn last, none since a ClearField
    // The pen lines since the last ClearField or DrawField, per row, later ones over earlier.
    std::vector<TRow> Lines;
    // What the lines before the last DrawField left on the separators (non-navy runs only).
    std::vector<TRow> Under;
    qreal Scale = 1;
    mutable TTilePictures ScaledPictures; // DrawnPictures at Scale, made when first shown
};

// The program's own tile pictures, one per kind (empty when built without them); at a scale,
// drawn from their art for a screen of that scale.
TTilePictures StockTilePictures();
TTilePictures StockTilePictures(qreal scale);

} // namespace zel::view
