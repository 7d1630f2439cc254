// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RestartUnit.h"

#include "core/Match.h"
#include "windows/Forms.h"

namespace zel::win {

TfmRestart::TfmRestart(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("fmRestart"));
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(tr("Вы уверены?"));
    SetClientSize(457, 105);

    Bevel1 = new TBevel(this, TBevel::bsFrame, TBevel::bsRaised);
    Bevel1->setGeometry(0, 0, 457, 105);
    Image1 = Image(this, zel::art::EPicture::ProgramIcon, 16, 16, 32, 32);
    Label1 = StaticText(this, tr("Вы действительно хотите начать новую игру?"),
                        DesignFont(QStringLiteral("Courier New"), 15), 64, 32, 378, 17);
    btDa = Button(this, tr("Да"), 144, 64, 75, 25);
    btNet = Button(this, tr("Нет"), 240, 64, 75, 25);
    setTabOrder(btDa, btNet);

    connect(btDa, &QPushButton::clicked, this, &TfmRestart::btDaClick);
    connect(btNet, &QPushButton::clicked, this, &TfmRestart::btNetClick);
}

TfmRestart::~TfmRestart() = default;

void TfmRestart::FormShow() {
    EnableWindowsBehind(false);
    btDa->setFocus();
    activateWindow();
}

// The running match stays on screen behind the names window until "Играть !".
void TfmRestart::btDaClick() {
    // The old match stays on screen but is over for play: no rip may start in the moment
    // before the names window opens.
    Game().EnterNamesEntry();
    close();
    emit Confirmed();
}

void TfmRestart::btNetClick() {
    close();
}

void TfmRestart::FormClose() {
    EnableWindowsBehind(true);
    ActivateMainWindow();
}

} // namespace zel::win
