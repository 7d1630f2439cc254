#pragma once

#include <QString>

#include "core/TileKind.h"

class QScrollBar;
class QScrollArea;

namespace zel::view {

// The cell under a canvas point (x div 56, y div 56), kept inside the field.
TCell CellAt(int x, int y);

// The right button's description of a cell, for the side to move (0 roaches, 1 flies).
QString DescribeCell(TTileKind kind, int currentSide);

// Status texts of the field and the wheel.
inline const QString MsgWheelVertical = QStringLiteral("Ролик - верт.");        // panel 1
inline const QString MsgWheelHorizontal = QStringLiteral("Ролик - гориз.");     // panel 1
inline const QString MsgNowTurnIt = QStringLiteral("А теперь покрутите");       // panel 2
inline const QString MsgUseless = QStringLiteral("Это бесполезно");             // panel 2
inline const QString MsgTryPressWheel = QStringLiteral("А если нажать ролик?"); // panel 2

inline constexpr int WheelPanel = 1;   // status panel of the wheel direction
inline constexpr int MessagePanel = 2; // status panel of the short messages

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
