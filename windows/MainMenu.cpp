// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "windows/Constants.h"

namespace zel::win {

namespace {
// Builds the main menu bar and keeps the state of its switches: the check marks themselves are the
// settings, and SoundOn, SmallLayoutOn and the other queries read them back. A click passes from
// its action, through a handler or directly, to a signal, and whoever is connected does the work.
// Setters such as MarkSmallLayout change marks silently, because setChecked does not emit
// triggered, while the Choose methods trigger the action and so take the same path as a click.
template <class T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QAction* Switch(QMenu* menu, const QString& text, bool on, const char* name) {
    QAction* item = Named(menu->addAction(text), name);
    item->setCheckable(true);
    item->setChecked(on);
    return item;
}
} // namespace

TMainMenu::TMainMenu(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("MainMenu"));
    MainMenu1 = Named(new QMenuBar(window), "MainMenu1");
    // The bar stays a widget inside the window even where the platform has a global menu bar: the
    // layout measures its height and places the client area under it.
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setAccessibleName(tr("Главное меню"));

    mmGame = Named(MainMenu1->addMenu(tr("&Игра")), "mmGame");
    N3 = Named(mmGame->addAction(tr("Новая")), "N3");
    N3->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)});
    N3->setShortcutContext(Qt::ApplicationShortcut);
    btDemo = Named(mmGame->addAction(tr("Демонстрация")), "btDemo");
    btNetwork = Named(mmGame->addAction(TextNetworkGame), "btNetwork");
    btHint = Named(mmGame->addAction(tr("Подсказка")), "btHint");
    // The main window's own: typed into the names window, H is a letter of a name.
    btHint->setShortcut(QKeySequence(Qt::Key_H));
    btHint->setShortcutContext(Qt::WindowShortcut);
    // Off until EnableHint allows it; the shortcut is dead for as long as the action is disabled.
    btHint->setEnabled(false);
    // Against the computer: the person's last turn and the computer's reply taken back.
    btUndo = Named(mmGame->addAction(tr("Отменить ход")), "btUndo");
    btUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    btUndo->setShortcutContext(Qt::WindowShortcut);
    btUndo->setEnabled(false);
    connect(btUndo, &QAction::triggered, this, &TMainMenu::UndoAsked);
    mmGame->addSeparator();
    mmExit = Named(mmGame->addAction(tr("Выход")), "mmExit");
    mmExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mmExit->setShortcutContext(Qt::ApplicationShortcut);

    N2 = Named(MainMenu1->addMenu(tr("Разрешение")), "N2");
    btLowRes = Switch(N2, QStringLiteral("640x480"), false, "btLowRes");
    btHiRes = Switch(N2, tr("Больше"), true, "btHiRes");
    // Only the menu's title is hidden. Its two actions still hold the layout's state, and
    // ChooseSmallLayout and ChooseLargeLayout trigger them from code.
    N2->menuAction()->setVisible(false);

    N6 = Named(MainMenu1->addMenu(tr("&Опции")), "N6");
    btSound = Switch(N6, tr("Звук"), true, "btSound");
    btMusic = Switch(N6, tr("Музыка"), true, "btMusic");
    btWholeField = Switch(N6, tr("Всё поле"), false, "btWholeField");
    N6->addSeparator();
    btComputer = Switch(N6, tr("Против компьютера"), false, "btComputer");
    mmStrength = Named(N6->addMenu(tr("Сила компьютера")), "mmStrength");
    // An action group is exclusive by default: checking one strength unchecks the one before, so
    // no code here has to clear the old mark.
    auto* strengths = new QActionGroup(this);
    for (int i = 0; i < zel::MaxStrength; ++i) {
        const zel::TStrength& row = zel::Strengths[i];
        // Strengths count from 1 and the items from 0, hence i + 1. The temporary name string
        // lives until Switch returns, by which time it has been copied into a QString.
        StrengthItems[i] = Switch(mmStrength, StrengthName(i + 1), i + 1 == zel::DefaultStrength,
                                  std::string(row.MenuItem).c_str());
        strengths->addAction(StrengthItems[i]);
    }

    N7 = Named(MainMenu1->addMenu(tr("&Справка")), "N7");
    btContent = Named(N7->addAction(tr("Содержание")), "btContent");
    btContent->setShortcut(Qt::Key_F1);
    btContent->setShortcutContext(Qt::ApplicationShortcut);
    N7->addSeparator();
    btAbout = Named(N7->addAction(tr("О программе")), "btAbout");

    connect(mmGame, &QMenu::aboutToShow, this, &TMainMenu::mmGameClick);
    connect(N3, &QAction::triggered, this, &TMainMenu::N3Click);
    connect(btDemo, &QAction::triggered, this, &TMainMenu::btDemoClick);
    connect(btNetwork, &QAction::triggered, this, &TMainMenu::NetworkAsked);
    connect(btHint, &QAction::triggered, this, &TMainMenu::btHintClick);
    connect(mmExit, &QAction::triggered, this, &TMainMenu::mmExitClick);
    // The layout switches set both check marks themselves: the mark the action flipped on its
    // own is put back first.
    connect(btLowRes, &QAction::triggered, this, [this] {
        // From the large layout, the click sets this mark and this line clears it; the layout then
        // reads SmallLayoutOn as false, inverts it and applies the small layout. With the flipped
        // mark left in place it would read true and go the other way.
        btLowRes->setChecked(!btLowRes->isChecked());
        emit SmallLayoutChosen();
    });
    connect(btHiRes, &QAction::triggered, this, [this] {
        // The layout decides by btLowRes, which this click has not touched; restoring this mark
        // keeps the two opposite until MarkSmallLayout sets both.
        btHiRes->setChecked(!btHiRes->isChecked());
        emit LargeLayoutChosen();
    });
    connect(btSound, &QAction::triggered, this, &TMainMenu::btSoundClick);
    connect(btMusic, &QAction::triggered, this, &TMainMenu::btMusicClick);
    connect(btComputer, &QAction::triggered, this, &TMainMenu::btComputerClick);
    for (QAction* item : StrengthItems)
        connect(item, &QAction::triggered, this, &TMainMenu::btComputerClick);
    // Here the flipped mark stays: the layout reads WholeFieldOn as the new wish, and takes it
    // back through SetWholeField when the screen is too small.
    connect(btWholeField, &QAction::triggered, this, &TMainMenu::WholeFieldChosen);
    // Sent before the menu appears, so the whole field item can be enabled or disabled in time.
    connect(N6, &QMenu::aboutToShow, this, &TMainMenu::OptionsOpening);
    connect(btContent, &QAction::triggered, this, &TMainMenu::btContentClick);
    connect(btAbout, &QAction::triggered, this, &TMainMenu::btAboutClick);
}

