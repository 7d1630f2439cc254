// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldInput.h"

#include "view/FieldCanvas.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zel::view {

// Converts raw input into the field's terms: points into cells, tile kinds into words, wheel
// angles into notches and notches into scrolling. Points are clamped before the division, so x of
// 1119 or more gives column 19 and a negative x gives column 0. Only the wheel accumulator keeps
// state between calls.
TCell CellAt(int x, int y) {
    const int col = std::clamp(x, 0, FieldWidth - 1) / CellSize;
    const int row = std::clamp(y, 0, FieldHeight - 1) / CellSize;
    return TCell{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}

QString DescribeCell(TTileKind kind, TSide currentSide) {
    switch (kind) {
    case tkUp:
        return ZEL_TEXT("zel::view::FieldInput", "Бьет вверх");
    case tkDown:
        return ZEL_TEXT("zel::view::FieldInput", "Бьет вниз");
    case tkLeft:
        return ZEL_TEXT("zel::view::FieldInput", "Бьет влево");
    case tkRight:
        return ZEL_TEXT("zel::view::FieldInput", "Бьет вправо");
    case tkAll:
        return ZEL_TEXT("zel::view::FieldInput", "С такими аккуратнее");
    case tkFly:
        // The wording depends on whose turn it is, so the same insect reads differently after the
        // turn passes.
        return OwnerOf(kind) == currentSide ? ZEL_TEXT("zel::view::FieldInput", "Это Ваша муха")
                                            : ZEL_TEXT("zel::view::FieldInput", "Муха оппонента");
    case tkRoach:
        return OwnerOf(kind) == currentSide
                   ? ZEL_TEXT("zel::view::FieldInput", "Это Ваш таракан")
                   : ZEL_TEXT("zel::view::FieldInput", "Таракан оппонента");
    case tkEmpty:
        return ZEL_TEXT("zel::view::FieldInput", "Здесь уже пусто");
    }
    return QString();
}

void WheelScroll(QScrollBar& bar, bool wheelDown) {
    const int target = bar.value() + (wheelDown ? WheelStep : -WheelStep);
    // Near an end the step is cut short: wheel-up from 10 on a bar starting at 0 aims at -17 and
    // stops at 0.
    bar.setValue(std::clamp(target, bar.minimum(), bar.maximum()));
}

QScrollBar* WheelBar(QScrollArea& box, bool wheelHorizontal) {
    return wheelHorizontal ? box.horizontalScrollBar() : box.verticalScrollBar();
}

int TWheelAccumulator::Add(int angleDelta) {
    // Rest carries the part of a notch not yet reported: 50 returns 0, a further 80 makes 130,
    // returns 1 and leaves 10.
    Rest += angleDelta;
    const int notches = Rest / WheelNotch; // truncates towards zero, keeping the sign
    Rest -= notches * WheelNotch;
    return notches;
}

} // namespace zel::view
