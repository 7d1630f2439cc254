// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// The adaptation to a 640x480 screen: the messages that announce a switch between the two
// layouts (windows/Constants.h), and the main window's outer size.
//
// The main window keeps the client area its layout holds at design: 675 x 489 large, 537 x 377
// small. Its outer size is that client area plus the frame the window system reports, or plus
// DesignFrame while it reports none (no window manager, or not yet shown).

#include <QSize>
#include <QString>

#include <functional>

class QWidget;

#include "windows/Constants.h"

namespace zel::win {

inline const zel::view::TText MsgToSmallLayout =
    ZEL_TEXT("zel::win::ResUnit",
             "Вы работаете в разрешении экрана 640x480. Нажмите \"OK\" для переадаптации "
             "главного окна программы");
inline const zel::view::TText MsgToLargeLayout =
    ZEL_TEXT("zel::win::ResUnit",
             "Вы работаете в разрешении экрана большем, чем 640x480. Нажмите \"OK\" для "
             "переадаптации главного окна программы");
inline const zel::view::TText ResMessageTitle = ZEL_TEXT("zel::win::ResUnit", "Information");

// The modal information box ("Information", information icon, the single button "OK"), kept
// above owner; returns when it has been closed.
void ResMessageBox(const QString& text, const QWidget* owner = nullptr);
// What the resolution check shows its messages with: ResMessageBox (above the main window)
// while empty, or what a test puts here.
extern std::function<void(const QString& text)> ShowResMessage;

} // namespace zel::win
