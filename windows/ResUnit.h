#pragma once

// The adaptation to a 640x480 screen: the two layouts of the main window and the side panel,
// the messages that announce a switch, and the main window's outer size.
//
// The main window's sizes below are outer sizes as a single-border window with a caption and a
// menu bar measures on the platform the game was drawn for. The main window keeps the client
// area those sizes hold there (outer size less DesignFrame): 675 x 489 large, 537 x 377 small.
// Its outer size is that client area plus the frame the window system reports, or plus
// DesignFrame while it reports none (no window manager, or not yet shown).

#include <QSize>
#include <QString>

#include <functional>

namespace zel::win {

// Exactly this width calls for the small layout; a wider screen for the large one.
inline constexpr int SmallScreenWidth = 640;

inline constexpr QSize SmallOuter{544, 425};
inline constexpr QSize LargeOuter{682, 537};
// Frame, caption and menu bar around the client area at design: 682 - 675, 537 - 489.
inline constexpr QSize DesignFrame{7, 48};

// The left edge of the main window at a handover on a 640-pixel screen, by the side to move.
inline constexpr int HandoverLeft[2] = {60, 36};

inline const QString MsgToSmallLayout =
    QStringLiteral("Вы работаете в разрешении экрана 640x480. Нажмите \"OK\" для переадаптации "
                   "главного окна программы");
inline const QString MsgToLargeLayout =
    QStringLiteral("Вы работаете в разрешении экрана большем, чем 640x480. Нажмите \"OK\" для "
                   "переадаптации главного окна программы");
inline const QString ResMessageTitle = QStringLiteral("Information");
inline const QString LowResName = QStringLiteral("640x480");
inline const QString HiResName = QStringLiteral("Высокое разрешение");

// The modal information box ("Information", information icon, the single button "OK");
// returns when it has been closed.
void ResMessageBox(const QString& text);
// What the resolution check shows its messages with: ResMessageBox unless a test puts its own.
extern std::function<void(const QString& text)> ShowResMessage;

} // namespace zel::win
