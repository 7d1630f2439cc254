// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// The main window's fixed numbers and the texts more than one window shows. The two layouts are
// read by the main window when it is built (large) and by the resolution check when it switches.

#include <QColor>
#include <QSize>
#include <QString>

#include <array>

#include "core/Computer.h"
#include "core/Side.h"
#include "view/FieldInput.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

// The status panels, as the field writes to them too.
using zel::view::TStatusPanel;
using enum zel::view::TStatusPanel;

// Exactly this width calls for the small layout; a wider screen for the large one.
inline constexpr int SmallScreenWidth = 640;

// Frame, caption and menu bar around the client area at design: 682 - 675, 537 - 489.
inline constexpr QSize DesignFrame{7, 48};

// One layout of the main window. Outer sizes are as a single-border window with a caption and a
// menu bar measures on the platform the game was drawn for; the window keeps the client area
// they hold there (outer size less DesignFrame).
struct TLayout {
    QSize Outer;
    QSize ScrollBox;
    int GaugeWidth;
    int MessagePanelWidth; // status panel spMessage
    int LayoutPanelWidth;  // status panel spLayout
    const char* Name;      // shown in spLayout, translated

    constexpr QSize Client() const { return Outer - DesignFrame; }
    QString ShownName() const { return QCoreApplication::translate("zel::win::Constants", Name); }
};

inline constexpr TLayout LargeLayout{
    {682, 537}, {675, 451}, 325,
    190,        135,        QT_TRANSLATE_NOOP("zel::win::Constants", "Высокое разрешение")};
inline constexpr TLayout SmallLayout{{544, 425}, {540, 345}, 255, 135, 57, "640x480"};

// The heights of the status bar and of the energy panel above it, at the client area's foot.
inline constexpr int StatusHeight = 19;
inline constexpr int EnergyPanelHeight = 17;
// Where the prompt stands in the client area: left, top, right, bottom margins.
inline constexpr int PromptMargins[4] = {121, 116, 121, 164};

// The left edge of the main window at a handover on a 640-pixel screen, by the side to move.
inline constexpr std::array<int, zel::SideCount> HandoverLeft{60, 36};

// The colour a side's name is written in.
inline const std::array<QColor, zel::SideCount> SideColour{clNavy, clMaroon};

// The players as the names window calls them; a gauge's spoken name until the names are in.
inline const std::array<zel::view::TText, zel::SideCount> PlayerTitle{
    ZEL_TEXT("zel::win::Constants", "ИГРОК 1"), ZEL_TEXT("zel::win::Constants", "ИГРОК 2")};

// The name of the computer's strength 1.. (clamped), as the core's table has it, translated.
inline QString StrengthName(int strength) {
    return QCoreApplication::translate(
        "zel::Strength", zel::Strengths[zel::ClampedStrength(strength) - 1].Name.data());
}

// The side panel's dock: left of the main window, one pixel apart, while player 1 moves.
inline constexpr int SidePanelDockGap = 56;

// The main window's prompt while the draw runs.
inline const zel::view::TText PromptStop =
    ZEL_TEXT("zel::win::Constants", "Нажмите кнопку \"Стоп\", когда успеете");

// Shown in spMessage for an own kill; the handover window clears it again.
inline const zel::view::TText MsgOwnKill = ZEL_TEXT("zel::win::Constants", "Своего убили!");

// The menu's item and the names window's button that open the network window.
inline const zel::view::TText TextNetworkGame = ZEL_TEXT("zel::win::Constants", "Сетевая игра…");

} // namespace zel::win