bool TMainMenu::SoundOn() const {
    return btSound->isChecked();
}
bool TMainMenu::MusicOn() const {
    return btMusic->isChecked();
}
bool TMainMenu::SmallLayoutOn() const {
    return btLowRes->isChecked();
}
bool TMainMenu::WholeFieldOn() const {
    return btWholeField->isChecked();
}
bool TMainMenu::ComputerWanted() const {
    return btComputer->isChecked();
}
// Turns the checked item's index back into a strength: index 0 gives 1. With no item checked the
// default is returned.
int TMainMenu::ComputerStrength() const {
    for (int i = 0; i < zel::MaxStrength; ++i)
        if (StrengthItems[i]->isChecked()) return i + 1;
    return zel::DefaultStrength;
}

// Disabling keeps the person from switching them on again. MusicSwitched is not emitted, so the
// caller must act on the music itself.
void TMainMenu::SilenceSwitches() {
    for (QAction* item : {btSound, btMusic}) {
        item->setChecked(false);
        item->setEnabled(false);
    }
}

// Sets both marks together, since these two actions are in no group that would keep them opposite.
void TMainMenu::MarkSmallLayout(bool small) {
    btLowRes->setChecked(small);
    btHiRes->setChecked(!small);
}

void TMainMenu::SetWholeField(bool on) {
    btWholeField->setChecked(on);
}

void TMainMenu::EnableWholeField(bool enabled) {
    btWholeField->setEnabled(enabled);
}

void TMainMenu::EnableHint(bool enabled) {
    btHint->setEnabled(enabled);
}

void TMainMenu::EnableUndo(bool enabled) {
    btUndo->setEnabled(enabled);
}

// With the computer off, the strength is ignored and the earlier choice stays marked. Otherwise it
// is clamped first, since it becomes an index after subtracting 1.
void TMainMenu::ShowComputerChoice(bool on, int strength) {
    btComputer->setChecked(on);
    if (on) StrengthItems[zel::ClampedStrength(strength) - 1]->setChecked(true);
}

// The check mark alone would not apply the layout: triggering emits SmallLayoutChosen, whose
// receiver marks and applies it.
void TMainMenu::ChooseSmallLayout() {
    btLowRes->trigger();
}
void TMainMenu::ChooseLargeLayout() {
    btHiRes->trigger();
}
void TMainMenu::ChooseExit() {
    mmExit->trigger();
}
// Does nothing while the hint is disabled, so a caller need not test for that first.
void TMainMenu::ChooseHint() {
    if (btHint->isEnabled()) btHint->trigger();
}

// Handlers

void TMainMenu::mmGameClick() {
    emit GameMenuOpened();
}
void TMainMenu::N3Click() {
    emit NewGameAsked();
}
void TMainMenu::btDemoClick() {
    emit DemoAsked();
}
void TMainMenu::btHintClick() {
    emit HintAsked();
}
void TMainMenu::mmExitClick() {
    emit ExitAsked();
}
void TMainMenu::btContentClick() {
    emit RulesAsked();
}
void TMainMenu::btAboutClick() {
    emit AboutAsked();
}

void TMainMenu::btSoundClick() {
    // The check mark is the switch; the menu item has inverted it already.
}

// The mark has already changed when this goes out, so a receiver reading MusicOn gets the new
// state.
void TMainMenu::btMusicClick() {
    emit MusicSwitched();
}

// The check marks are the choice; the flow reads them when a match starts.
void TMainMenu::btComputerClick() {}

} // namespace zel::win
