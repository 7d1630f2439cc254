// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QLabel>
#include <QPushButton>

#include "windows/widgets/FormBase.h"

namespace zel::win {

// The About window, shown modally and always on top.
class TfmAbout : public TForm {
    Q_OBJECT
  public:
    // Creates every child below, so none of the pointers is null once it returns.
    explicit TfmAbout(QWidget* parent = nullptr);
    ~TfmAbout() override;

    TBevel* Bevel2 = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QPushButton* Button1 = nullptr;

    // Runs on Button1's clicked signal, whether the mouse or Enter raised it.
    void Button1Click();

    // Held as source and context because a QString made during static initialisation would be
    // fixed before a translation could be loaded.
    static inline const zel::view::TText CreditLine =
        ZEL_TEXT("zel::win::TfmAbout", "Автор: команда Зельвары Pro, 2026");
    static inline const zel::view::TText ContactLine =
        ZEL_TEXT("zel::win::TfmAbout", "Отзывы - в файле справки");

  protected:
    // Receives the keys that the focused child leaves unhandled; anything but Enter goes on to
    // TForm.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zel::win
