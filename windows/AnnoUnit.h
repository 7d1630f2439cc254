// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QLabel>
#include <QPushButton>

#include "core/Side.h"
#include "windows/widgets/DialogParts.h"

namespace zel::win {

// The handover window: names the player to move at the start of every turn.
class TfmAnno : public TDialogForm {
    Q_OBJECT
  public:
    explicit TfmAnno(QWidget* parent = nullptr);
    ~TfmAnno() override;

    TBevel* Bevel1 = nullptr;
    QLabel* PlName = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;

    // The name line before a showing: the name in the side's colour, centred in the window's
    // outer width. Under it "ВАШ ХОД", or, when the player to move sits at another machine,
    // whose turn it is as this machine's player sees it.
    void PreparePlName(const QString& name, zel::TSide side, bool remote = false);
    static inline const zel::view::TText TextYourTurn = ZEL_TEXT("zel::win::TfmAnno", "ВАШ ХОД");
    // The name the window shows.
    QString ShownName() const { return PlName->text(); }

    void Button1Click();

  signals:
    void Shown();
    void Closed();

  protected:
    void FormShow() override;
    void CentreLabel1();
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zel::win
