// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ExUnit.h"

#include <QKeyEvent>

#include "windows/Forms.h"

namespace zel::win {

TfmExit::TfmExit(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("fmExit"));
    SetBorder(TBorderStyle::bsDialog);
    setWindowTitle(tr("Выход из программы"));
    SetClientSize(309, 124);

    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 309, 124);
    Dice6 = Image(this, zel::art::EPicture::ProgramIcon, 15, 13, 32, 32);
    Label1 = StaticText(this, tr("Вы действительно хотите выйти ?"), 68, 30);
    using zel::art::EPicture;
    btNet = PictureButton(this, tr("&Нет"), EPicture::BtnNoEntry, 69, 70, 75, 25);
    yes = PictureButton(this, tr("&Да"), EPicture::BtnYes, 165, 70, 75, 25);
    setTabOrder(btNet, yes);

    connect(btNet, &QPushButton::clicked, this, &TfmExit::btNetClick);
    connect(yes, &QPushButton::clicked, this, &TfmExit::yesClick);
}

TfmExit::~TfmExit() = default;

void TfmExit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btNet->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        yes->click();
        return;
    }
    if (dlg::PressByAccelerator(this, event)) return;
    TDialogForm::keyPressEvent(event);
}

void TfmExit::FormShow() {
    emit Opening();
    EnableWindowsBehind(false);
    // Other dialogs may be up (the main window's close box works while they hold it disabled):
    // none stays usable behind this one.
    for (TForm* dialog : OtherVisibleDialogs())
        dialog->setEnabled(false);
    btNet->setFocus();
    activateWindow();
}

void TfmExit::yesClick() {
    Terminate();
}

void TfmExit::btNetClick() {
    emit Cancelled();
    close();
}

void TfmExit::FormClose() {
    // The names window was disabled on show; it must take input when the opener next shows it.
    emit Closing();
    const std::vector<TForm*> dialogs = OtherVisibleDialogs();
    if (dialogs.empty()) {
        EnableWindowsBehind(true);
        ActivateMainWindow();
        return;
    }
    // Back to the dialog that was in charge, which takes the keys again; main window and side
    // panel stay disabled.
    TForm* inCharge = nullptr;
    for (TForm* dialog : dialogs) {
        dialog->setEnabled(true);
        dialog->raise();
        inCharge = dialog;
    }
    if (inCharge) inCharge->BringToFront();
}

} // namespace zel::win
