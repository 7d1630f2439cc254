// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "view/FieldInput.h"

class QKeyEvent;
class QScrollArea;
class QWidget;

namespace zel::view {
class TFieldController;
} // namespace zel::view

namespace zel::win {

// The field's keys and wheel. The keys (arrows, Enter, Space, "?", the context-menu key and H)
// reach the main window from whatever of it has the focus; a menu that is open takes its own
// keys first. The wheel moves the field by its step, a notch at a time, wherever it turns over
// the window.
class TFieldKeys : public QObject {
    Q_OBJECT
  public:
    // Watches the window and, on the field, the scroll box with its parts and the field image.
    TFieldKeys(QWidget& window, QScrollArea& box, zel::view::TFieldController& field);

    // One notch of the wheel, down or up.
    void FormMouseWheelDown();
    void FormMouseWheelUp();

  signals:
    void DrawKey(); // Space while the draw waits or runs
    void HintKey(); // H, or the key that holds it in another layout

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // True when the key was the field's.
    bool FieldKey(QKeyEvent* event);
    void WheelNotches(int angleDelta);

    QWidget& Window;
    QScrollArea& Box;
    zel::view::TFieldController& Field;
    zel::view::TWheelAccumulator Wheel;
};

} // namespace zel::win
