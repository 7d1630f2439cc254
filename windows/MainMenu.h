// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>

#include "core/Computer.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zel::win {

// The main window's menu: its items, their check marks, and what choosing one asks for. The
// check marks are the choices (sound, music, layout, opponent); the main window, its layout and
// the match flow read them. The items keep their design names as object names.
class TMainMenu : public QObject {
    Q_OBJECT
  public:
    // Builds the menu bar on the window.
    explicit TMainMenu(QWidget* window);

    QMenuBar* Bar() const { return MainMenu1; }

    // The switches.
    bool SoundOn() const;
    bool MusicOn() const;
    bool SmallLayoutOn() const;
    bool WholeFieldOn() const;
    bool ComputerWanted() const;
    // The choice counts from the next "Играть !": a match under way goes on as it began.
    int ComputerStrength() const;

    // Without a sound device the game plays on silently, its switches off and greyed.
    void SilenceSwitches();
    // The marks of "640x480" and "Больше": one of them is on.
    void MarkSmallLayout(bool small);
    void SetWholeField(bool on);
    void EnableWholeField(bool enabled);
    void EnableHint(bool enabled);
    void EnableUndo(bool enabled);
    // The opponent chosen elsewhere (the names window): the marks follow.
    void ShowComputerChoice(bool on, int strength);
    // As if the person had chosen the item.
    void ChooseSmallLayout();
    void ChooseLargeLayout();
    void ChooseExit();
    void ChooseHint();

    // Handlers.
    void mmGameClick();
    void N3Click();
    void btDemoClick();
    void btHintClick();
    void mmExitClick();
    void btContentClick();
    void btAboutClick();
    void btSoundClick();
    void btMusicClick();
    void btComputerClick();

  signals:
    void GameMenuOpened();
    void NewGameAsked();
    void DemoAsked();
    void NetworkAsked(); // "Сетевая игра…"
    void HintAsked();
    void UndoAsked();
    void ExitAsked();
    void RulesAsked();
    void AboutAsked();
    void MusicSwitched();
    // The layout items, their marks not yet changed.
    void SmallLayoutChosen();
    void LargeLayoutChosen();
    // "Всё поле", its mark changed.
    void WholeFieldChosen();
    // "Опции" opens: whether "Всё поле" is possible may have changed with the screen.
    void OptionsOpening();

  private:
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mmGame = nullptr;
    QAction* N3 = nullptr;
    QAction* btDemo = nullptr;
    QAction* btNetwork = nullptr;
    QAction* btHint = nullptr;
    QAction* btUndo = nullptr;
    QAction* mmExit = nullptr;
    QMenu* N2 = nullptr;
    QAction* btLowRes = nullptr;
    QAction* btHiRes = nullptr;
    QMenu* N6 = nullptr;
    QAction* btSound = nullptr;
    QAction* btMusic = nullptr;
    QAction* btWholeField = nullptr;
    QAction* btComputer = nullptr;
    QMenu* mmStrength = nullptr;
    // The strengths' items, weakest first, named by their rows.
    std::array<QAction*, zel::MaxStrength> StrengthItems{};
    QMenu* N7 = nullptr;
    QAction* btContent = nullptr;
    QAction* btAbout = nullptr;
};

} // namespace zel::win
