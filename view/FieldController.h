// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TFieldController: the field's mouse, wheel and rip-timer logic for the main window.
//
//   TFieldController(TMatch& match, TFieldCanvas& canvas, TFieldImage& image, QObject* parent)
//     - owns tmRip (5 ms, Qt::PreciseTimer, off) and connects image.mouseDown to
//       imFieldMouseDown and tmRip->timeout to tmRipTimer.
//   Hooks (std::function, any may be empty):
//     SetStatusText(panel, text)  panel 1 = wheel direction, panel 2 = messages
//     RipClick()                  called first on every tick: play mpClick if btSound is checked
//     CompleteRip(col, row)       default: match.CompleteRip(col, row)
//     RipStarted(col, row)        the match agreed to a rip; its animation starts
//   imFieldMouseDown(button, x, y)  the press handler (connected already)
//   tmRipTimer()                    one tick (connected already)
//   FormMouseWheel(box, wheelDown)  one wheel notch: "А если нажать ролик?", then +-27 on the
//                                   bar chosen by WheelHorizontal
//   CancelRip()                     stops tmRip and re-enables imField; call from OnMatchStarted
//   MoveCursor(dCol, dRow)          the keyboard cursor: the first call shows it where it was
//                                   last (at first the top-left cell), the next ones move it,
//                                   wrapping round the edges as the field does
//   PressAtCursor(button)           the button pressed on the cursor's cell, exactly as the
//                                   mouse would; false when the cursor is hidden or the field
//                                   takes no input (the image or one of its parents disabled)
//   SelCol, SelRow, WheelHorizontal, tmRip: public state as the main window names it.
//
// A left press rips only when match.BeginRip(col, row) agrees (the field is open for rips);
// a rip whose tile shows nothing to tear ends at once: no resolution, no charge, field enabled.

#include <QObject>
#include <QPointer>

#include <functional>

#include "core/Match.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"
#include "view/RipAnimation.h"

class QTimer;
class QScrollArea;

namespace zel::view {

struct TFieldHooks {
    std::function<void(int panel, const QString& text)> SetStatusText;
    std::function<void()> RipClick;
    std::function<void(int col, int row)> CompleteRip;
    // A rip has begun at (col, row): the match agreed, the animation starts.
    std::function<void(int col, int row)> RipStarted;
};

class TFieldController : public QObject {
    Q_OBJECT
  public:
    TFieldController(TMatch& match, TFieldCanvas& canvas, TFieldImage& image,
                     QObject* parent = nullptr);
    ~TFieldController() override;

    void SetHooks(TFieldHooks hooks) { Hooks = std::move(hooks); }

    void imFieldMouseDown(Qt::MouseButton button, int x, int y);
    void tmRipTimer();
    void FormMouseWheel(QScrollArea& box, bool wheelDown);
    void CancelRip();

    void MoveCursor(int dCol, int dRow);
    bool PressAtCursor(Qt::MouseButton button);

    bool RipRunning() const { return Rip.IsRunning(); }
    const TRipAnimation& Animation() const { return Rip; }

    QTimer* tmRip = nullptr;
    int SelCol = 0;
    int SelRow = 0;
    bool WheelHorizontal = false;

    static constexpr int RipInterval = 5; // ms

  private:
    void Status(int panel, const QString& text) {
        if (Hooks.SetStatusText) Hooks.SetStatusText(panel, text);
    }
    void EndRip(bool resolve);

    TMatch& Match;
    TFieldCanvas& Canvas;
    TFieldImage& Image;
    QPointer<TFieldImage> ImageAlive; // the image may go first
    TRipAnimation Rip;
    TFieldHooks Hooks;
};

} // namespace zel::view
