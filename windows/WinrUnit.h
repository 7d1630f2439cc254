// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

#include "core/Settle.h"
#include "core/Side.h"
#include "windows/widgets/DialogParts.h"

namespace zel::snd {
class IAudioPlayer;
} // namespace zel::snd

namespace zel::win {

// The winner window, at the end of a match.
class TfmWinner : public TDialogForm {
    Q_OBJECT
  public:
    // Opens mpWin through Audio() when it is set; throws std::exception when it cannot.
    explicit TfmWinner(QWidget* parent = nullptr);
    ~TfmWinner() override;

    TBevel* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* WinnersName = nullptr;
    QLabel* pob = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QPushButton* btNewGame = nullptr;
    QPushButton* btExit = nullptr;

    zel::snd::IAudioPlayer* mpWin() const { return Win.get(); }

    void btNewGameClick();
    void btExitClick();

    // Shows the window for the outcome the match decided; computerSide: the side of the person's
    // opponent when one person plays here, the computer or a player at another machine.
    void ShowFor(zel::TMatchOutcome outcome, std::optional<zel::TSide> computerSide = {});
    // The texts for an outcome, with the match's names: the opponent's win is the person's
    // loss, told as such; any other outcome reads as between two people.
    void ShowOutcome(zel::TMatchOutcome outcome, std::optional<zel::TSide> computerSide = {});

  signals:
    void Shown(); // after its texts are set
    void NewGameClicked();
    void ExitClicked();

  public:
    static inline const zel::view::TText TextWon = ZEL_TEXT("zel::win::TfmWinner", "ВЫ ПОБЕДИЛИ !");
    static inline const zel::view::TText TextDrawName =
        ZEL_TEXT("zel::win::TfmWinner", "ВЕЛИКОЛЕПНО !");
    static inline const zel::view::TText TextDraw =
        ZEL_TEXT("zel::win::TfmWinner", "ВЫ СЫГРАЛИ В НИЧЬЮ !");
    static inline const zel::view::TText Caption = ZEL_TEXT("zel::win::TfmWinner", "Победа !!!");
    // The lines under the winner's name, from pob down.
    static inline const std::array<zel::view::TText, 5> LinesWon{
        TextWon, ZEL_TEXT("zel::win::TfmWinner", "ПРИМИТЕ ПОЗДРАВЛЕНИЯ"),
        ZEL_TEXT("zel::win::TfmWinner", "ОТ АВТОРА ЭТОЙ ПРОГРАММЫ,"),
        ZEL_TEXT("zel::win::TfmWinner", "СВОИХ ВЫЖИВШИХ НАСЕКОМЫХ,"),
        ZEL_TEXT("zel::win::TfmWinner", "И НАСЕКОМОЯДНЫХ ПТИЦ !!!")};
    // The computer, or the player at another machine, has beaten the person here.
    static inline const zel::view::TText CaptionLost = ZEL_TEXT("zel::win::TfmWinner", "Поражение");
    static inline const std::array<zel::view::TText, 5> LinesComputerWon{
        ZEL_TEXT("zel::win::TfmWinner", "ПОБЕДИЛ !"),
        ZEL_TEXT("zel::win::TfmWinner", "А ВЫ ПРОИГРАЛИ."),
        ZEL_TEXT("zel::win::TfmWinner", "НЕ ОГОРЧАЙТЕСЬ: ВАШИ"),
        ZEL_TEXT("zel::win::TfmWinner", "ВЫЖИВШИЕ НАСЕКОМЫЕ"),
        ZEL_TEXT("zel::win::TfmWinner", "ЖДУТ РЕВАНША !!!")};

  protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<zel::snd::IAudioPlayer> Win;
    zel::TMatchOutcome Outcome = zel::moDraw;
    std::optional<zel::TSide> ComputerSide;
};

} // namespace zel::win
