// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPushButton>

#include "windows/widgets/DialogParts.h"

namespace zel::win {

// The new-game confirmation ("Новая", F2).
class TfmRestart : public TDialogForm {
    Q_OBJECT
  public:
    explicit TfmRestart(QWidget* parent = nullptr);
    ~TfmRestart() override;

    TBevel* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btDa = nullptr;
    QPushButton* btNet = nullptr;

    void btDaClick();
    void btNetClick();

  signals:
    // "Да": the names window is to open.
    void Confirmed();

  protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace zel::win
