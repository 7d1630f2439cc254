// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/AnnoUnit.h"

#include <QKeyEvent>

#include "net/Texts.h"
#include "windows/Constants.h"

namespace zel::win {

TfmAnno::TfmAnno(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("fmAnno"));
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(tr("Передача хода"));
    SetClientSize(181, 118);

    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 181, 118);
    PlName =
        StaticText(this, QString(), DesignFont(QStringLiteral("Courier New"), 21, true), 17, 11);
    SetFontColour(PlName, clNavy);
    Label1 = StaticText(this, TextYourTurn, DesignFont(QStringLiteral("Courier New"), 19), 52, 48,
                        77, 21);
    CentreLabel1();
    Button1 = Button(this, QStringLiteral("OK"), 53, 80, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfmAnno::Button1Click);
}

TfmAnno::~TfmAnno() = default;

// Kept centred on its design box when the font here draws it wider, or the text is another.
void TfmAnno::CentreLabel1() {
    Label1->move(52 + (77 - Label1->width()) / 2, 48);
}

void TfmAnno::PreparePlName(const QString& name, zel::TSide side, bool remote) {
    const QString label = remote ? zel::net::text::TheirTurnLabel() : TextYourTurn;
    if (Label1->text() != label) {
        Label1->setText(label);
        // The design's box for its own text; another is centred as wide as it is.
        dlg::FitText(Label1, remote ? -1 : 77, 21);
        CentreLabel1();
    }
    PlName->setText(name);
    dlg::SetFontColour(PlName, SideColour[side]);
    PlName->adjustSize();
    PlName->move((frameGeometry().width() - PlName->width()) / 2, PlName->y());
}

void TfmAnno::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    TDialogForm::keyPressEvent(event);
}

void TfmAnno::FormShow() {
    EnableWindowsBehind(false);
    emit Shown();
    Button1->setFocus();
    activateWindow();
}

void TfmAnno::Button1Click() {
    close();
}

// The windows behind come back, the handover is acknowledged and the draw is next.
void TfmAnno::FormClose() {
    emit Closed();
}

} // namespace zel::win
