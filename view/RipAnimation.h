// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Random.h"
#include "core/Rip.h"
#include "core/TileKind.h"
#include "view/FieldCanvas.h"

namespace zel::view {

enum class TRipTick {
    Running,  // strip painted, the tile's left column still shows picture pixels
    Complete, // the left column is all navy: run CompleteRip now
    Abandoned // nothing of the tile was left to tear (the canvas does not show the grid):
              // nothing painted; end the rip without resolving or charging it
};

// The tearing of a ripped tile in random two-pixel navy strips. Progress is read from the
// canvas only: a tile is torn when its left pixel column (55 pixels) is all navy.
class TRipAnimation {
  public:
    // grid: the match's grid (read at Start for the targets; it does not change during a rip).
    TRipAnimation(TFieldCanvas& canvas, IRandomSource& random, const TTileGrid& grid)
        : Canvas(canvas), Rng(random), Grid(grid) {}

    // Begins tearing (col, row) and its RipTargets. Paints nothing.
    void Start(int col, int row);
    void Stop() { Active = false; }
    bool IsRunning() const { return Active; }

    // One tick of tmRip, without the click sound (the caller plays it first).
    // Draws k = random(54) until (x0, y0+k) or (x0, y0+k+1) is not navy (at most
    // MaxDrawsPerTick draws, then a uniform pick among the pairs still showing picture),
    // paints rows y0+k and y0+k+1 over x0..x0+54 on the tile and on every target,
    // then tests the tile's left column. Not running: Abandoned, nothing painted.
    TRipTick Tick();

    // The strip height chosen by the last tick that painted (0..53), -1 before any.
    int LastStrip() const { return LastK; }
    int Col() const { return TileCol; }
    int Row() const { return TileRow; }
    const TTargetList& Targets() const { return TileTargets; }

    static constexpr int StripRange = PictureSize - 1; // random(54)
    static constexpr int MaxDrawsPerTick = 2000;

    // Whether the tile's left pixel column is all navy.
    bool LeftColumnTorn() const;

  private:
    bool PairShowsPicture(int k) const;
    int ChooseStrip();
    void PaintStrip(int col, int row, int k);

    TFieldCanvas& Canvas;
    IRandomSource& Rng;
    const TTileGrid& Grid;
    TTargetList TileTargets;
    int TileCol = 0, TileRow = 0;
    int LastK = -1;
    bool Active = false;
};

} // namespace zel::view
