// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/AbUnit.h"

#include <QKeyEvent>

#include "windows/widgets/DialogParts.h"

namespace zel::win {

// Builds the About window at fixed pixel positions and closes it from its one button. The bevels
// are created first and the pictures, texts and button after them, because later siblings stack
// above earlier ones. Enter and a mouse click share one path: both make Button1 emit clicked,
// which runs Button1Click.
TfmAbout::TfmAbout(QWidget* parent) : TForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("fmAbout"));
    SetBorder(TBorderStyle::bsToolWindow, {true, false, false});
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("О программе"));
    SetClientSize(618, 360);

    // The frames share their outer edges: 236 + 377 = 613 on the right of the upper pair, and 4 +
    // 609 = 613 for the lower one.
    Bevel2 = new TBevel(this, TBevel::bsBox, TBevel::bsLowered);
    Bevel2->setGeometry(4, 8, 225, 257);
    Bevel1 = new TBevel(this, TBevel::bsBox, TBevel::bsLowered);
    Bevel1->setGeometry(236, 8, 377, 257);
    Bevel3 = new TBevel(this, TBevel::bsBox, TBevel::bsLowered);
    Bevel3->setGeometry(4, 284, 609, 73);
    using zel::art::EPicture;
    Image1 = Image(this, EPicture::AboutPicture, 41, 24, 150, 199);

    StaticText7 = StaticText(this, tr("ИГРА \"ЗЕЛЬВАРЫ Pro\""),
                             DesignFont(QStringLiteral("Comic Sans MS"), 16), 332, 27, 184, 27);
    SetFontColour(StaticText7, clNavy);
    StaticText1 = StaticText(this, tr("Приветствует Вас !"),
                             DesignFont(QStringLiteral("Comic Sans MS"), 21), 319, 72, 195, 33);
    SetFontColour(StaticText1, Qt::blue);
    // One paragraph split over five labels, 24 pixels apart from y = 120 to 216. Each piece is
    // translated on its own, so a translation has to break its sentences over the same five
    // strings.
    StaticText2 = StaticText(
        this, tr("Зельвары... Я уже писал такую программу. Версия Pro является"), 248, 120);
    StaticText3 = StaticText(this, tr("скорее PROдолжением, чем усовершенствованием того, что уже"),
                             248, 144);
    StaticText4 = StaticText(this, tr("когда-то было. Правила игры (см. файл справки) аналогичны,"),
                             248, 168);
    StaticText5 = StaticText(
        this, tr("но отличаются. Игра на 2 игроков. Попробуйте уничтожить всех"), 248, 192);
    Label1 = StaticText(this, tr("насекомых противника !"), 248, 216);
    StaticText8 = StaticText(this, CreditLine, 396, 240, 202, 17);
    StaticText9 = StaticText(this, ContactLine, DesignFont(QStringLiteral("Times New Roman"), 15),
                             6, 232, 221, 21);
    SetFontColour(StaticText9, clMaroon);

    // The icon stands 29 pixels from either side: 557 + 32 = 589, and 618 - 589 = 29.
    Image2 = Image(this, EPicture::ProgramIcon, 29, 304, 32, 32);
    ProgramIcon = Image(this, EPicture::ProgramIcon, 557, 304, 32, 32);
    Button1 = Button(this, tr("Играть !"), 279, 308, 59, 25);
    connect(Button1, &QPushButton::clicked, this, &TfmAbout::Button1Click);
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfmAbout::Button1Click() {
    close();
}

} // namespace zel::win
