// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/Side.h"
#include "core/TileKind.h"
#include "view/Text.h"

class QScrollBar;
class QScrollArea;

namespace zel::view {

// The cell under a canvas point (x div 56, y div 56), kept inside the field.
TCell CellAt(int x, int y);

// The right button's description of a cell, for the side to move.
QString DescribeCell(TTileKind kind, TSide currentSide);

// Status texts of the field and the wheel.
inline const TText MsgWheelVertical = ZEL_TEXT("zel::view::FieldInput", "Ролик - верт."); // spWheel
inline const TText MsgWheelHorizontal =
    ZEL_TEXT("zel::view::FieldInput", "Ролик - гориз."); // spWheel
inline const TText MsgNowTurnIt =
    ZEL_TEXT("zel::view::FieldInput", "А теперь покрутите");                         // spMessage
inline const TText MsgUseless = ZEL_TEXT("zel::view::FieldInput", "Это бесполезно"); // spMessage
inline const TText MsgTryPressWheel =
    ZEL_TEXT("zel::view::FieldInput", "А если нажать ролик?"); // spMessage

// The main window's status panels, left to right; the field writes to spWheel and spMessage.
enum TStatusPanel : int {
    spPlayer,  // the name of the player to move
    spWheel,   // the wheel's direction
    spMessage, // short messages
    spLayout,  // the layout's name
    spBrand,   // owner-drawn brand and grip
};

inline constexpr int WheelStep = 27;   // pixels per wheel notch
inline constexpr int WheelNotch = 120; // angle units per notch

// Moves the bar by +27 (wheel-down) or -27 (wheel-up), kept within its range.
void WheelScroll(QScrollBar& bar, bool wheelDown);

// The bar the wheel moves: vertical, or horizontal when the wheel is switched to it.
QScrollBar* WheelBar(QScrollArea& box, bool wheelHorizontal);

// Adds up wheel rotation into whole notches. Add returns the signed number of completed
// notches: positive away from the user (wheel-up), negative towards the user (wheel-down).
class TWheelAccumulator {
  public:
    int Add(int angleDelta);
    void Reset() { Rest = 0; }

  private:
    int Rest = 0;
};

} // namespace zel::view
