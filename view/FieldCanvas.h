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

// The field bitmap: 1120x560 true colour (Format_RGB32), read back exactly.
// It paints only through ClearField, DrawField and HLine, and reports each changed area
// through the change hook (the field image repaints that area).
class TFieldCanvas {
  public:
    TFieldCanvas() = default;

    // The pictures DrawField copies; converted once to the canvas format.
    // Throws std::invalid_argument when a picture is null or not 55x55.
    void SetPictures(const TTilePictures& pictures);
    bool HasPictures() const { return PicturesSet; }

    // Sizes the canvas to 1120x560 (an existing buffer of that size is kept), sets the pen to
    // navy and paints every row from x 0 up to, not including, x 1120.
    void ClearField();

    // Copies the picture of every cell's kind to (56c, 56r), opaque and unscaled.
    // Separators are never painted. Uses the pictures from SetPictures; without them, the
    // program's own tile pictures (when built with them) are loaded first.
    void DrawField(const TTileGrid& grid);
    void DrawField(const TTileGrid& grid, const TTilePictures& pictures);

    void SetPen(QRgb colour) { Pen = colour; }
    QRgb PenColor() const { return Pen; }

    // A pen line from (x, y) towards (x2, y): pixels x..x2-1 of row y; clipped to the canvas.
    void HLine(int x, int y, int x2);

    // Exact colour at (x, y) (alpha always 0xff); 0 outside the canvas.
    QRgb Pixel(int x, int y) const;

    const QImage& Image() const { return Canvas; }
    bool IsSized() const { return Canvas.width() == FieldWidth && Canvas.height() == FieldHeight; }

    // What the screen shows at a device pixel ratio above 1: the same field drawn once more,
    // the tiles from their art at that scale, the strips as navy bands over the same logical
    // rows. The canvas above stays the field's own pixels (the rip reads them); at scale 1
    // there is no second picture. Pictures given through SetPictures have no art behind them:
    // at a scale they are enlarged.
    void SetDisplayScale(qreal scale);
    qreal DisplayScale() const { return Scale; }
    const QImage& DisplayImage() const { return Display; } // null at scale 1

    // Called with the changed rectangle after every paint; one hook (the field image).
    void SetChangeHook(std::function<void(const QRect&)> hook) { Changed = std::move(hook); }

  private:
    struct TStrip {
        int X, Y, X2;
        QRgb Pen;
    };
    void EnsureSized();
    void RenderDisplay();
    void DisplayTiles(const TTileGrid& grid);
    void DisplayStrip(const TStrip& strip);
    int Device(int logical) const { return qRound(logical * Scale); }
    void Notify(const QRect& r) const {
        if (Changed) Changed(r);
    }

    QImage Canvas;
    TTilePictures Pictures; // RGB32, 55x55
    bool PicturesSet = false;
    QRgb Pen = Navy;
    std::function<void(const QRect&)> Changed;
    bool StockPictures = false; // the pictures are the program's own, with art behind them
    // What has been painted since the last ClearField or DrawField, to paint it again at a
    // new scale.
    std::optional<TTileGrid> Drawn;
    std::vector<TStrip> Strips;
    qreal Scale = 1;
    QImage Display;
    TTilePictures ScaledPictures;
};

// The program's own tile pictures, one per kind (empty when built without them); at a scale,
// drawn from their art for a screen of that scale.
TTilePictures StockTilePictures();
TTilePictures StockTilePictures(qreal scale);

} // namespace zel::view
