// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <optional>

#include "core/Computer.h"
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

// Who plays against whom, as the names window's row chooses it: a person, or the computer at a
// strength (1.., as the menu counts them) with the person at PersonSide.
struct TOpponentChoice {
    bool Computer = false;
    int Strength = zel::DefaultStrength;
    zel::TSide PersonSide = zel::sdRoaches;
    bool operator==(const TOpponentChoice&) const = default;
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
    // The opponent's row: a person or the computer at a strength, and the person's side.
    QLabel* Label3 = nullptr;
    QComboBox* cbOpponent = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cbSide = nullptr;
    QPushButton* btPlay = nullptr;
    QPushButton* btExit = nullptr;
    QPushButton* btNetwork = nullptr; // "Сетевая игра…": the menu is out of reach meanwhile
    QPushButton* Button1 = nullptr; // the default button, hidden behind Panel1
    QWidget* Panel1 = nullptr;

    void Button1Click();
    void btPlayClick();
    void btExitClick();

    // Sets the row. The computer's side shows its name, which cannot be typed, and its
    // strength; the name typed there before comes back when a person takes the side again.
    void ShowOpponent(const TOpponentChoice& choice);
    TOpponentChoice Opponent() const;
    static inline const zel::view::TText ComputerName =
        ZEL_TEXT("zel::win::TNamesForm", "КОМПЬЮТЕР");
    // A network match: the name of that side comes from the other machine and cannot be typed
    // (empty until it is known), and the opponent's row shows the player there and cannot be
    // changed; nullopt gives the field back with what was typed in it, and the row as it was.
    void ShowRemoteName(std::optional<zel::TSide> side, const QString& name);
    static inline const zel::view::TText RemotePlayer =
        ZEL_TEXT("zel::win::TNamesForm", "игрок по сети");
    // The network match's own player: his field takes the name he typed for it.
    void ShowOwnName(zel::TSide side, const QString& name);
    // "Играть !" was pressed here and the other player is awaited.
    void ShowWaiting(bool waiting);
    // Beside the computer's name: "За мух играет компьютер, сила «Мастер»."
    static QString ComputerLabel(zel::TSide side, int strength);
    // Beside the other machine's name: "За мух играет игрок по сети."
    static QString RemoteLabel(zel::TSide side);

  signals:
    void PlayClicked(const QString& name1, const QString& name2);
    void ExitClicked();
    void NetworkClicked();
    // The person changed the row.
    void OpponentChanged(const zel::win::TOpponentChoice& choice);

  protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ApplyOpponent();

    // Who holds each name field: the person typing it, the computer, the other machine.
    enum TNameHolder { nhPerson, nhComputer, nhRemote };
    std::array<TNameHolder, zel::SideCount> Holder{nhPerson, nhPerson};
    std::array<QString, zel::SideCount> TypedName;
    std::optional<zel::TSide> RemoteSide;
    QString RemoteName;
    TOpponentChoice RowBeforeRemote; // the row as the person left it
    bool Waiting = false;
};

} // namespace zel::win
