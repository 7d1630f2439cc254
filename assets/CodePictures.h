// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <initializer_list>

// Pictures whose every pixel matters, drawn in code rather than from art.
namespace zel::art::detail {

// Pure blue strip, 37 wide, crossed by one-pixel yellow rows.
QImage ScaleStrip(int height, std::initializer_list<int> yellowRows);

// The status bar's size grip: three white-then-grey diagonal stripes, lower-right, 16x16.
QImage GripPicture();

// 55x55, every pixel RGB (0, 0, 128).
QImage EmptyCellPicture();

} // namespace zel::art::detail
