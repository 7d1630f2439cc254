// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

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

  signals:
    void mouseDown(Qt::MouseButton button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Press(QMouseEvent* event);

    TFieldCanvas& Field;
};

} // namespace zel::view
