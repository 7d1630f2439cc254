// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/FieldKeys.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/Match.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "windows/Forms.h"

namespace zel::win {

TFieldKeys::TFieldKeys(QWidget& window, QScrollArea& box, zel::view::TFieldController& field)
    : QObject(&window), Window(window), Box(box), Field(field) {
    setObjectName(QStringLiteral("FieldKeys"));
    for (QObject* o :
         std::initializer_list<QObject*>{&window, &box, box.viewport(), box.horizontalScrollBar(),
                                         box.verticalScrollBar(), box.widget()})
        o->installEventFilter(this);
}

void TFieldKeys::FormMouseWheelDown() {
    Field.FormMouseWheel(Box, true);
}

void TFieldKeys::FormMouseWheelUp() {
    Field.FormMouseWheel(Box, false);
}

void TFieldKeys::WheelNotches(int angleDelta) {
    const int notches = Wheel.Add(angleDelta);
    for (int i = 0; i < notches; ++i)
        FormMouseWheelUp();
    for (int i = 0; i > notches; --i)
        FormMouseWheelDown();
}

bool TFieldKeys::FieldKey(QKeyEvent* event) {
    if (!Window.isEnabled() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A held key presses once: a held Space would flip "ПУСК"/"СТОП" on and on.
    const bool repeat = event->isAutoRepeat();
    switch (event->key()) {
    case Qt::Key_Left:
        Field.MoveCursor(-1, 0);
        return true;
    case Qt::Key_Right:
        Field.MoveCursor(1, 0);
        return true;
    case Qt::Key_Up:
        Field.MoveCursor(0, -1);
        return true;
    case Qt::Key_Down:
        Field.MoveCursor(0, 1);
        return true;
    case Qt::Key_Space: {
        if (repeat) return true;
        // While the draw waits or runs, Space is the side panel's button.
        const TTurnPhase phase = Game().State().Phase;
        if (phase == tpAwaitDraw || phase == tpDrawing) {
            emit DrawKey();
            return true;
        }
        Field.PressAtCursor(Qt::LeftButton);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!repeat) Field.PressAtCursor(Qt::LeftButton);
        return true;
    case Qt::Key_Menu:
    case Qt::Key_Question:
        if (!repeat) Field.PressAtCursor(Qt::RightButton);
        return true;
    default:
        // H is the hint in every layout: the Cyrillic one has "Р" on that key.
        if (!repeat &&
            (event->text() == QStringLiteral("р") || event->text() == QStringLiteral("Р"))) {
            emit HintKey();
            return true;
        }
        // "?" sits on other keys in other layouts.
        if (event->text() == QStringLiteral("?")) {
            if (!repeat) Field.PressAtCursor(Qt::RightButton);
            return true;
        }
        return false;
    }
}

bool TFieldKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FieldKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (Window.isEnabled()) WheelNotches(wheel->angleDelta().y());
        // The scroll box does not scroll by itself: a notch moves the field by the wheel step.
        // Over the rest of the window the event goes on as before.
        if (watched == &Window) {
            wheel->ignore();
            return false;
        }
        wheel->accept();
        return true;
    }
    return false;
}

} // namespace zel::win
