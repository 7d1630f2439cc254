// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <optional>

#include "core/Side.h"

#include "windows/widgets/DialogParts.h"

namespace zel::win {

// Keeps a player's name to at most MaxChars characters (a character outside the Basic
// Multilingual Plane counts as one and is never split), in capitals and without the characters
// DroppedFromNames. What does not fit is cut from the end of the text just typed or pasted, so
// a paste keeps its first characters.
class TNameValidator : public QValidator {
    Q_OBJECT
  public:
    static constexpr int MaxChars = 12;
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Characters (code points) in a text.
int CharCount(const QString& text);

// Characters a name never keeps, typed or pasted: controls (ESC, BEL, ...), which show as boxes,
// and the marks, embeddings, overrides and isolates that turn the text's direction round.
bool DroppedFromNames(QChar c);

// A name field: capitals as typed, at most 12 characters, the text not selected on entry.
class TNameEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TNameEdit(QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The names window: opens each match.
class TNamesForm : public TDialogForm {
    Q_OBJECT
  public:
    explicit TNamesForm(QWidget* parent = nullptr);
    ~TNamesForm() override;

    TBevel* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* PlayerOnesName = nullptr;
    QLabel* Label1 = nullptr;
    TNameEdit* Edit1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Label2 = nullptr;
    TNameEdit* Edit2 = nullptr;
    QPushButton* btPlay = nullptr;
    QPushButton* btExit = nullptr;
    QPushButton* Button1 = nullptr; // the default button, hidden behind Panel1
    QWidget* Panel1 = nullptr;

    void Button1Click();
    void btPlayClick();
    void btExitClick();

    // With the computer playing the flies the second name is its own and cannot be typed;
    // the name typed before comes back when the computer is switched off.
    void ShowComputerName(bool on);
    static inline const QString ComputerName = QStringLiteral("КОМПЬЮТЕР");
    // A network match: the name of that side comes from the other machine and cannot be typed
    // (empty until it is known); nullopt gives the field back with what was typed in it.
    void ShowRemoteName(std::optional<zel::TSide> side, const QString& name);
    // "Играть !" was pressed here and the other player is awaited.
    void ShowWaiting(bool waiting);

  signals:
    void PlayClicked(const QString& name1, const QString& name2);
    void ExitClicked();

  protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool ComputerShown = false;
    QString TypedName2;
    TNameEdit* RemoteEdit = nullptr;
    QString TypedRemoteName;
};

} // namespace zel::win
