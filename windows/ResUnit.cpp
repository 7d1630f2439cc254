// SPDX-License-Identifier: GPL-3.0-or-later
// The information box of the resolution check.
#include "windows/ResUnit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "windows/Dialogs.h"

namespace zel::win {

void ResMessageBox(const QString& text, const QWidget* owner) {
    // No parent: the names-window opener may disable the main window while the box is open,
    // and a box of the main window's would be disabled with it.
    QMessageBox box(QMessageBox::Information, ResMessageTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // Qt's Russian texts would rename the button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    StayAbove(box, owner);
    box.exec();
}

std::function<void(const QString& text)> ShowResMessage;

} // namespace zel::win
