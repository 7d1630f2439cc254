#include "windows/ExUnit.h"

#include <QKeyEvent>

#include <array>

#include "windows/AnnoUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

namespace {
bool Showing(const QWidget* window) {
    return window && window->isVisible();
}

// The dialogs that may be up when the exit window opens: the main window's close box works
// while they hold it disabled.
std::array<QWidget*, 4> Dialogs() {
    return {fmWinner, NamesForm, fmAnno, fmRestart};
}
} // namespace

TfmExit::TfmExit(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    fmExit = this;
    setObjectName(QStringLiteral("fmExit"));
    SetBorder(TBorderStyle::bsDialog);
    setWindowTitle(QStringLiteral("Выход из программы"));
    SetClientSize(309, 124);

    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 309, 124);
    Dice6 = Image(this, zel::art::EPicture::ProgramIcon, 15, 13, 32, 32);
    Label1 = StaticText(this, QStringLiteral("Вы действительно хотите выйти ?"), 68, 30);
    using zel::art::EPicture;
    btNet = PictureButton(this, QStringLiteral("&Нет"), EPicture::BtnNoEntry, 69, 70, 75, 25);
    yes = PictureButton(this, QStringLiteral("&Да"), EPicture::BtnYes, 165, 70, 75, 25);
    setTabOrder(btNet, yes);

    connect(btNet, &QPushButton::clicked, this, &TfmExit::btNetClick);
    connect(yes, &QPushButton::clicked, this, &TfmExit::yesClick);
}

TfmExit::~TfmExit() {
    if (fmExit == this) fmExit = nullptr;
}

void TfmExit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btNet->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        yes->click();
        return;
    }
    TDialogForm::keyPressEvent(event);
}

void TfmExit::FormShow() {
    if (NamesForm) NamesForm->setEnabled(false);
    if (MainForm) MainForm->setEnabled(false);
    if (XForm) XForm->setEnabled(false);
    // No other dialog stays usable behind this one.
    for (QWidget* dialog : Dialogs())
        if (Showing(dialog)) dialog->setEnabled(false);
    btNet->setFocus();
    activateWindow();
}

void TfmExit::yesClick() {
    Terminate();
}

void TfmExit::btNetClick() {
    if (fmWinner) fmWinner->setEnabled(true);
    close();
}

void TfmExit::FormClose() {
    bool dialogUp = false;
    for (QWidget* dialog : Dialogs())
        dialogUp = dialogUp || Showing(dialog);
    if (!dialogUp) {
        // The names window was disabled on show; it must take input when the opener next
        // shows it.
        if (NamesForm) NamesForm->setEnabled(true);
        if (MainForm) MainForm->setEnabled(true);
        if (XForm) XForm->setEnabled(true);
        if (MainForm) MainForm->activateWindow();
        return;
    }
    // Back to the dialog that was in charge; main window and side panel stay disabled.
    if (fmWinner) fmWinner->raise();
    if (Showing(NamesForm)) NamesForm->raise();
    if (NamesForm) NamesForm->setEnabled(true);
    for (QWidget* dialog : {static_cast<QWidget*>(fmAnno), static_cast<QWidget*>(fmRestart)}) {
        if (!Showing(dialog)) continue;
        dialog->setEnabled(true);
        dialog->raise();
    }
}

} // namespace zel::win
