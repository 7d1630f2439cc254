#include "windows/LoadUnit.h"

#include <QApplication>

#include <algorithm>

#include "windows/Forms.h"

namespace zel::win {

TForm5::TForm5(QWidget* parent) : TForm(parent) {
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    SetClientSize(249, 81);
    setCursor(Qt::WaitCursor);

    Label1 = new QLabel(QStringLiteral("Игра загружается. Подождите, пожалуйста..."), this);
    Label1->setGeometry(8, 8, 231, 13);
    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 249, 81);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(16, 48, 217, 16);
    ProgressBar1->setRange(0, ProgressMax);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

void TForm5::StepBy(int step) {
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + step));
    ProgressBar1->repaint();
}

void TForm5::ShowAndPaint() {
    show();
    raise();
    repaint();
    QApplication::processEvents();
}

} // namespace zel::win
