// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "core/Settle.h"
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

    // Shows the window for the outcome the match decided.
    void ShowFor(zel::TMatchOutcome outcome);
    // The texts for an outcome, with the match's names.
    void ShowOutcome(zel::TMatchOutcome outcome);

  signals:
    void Shown(); // after its texts are set
    void NewGameClicked();
    void ExitClicked();

  public:
    static inline const QString TextWon = QStringLiteral("ВЫ ПОБЕДИЛИ !");
    static inline const QString TextDrawName = QStringLiteral("ВЕЛИКОЛЕПНО !");
    static inline const QString TextDraw = QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !");

  protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<zel::snd::IAudioPlayer> Win;
    zel::TMatchOutcome Outcome = zel::moDraw;
};

} // namespace zel::win
