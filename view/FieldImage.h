// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

#include "core/TileKind.h"
#include "view/FieldCanvas.h"

namespace zel::view {

// imField: shows the field canvas unscaled from its top-left corner, fixed 1120x560, and
// repaints what the canvas reports changed. Every press while enabled, the second press of a
// double click included, is reported as mouseDown with x, y clamped to 0..1119, 0..559.
class TFieldImage : public QWidget {
    Q_OBJECT
  public:
    explicit TFieldImage(TFieldCanvas& canvas, QWidget* parent = nullptr);
    ~TFieldImage() override;

    TFieldCanvas& Canvas() { return Field; }

    // The keyboard cursor: a frame round one cell, painted over the canvas on screen only (the
    // rip animation reads the canvas's pixels, so nothing of it goes there). Hidden at start
    // and at every press reported as mouseDown.
    void ShowCursor(TCell cell);
    void HideCursor();
    bool CursorShown() const { return CursorOn; }
    TCell CursorCell() const { return Cursor; }
    // The cursor's frame within the image.
    static QRect CellRect(TCell cell);

    // A screen reader sees the field as 200 cells, each named with the words the owner gives
    // for it (the right button's) and described by its place; the focus follows the cursor
    // from cell to cell while the field has it. SpeakCursor moves the reader's focus to the
    // cursor's cell again, as when the cell changed under it (the field settled, the turn
    // passed).
    void SetCellWords(std::function<QString(TCell)> words) { CellWords = std::move(words); }
    QString CellWordsAt(TCell cell) const;
    static QString CellPosition(TCell cell); // "Столбец 4, ряд 3", counted from 1
    QString CursorWords() const;             // empty while the cursor is hidden
    QString CursorPosition() const;          // likewise
    void SpeakCursor();
    // With the cursor shown, the field takes the focus and the reader hears the cursor's cell.
    void FocusCursor();

  signals:
    // The cursor was shown, moved or hidden.
    void cursorChanged();

    void mouseDown(Qt::MouseButton button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Press(QMouseEvent* event);

    TFieldCanvas& Field;
    std::function<QString(TCell)> CellWords;
    TCell Cursor{0, 0};
    bool CursorOn = false;
};

} // namespace zel::view
