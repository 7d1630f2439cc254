// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/LoadUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <algorithm>

#include "windows/Forms.h"

namespace zel::win {

TForm5::TForm5(QWidget* parent) : TForm(parent) {
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(QString(ApplicationTitle));
    SetClientSize(249, 81);
    setCursor(Qt::WaitCursor);

    Label1 = new QLabel(tr("Игра загружается. Подождите, пожалуйста..."), this);
    Label1->setGeometry(8, 8, 231, 13);
    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 249, 81);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(16, 48, 217, 16);
    ProgressBar1->setRange(0, ProgressMax);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

namespace {
// The window system's own events (mapping, exposure, the window manager's framing) only: no
// timer may tick and no input may arrive before the message loop runs.
constexpr auto WindowEventsOnly = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
// How long the loading waits for the window to be mapped before it paints anyway.
constexpr int MapWaitMs = 1000;
} // namespace

void TForm5::StepBy(int step) {
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + step));
    PaintNow();
}

void TForm5::ShowAndPaint() {
    show();
    raise();
    // A paint before the window is on screen is lost: wait until it is exposed.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < MapWaitMs) {
        QApplication::processEvents(WindowEventsOnly);
        QThread::msleep(2);
    }
    PaintNow();
}

void TForm5::PaintNow() {
    repaint();
    QApplication::processEvents(WindowEventsOnly);
    // The window manager's frame round this window tells the main window where to appear.
    NoteFrame();
}

} // namespace zel::win
