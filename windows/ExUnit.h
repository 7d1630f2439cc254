// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPushButton>

#include "windows/widgets/DialogParts.h"

namespace zel::win {

// The exit confirmation: the one way out of the program.
class TfmExit : public TDialogForm {
    Q_OBJECT
  public:
    explicit TfmExit(QWidget* parent = nullptr);
    ~TfmExit() override;

    TBevel* Bevel1 = nullptr;
    QLabel* Dice6 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btNet = nullptr; // cancel button (Esc)
    QPushButton* yes = nullptr;   // default button (Enter)

    void yesClick();
    void btNetClick();

  signals:
    void Opening();   // before the windows behind it are disabled
    void Cancelled(); // "Нет", before it closes
    void Closing();   // before the windows behind it are enabled again

  protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zel::win
