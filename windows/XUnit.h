// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QCloseEvent>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "windows/Constants.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

// A picture drawn at its own size from the top-left corner, its bottom-left pixel's colour
// left out (transparent).
class TTransparentImage : public QWidget {
    Q_OBJECT
  public:
    explicit TTransparentImage(QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return Shown; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage Shown; // ARGB32, the transparent colour at alpha 0
};

// The scale picture fitted to a vertical gauge gaugeHeight tall of levels steps: as tall as the
// gauge, its yellow lines moved, from the bottom up, to the top row of each level's fill, so a
// line shows exactly when its level is filled whatever height the window manager leaves.
QImage ScaleForGauge(const QImage& design, int gaugeHeight, int levels);

// The side panel: docked to the main window's left edge while player 1 moves and to its right
// edge while player 2 moves; the insect of the side to move, the draw button and the gauge of
// the rips left.
class TXForm : public TForm {
    Q_OBJECT
  public:
    explicit TXForm(QWidget* parent = nullptr);
    ~TXForm() override;

    TBevel* Bevel1 = nullptr;
    QLabel* imSymbol = nullptr;
    QPushButton* btPusk = nullptr;
    TGauge* numZel = nullptr;
    TTransparentImage* splImage = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* RandTimer = nullptr;

    void Timer1Timer();
    void btPuskClick();
    void RandTimerTimer();

    // What the match flow has the panel show.
    // The window it docks to, and shows itself at its design place.
    void DockTo(TForm* window);
    void Open();
    void SetSymbols(const QImage& roach, const QImage& fly);
    // The start of a turn: the gauge shows RipsLeft, the button reads "ПУСК" and is enabled.
    void ResetButton();
    // The insect of the side now to move.
    void ShowSideSymbol();
    void ShowRipsLeft(int ripsLeft);
    // The draw: "СТОП" and the ticks; stopped, the button disabled and the ticks off.
    bool DrawRunning() const;
    void ShowDrawRunning();
    void StartDrawTicks();
    void ShowDrawStopped();
    // Ends a running draw: RandTimer off.
    void StopDraw();
    // The button out of the person's reach through a seat's turn.
    void HoldButton();
    // Space on the main window: the button, when it takes a press.
    void ClickPusk();
    // The draw's tick, in milliseconds (RandTimer's).
    int DrawInterval() const { return RandTimer->interval(); }
    void SetDrawInterval(int ms) { RandTimer->setInterval(ms); }

    // Sets the panel's height and lays the gauge and its scale out for it (inside the main
    // window, the height of its client area whatever is asked).
    void SetPanelHeight(int height);

    // Where the desktop places the windows itself, the panel cannot be put beside the main
    // window: it lies inside the main window's frame instead, beside the client area at the side
    // of the player to move, under the menu bar, and the main window is as much wider.
    bool DocksInside() const { return !isWindow(); }
    void DockInside();
    // The scale laid over the gauge (a copy of splImage800 or splimage640), fitted to its height.
    void SetScale(const QImage& picture);
    // The scale drawn for the gauge's own height (the whole field's layout).
    void SetScaleToGauge();

    // Docking follows the main window's moves and the turn as they happen; Timer1 only looks
    // again now and then, for a window frame the desktop settles late.
    static constexpr int DockSafetyPoll = 500; // ms
    static constexpr int PanelWidth = 55;
    static constexpr int DockGap = SidePanelDockGap;
    static constexpr int GaugeTop = 97;
    static constexpr int GaugeMargin = 105;

    static inline const zel::view::TText CaptionPusk = ZEL_TEXT("zel::win::TXForm", "ПУСК");
    static inline const zel::view::TText CaptionStop = ZEL_TEXT("zel::win::TXForm", "СТОП");
    static inline const zel::view::TText& PromptStop = zel::win::PromptStop;

  signals:
    void PuskClicked();
    void DrawTicked();

  protected:
    QImage ScaleDesign;
    QImage Symbols[2];
    QPointer<TForm> DockedTo;
    // The window the panel lies inside, or none.
    IPanelHost* Host() const;
    // Put elsewhere (by the desktop), the panel docks again at once.
    void moveEvent(QMoveEvent* event) override;
};

} // namespace zel::win
