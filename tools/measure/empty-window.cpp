// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the idle measurements: an empty Qt window, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt window"));
    window.resize(320, 240);
    window.show();
    return QApplication::exec();
}
