// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldController.h"

#include "view/FieldInput.h"
#include "view/TickTrace.h"

#include <QScrollArea>
#include <QTimer>

namespace zel::view {

// Turns presses on the field into status texts or a tile rip, and drives the rip from a timer. A
// left press that the match accepts disables the image, starts the animation and starts tmRip;
// each timeout then advances the animation by one tick until EndRip or CancelRip stops the timer
// and enables the image again. Keyboard presses are converted to a point and go through the same
// handler as the mouse.
TFieldController::TFieldController(TMatch& match, TFieldCanvas& canvas, TFieldImage& image,
                                   QObject* parent)
    : QObject(parent), Match(match), Canvas(canvas), Image(image), ImageAlive(&image),
      Rip(canvas, match.Random(), match.State().Grid) {
    tmRip = new QTimer(this);
    tmRip->setObjectName(QStringLiteral("tmRip"));
    tmRip->setInterval(RipInterval);
    tmRip->setTimerType(Qt::PreciseTimer);
    connect(tmRip, &QTimer::timeout, this, &TFieldController::tmRipTimer);
    connect(&Image, &TFieldImage::mouseDown, this, &TFieldController::imFieldMouseDown);
    Image.SetCellWords([this](TCell cell) {
        return DescribeCell(Match.State().Grid[CellIndex(cell.Col, cell.Row)],
                            Match.State().CurrentSide);
    });
}

TFieldController::~TFieldController() {
    // The cell-words callback captures this, so an image that outlives the controller must drop
    // it. The QPointer covers the opposite order of destruction.
    if (ImageAlive) ImageAlive->SetCellWords({});
}

void TFieldController::imFieldMouseDown(Qt::MouseButton button, int x, int y) {
    if (Rip.IsRunning()) return; // the field takes nothing while a tile is torn
    Status(spMessage, QString());
    const TCell cell = CellAt(x, y);
    SelCol = cell.Col;
    SelRow = cell.Row;
    const TTileKind kind = Match.State().Grid[CellIndex(SelCol, SelRow)];
    switch (button) {
    case Qt::RightButton:
        Status(spMessage, DescribeCell(kind, Match.State().CurrentSide));
        break;
    case Qt::MiddleButton:
        WheelHorizontal = !WheelHorizontal;
        Status(spWheel, WheelHorizontal ? MsgWheelHorizontal : MsgWheelVertical);
        Status(spMessage, MsgNowTurnIt);
        break;
    case Qt::LeftButton:
        Canvas.SetPen(Navy);
        if (!IsPlain(kind)) {
            Status(spMessage, MsgUseless);
            break;
        }
        // Asked before anything is disabled or started, so a refusal leaves the field open and the
        // timer off.
        if (!Match.BeginRip(SelCol, SelRow)) break;
        Image.setEnabled(false);
        Rip.Start(SelCol, SelRow);
        tmRip->start();
        if (Hooks.RipStarted) Hooks.RipStarted(SelCol, SelRow);
        break;
    default:
        break;
    }
}

void TFieldController::tmRipTimer() {
    // A rip belongs to its match: a new match (or anything else that ends the rip phase)
    // leaves nothing to resolve.
    if (!Rip.IsRunning() || Match.State().Phase != tpRipRunning) {
        // Unlike EndRip(false), this makes no call on the match, whose phase may already belong to
        // something else.
        CancelRip();
        return;
    }
    TickTrace();
    if (Hooks.RipClick) Hooks.RipClick();
    switch (Rip.Tick()) {
    case TRipTick::Running:
        break;
    case TRipTick::Complete:
        EndRip(true);
        break;
    case TRipTick::Abandoned:
        EndRip(false);
        break;
    }
}

void TFieldController::EndRip(bool resolve) {
    tmRip->stop();
    if (!resolve) {
        // Nothing was torn: hand the field back as it was before the click.
        Match.AbandonRip();
        Image.setEnabled(true);
        return;
    }
    const int col = Rip.Col(), row = Rip.Row();
    // The hook replaces Match.CompleteRip rather than adding to it, so a hook that is set must
    // resolve the rip itself.
    if (Hooks.CompleteRip)
        Hooks.CompleteRip(col, row);
    else
        Match.CompleteRip(col, row);
    // Enabled only after the resolution: this can return the focus to the cursor's cell, whose
    // words are read from the grid.
    Image.setEnabled(true);
}

void TFieldController::CancelRip() {
    tmRip->stop();
    Rip.Stop();
    Image.setEnabled(true);
}

void TFieldController::MoveCursor(int dCol, int dRow) {
    if (!Image.CursorShown()) {
        Image.ShowCursor(Image.CursorCell());
        return;
    }
    const TCell at = Image.CursorCell();
    // In C++ % keeps the sign, hence the second step: with 20 columns, -1 gives -1, then 19.
    const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    Image.ShowCursor(TCell{static_cast<std::uint8_t>(wrap(at.Col + dCol, FieldCols)),
                           static_cast<std::uint8_t>(wrap(at.Row + dRow, FieldRows))});
}

bool TFieldController::PressAtCursor(Qt::MouseButton button) {
    // The same gate as the mouse: a disabled image (or scroll box, or window) takes nothing.
    if (!Image.CursorShown() || !Image.isEnabled()) return false;
    const QRect cell = TFieldImage::CellRect(Image.CursorCell());
    // A point inside the cell, which CellAt divides back to the same column and row. Calling the
    // handler directly bypasses TFieldImage::Press, so the keyboard cursor stays shown.
    imFieldMouseDown(button, cell.left() + PictureSize / 2, cell.top() + PictureSize / 2);
    return true;
}

void TFieldController::FormMouseWheel(QScrollArea& box, bool wheelDown) {
    Status(spMessage, MsgTryPressWheel);
    if (QScrollBar* bar = WheelBar(box, WheelHorizontal)) WheelScroll(*bar, wheelDown);
}

} // namespace zel::view
