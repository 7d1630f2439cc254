// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

#include "core/Side.h"

class QLabel;
class QMenuBar;
class QScrollArea;
class QTimer;
class QWidget;

namespace zel::view {
class TFieldImage;
} // namespace zel::view

namespace zel::win {

class TForm;
class TGauge;
class TStatusBar;
class TMainMenu;
class TWindowList;

enum TLayoutKind { lkSmall, lkLarge, lkWholeField };

// The main window's controls by their design names, which are their object names: the one list
// of them. The main window holds them as TMainControls, its layout places them, and the tests
// find them by these names.
#define ZEL_MAIN_CONTROLS(X)                                                                       \
    X(QWidget, Client)                                                                             \
    X(QScrollArea, ScrollBox)                                                                      \
    X(zel::view::TFieldImage, imField)                                                             \
    X(QLabel, Panel1)                                                                              \
    X(TGauge, pl1Gauge)                                                                            \
    X(TGauge, pl2Gauge)                                                                            \
    X(QLabel, pl1energyname)                                                                       \
    X(QLabel, pl2energyname)                                                                       \
    X(QLabel, oPanel)                                                                              \
    X(TStatusBar, StatusBar1)

struct TMainControls {
#define ZEL_CONTROL(type, name) type* name = nullptr;
    ZEL_MAIN_CONTROLS(ZEL_CONTROL)
#undef ZEL_CONTROL
};

// What the layout places: the controls, in the window under its menu bar.
struct TMainParts : TMainControls {
    TForm* Window = nullptr;
    QMenuBar* MainMenu1 = nullptr;
};

// The main window's layout: the client area's size and what lies in it, the switch between the
// small layout (a 640x480 screen), the large one and the whole field, the resolution check that
// switches by itself (tmRes), a side panel lying inside the window, and the move at a handover.
//
// The client area (the large layout's, 675 x 489) is the widget Client under the menu bar; every
// control's position is within it. The outer size is the client area plus the frame the window
// system reports, or plus DesignFrame while it reports none (ResUnit.h).
class TMainLayout : public QObject {
    Q_OBJECT
  public:
    // The parts are laid out as the large layout has them, the client area under the menu bar.
    TMainLayout(const TMainParts& parts, TMainMenu& menu);

    // On while the resolution check may run. The check runs when something it reads has changed
    // (RequestResCheck); the timer itself only looks again now and then, for what changes
    // without telling us.
    QTimer* tmRes = nullptr;
    static constexpr int ResSafetyPoll = 500; // ms

    // What the check waits for and centres, and whether the application is minimised.
    void UseWindowList(const TWindowList* windows) { Windows = windows; }
    std::function<bool()> AppMinimized;

    void tmResTimer();
    // Runs tmResTimer soon, once however often it is asked, if tmRes is on by then.
    void RequestResCheck();
    // The check stops while the application is minimised; back, it runs again unless an
    // information box it opened is still up (whose end starts it).
    void PauseResCheck();
    void ResumeAfterRestore();
    // The dialogs it centres may have been created since: the check watches them too.
    void WatchDialogs();

    void btLowResClick();
    void btHiResClick();
    void btWholeFieldClick();
    // Whether the screen holds the main window showing the whole field, with the side panel
    // beside it on either side.
    bool WholeFieldFits() const;

    // The energy panel, the status bar and the prompt laid out for the client area's size.
    void LayOutClient();
    // A side panel lying inside the window, `room` wide, on its left or right.
    void HoldPanel(QWidget* panel, bool atLeft, int room);
    int PanelHeight() const;
    // On a 640-pixel screen the window moves to the side to move.
    void ShiftForHandover(zel::TSide newSide);

  signals:
    // A layout was applied: the side panel follows its height and scale.
    void LayoutApplied(zel::win::TLayoutKind kind);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetClientArea(int width, int height);
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    void SetGaugeWidths(int width);
    void FitNameLabels();
    void ApplySmallLayout();
    void ApplyLargeLayout();
    void ApplyWholeField();
    void ShowResMessageOnce(const QString& text);
    void ResumeResCheck();
    void CentreVisibleDialogs(bool refocus);
    void WatchScreens();

    TMainParts P;
    TMainMenu& Menu;
    const TWindowList* Windows = nullptr;
    QObject* DialogWatch = nullptr;
    bool ResMessageOpen = false;
    bool ResCheckQueued = false;
    QRect oPanelMargins; // left, top, right, bottom margins kept by oPanel
    QPointer<QWidget> HeldPanel;
    bool HeldPanelAtLeft = false;
    int HeldPanelRoom = 0;
};

} // namespace zel::win
