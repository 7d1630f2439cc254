// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    static inline const QString TextWon = QStringLiteral("ВЫ ПОБЕДИЛИ !");
    static inline const QString TextDrawName = QStringLiteral("ВЕЛИКОЛЕПНО !");
    static inline const QString TextDraw = QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !");
    static inline const QString Caption = QStringLiteral("Победа !!!");
    // The lines under the winner's name, from pob down.
    static inline const std::array<QString, 5> LinesWon{
        TextWon, QStringLiteral("ПРИМИТЕ ПОЗДРАВЛЕНИЯ"),
        QStringLiteral("ОТ АВТОРА ЭТОЙ ПРОГРАММЫ,"), QStringLiteral("СВОИХ ВЫЖИВШИХ НАСЕКОМЫХ,"),
        QStringLiteral("И НАСЕКОМОЯДНЫХ ПТИЦ !!!")};
    // The computer, or the player at another machine, has beaten the person here.
    static inline const QString CaptionLost = QStringLiteral("Поражение");
    static inline const std::array<QString, 5> LinesComputerWon{
        QStringLiteral("ПОБЕДИЛ !"), QStringLiteral("А ВЫ ПРОИГРАЛИ."),
        QStringLiteral("НЕ ОГОРЧАЙТЕСЬ: ВАШИ"), QStringLiteral("ВЫЖИВШИЕ НАСЕКОМЫЕ"),
        QStringLiteral("ЖДУТ РЕВАНША !!!")};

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
