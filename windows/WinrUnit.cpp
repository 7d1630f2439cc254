// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/WinrUnit.h"

#include "core/Match.h"
#include "sound/SoundEvents.h"
#include "windows/Forms.h"

namespace zel::win {

// Builds the window that announces a match's result and words it for whoever plays here. ShowFor
// stores the outcome and the opponent's side and shows the window; FormShow then disables the
// windows behind, has ShowOutcome write the texts from the stored pair and the match's player
// names, and emits Shown. The buttons change nothing in the match themselves: they emit signals
// that Wire() joins to the flow and the other windows. FormClose enables the windows behind again.
TfmWinner::TfmWinner(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("fmWinner"));
    SetBorder(TBorderStyle::bsDialog);
    setWindowTitle(Caption);
    SetClientSize(531, 332);

    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 531, 332);
    using zel::art::EPicture;
    Image1 = Image(this, EPicture::WinnerPicture, 24, 24, 161, 217, true);
    WinnersName = StaticText(this, QStringLiteral("WinnersName"),
                             DesignFont(QStringLiteral("Comic Sans MS"), 21, true), 240, 46);
    SetFontColour(WinnersName, Qt::red);

    const QFont times = DesignFont(QStringLiteral("Times New Roman"), 16);
    const auto line = [&](const QString& text, int y) {
        return StaticText(this, text, times, 240, y);
    };
    pob = line(LinesWon[0], 96);
    StaticText3 = line(LinesWon[1], 128);
    StaticText4 = line(LinesWon[2], 160);
    StaticText5 = line(LinesWon[3], 192);
    StaticText6 = line(LinesWon[4], 224);

    btNewGame = PictureButton(this, tr("&Еще раз"), EPicture::BtnAgain, 172, 280, 83, 25);
    btExit = PictureButton(this, tr("&Выход"), EPicture::BtnCross, 276, 280, 83, 25);
    setTabOrder(btNewGame, btExit);
    connect(btNewGame, &QPushButton::clicked, this, &TfmWinner::btNewGameClick);
    connect(btExit, &QPushButton::clicked, this, &TfmWinner::btExitClick);

    // Without audio Win stays null, and mpWin() hands out null.
    if (HasAudio()) Win = zel::snd::OpenSound(Audio(), zel::snd::ESound::Win);
}

TfmWinner::~TfmWinner() = default;

void TfmWinner::ShowOutcome(zel::TMatchOutcome outcome, std::optional<zel::TSide> computerSide) {
    const auto& s = Game().State();
    // Player 1 has the roaches, player 2 the flies. With computerSide at sdFlies, moPlayer2Wins
    // makes this true and moPlayer1Wins false; a draw or an empty computerSide gives false.
    const bool computerWon =
        computerSide &&
        outcome == (*computerSide == zel::sdRoaches ? zel::moPlayer1Wins : zel::moPlayer2Wins);
    const auto& lines = computerWon ? LinesComputerWon : LinesWon;
    // In the order of the text arrays: the loop runs to lines.size(), so a sixth line would need a
    // sixth label here.
    QLabel* const labels[] = {pob, StaticText3, StaticText4, StaticText5, StaticText6};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        labels[i]->setText(lines[i]);
        labels[i]->adjustSize();
    }
    setWindowTitle(computerWon ? CaptionLost : Caption);
    // Back to the design size, as a long name shown earlier may have left the font shrunk.
    WinnersName->setFont(DesignFont(QStringLiteral("Comic Sans MS"), 21, true));
    switch (outcome) {
    case zel::moPlayer1Wins:
        WinnersName->setText(QString::fromStdString(s.PlayerName[zel::sdRoaches]));
        dlg::SetFontColour(WinnersName, clNavy);
        break;
    case zel::moPlayer2Wins:
        WinnersName->setText(QString::fromStdString(s.PlayerName[zel::sdFlies]));
        dlg::SetFontColour(WinnersName, clMaroon);
        break;
    case zel::moDraw:
        WinnersName->setText(TextDrawName);
        dlg::SetFontColour(WinnersName, Qt::black);
        // Replaces the first line the loop took from LinesWon, hence the second adjustSize of pob
        // at the end.
        pob->setText(TextDraw);
        break;
    }
    WinnersName->adjustSize();
    // A name of twelve wide letters would run off the window: it gives up size, not letters.
    const int room = width() - WinnersName->x() - 8;
    QFont font = WinnersName->font();
    // At the design width room is 531 - 240 - 8 = 283. A wider name loses one pixel of font size
    // per pass, and the loop stops at 8 even if the name is still too wide.
    while (WinnersName->width() > room && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        WinnersName->setFont(font);
        WinnersName->adjustSize();
    }
    pob->adjustSize();
}

void TfmWinner::ShowFor(zel::TMatchOutcome outcome, std::optional<zel::TSide> computerSide) {
    Outcome = outcome;
    ComputerSide = computerSide;
    show();
}

void TfmWinner::FormShow() {
    EnableWindowsBehind(false);
    activateWindow();
    ShowOutcome(Outcome, ComputerSide);
    emit Shown();
}

// The field is cleared, the window closes and the names window is to open.
void TfmWinner::btNewGameClick() {
    emit NewGameClicked();
}

void TfmWinner::btExitClick() {
    // Comes before the signal, which opens the exit window; cancelling there enables this one
    // again.
    setEnabled(false);
    emit ExitClicked();
}

void TfmWinner::keyPressEvent(QKeyEvent* event) {
    if (dlg::PressByAccelerator(this, event)) return;
    TDialogForm::keyPressEvent(event);
}

// The focus stays where it is.
void TfmWinner::FormClose() {
    EnableWindowsBehind(true);
}

} // namespace zel::win
