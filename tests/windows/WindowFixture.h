// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows under test: the whole program over a fake audio system and a fixed random source,
// or the main window and side panel alone over a match; and what the tests read back from them.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTest>

#include <cstdint>
#include <memory>

#include "core/Match.h"
#include "core/Random.h"
#include "tests/sound/FakeAudio.h"
#include "view/FieldImage.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"
#include "windows/NamesUnit.h"
#include "windows/NetUnit.h"
#include "windows/RestartUnit.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/Wiring.h"
#include "windows/XUnit.h"

namespace zel::win::testing {

// The program's windows by their design names, found among the application's top-level
// windows: the window of that class now, or null. Tests reach into them; the windows themselves
// know only their match flow.
template <class TWindow> class TWindowFinder {
  public:
    TWindow* get() const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TWindow*>(widget)) return window;
        return nullptr;
    }
    TWindow* operator->() const { return get(); }
    operator TWindow*() const { return get(); }
};
inline const TWindowFinder<TMainForm> MainForm;
inline const TWindowFinder<TfmGfx> fmGfx;
inline const TWindowFinder<TNamesForm> NamesForm;
inline const TWindowFinder<TXForm> XForm;
inline const TWindowFinder<TfmAnno> fmAnno;
inline const TWindowFinder<TfmRestart> fmRestart;
inline const TWindowFinder<TfmExit> fmExit;
inline const TWindowFinder<TfmWinner> fmWinner;
inline const TWindowFinder<TfmAbout> fmAbout;
inline const TWindowFinder<TfmNet> fmNet;

// The main window's parts by their design names, found by their object names: its controls (the
// main window's own list, TMainControls), the start button, its menu's items and its timers.
struct TMainParts : TMainControls {
    QMenuBar* MainMenu1 = nullptr;
    QPushButton* btStartGame = nullptr;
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
    QAction* btNovice = nullptr;
    QAction* btAmateur = nullptr;
    QAction* btMaster = nullptr;
    QMenu* N7 = nullptr;
    QAction* btContent = nullptr;
    QAction* btAbout = nullptr;
    QTimer* tmRip = nullptr;
    QTimer* tmRes = nullptr;
};
// Every part must be there: a missing one fails the test at once.
const TMainParts& Parts(const TMainForm* main = MainForm);
inline const TMainParts& Parts(const TMainForm& main) {
    return Parts(&main);
}

// The match flow of the program or the windows under test now, and its assistants.
TMatchFlow* Flow();
TMatchRoom* Room();

// The offscreen platform cannot raise windows and says so each time; nothing else is hidden.
void QuietRaiseWarnings();

// Whether the names-window opener runs once the windows are up, as after the real start-up, or
// is stopped so that each test fires it when it wants.
enum TNamesOpener { noStopped, noRunning };

// The program's windows created by the start-up routine and the main window shown. Created says
// whether the start-up routine succeeded.
class TTestProgram {
  public:
    explicit TTestProgram(std::uint64_t seed = 7, TNamesOpener opener = noStopped);
    TTestProgram(const TTestProgram&) = delete;
    TTestProgram& operator=(const TTestProgram&) = delete;

    ~TTestProgram();

    bool Created = false;
    zel::TScriptedRandom Random;
    zel::snd::TFakeAudioSystem Audio;
    TProgram Program;
};

// The main window, the pictures window and the side panel over a match of their own, without the
// start-up routine; the names opener and the resolution check stopped.
struct TMainAndSide {
    explicit TMainAndSide(std::uint64_t seed);
    ~TMainAndSide();
    TMainAndSide(const TMainAndSide&) = delete;
    TMainAndSide& operator=(const TMainAndSide&) = delete;

    zel::TScriptedRandom random;
    zel::snd::TFakeAudioSystem audio;
    zel::TMatch match{random};
    std::unique_ptr<TMatchRoom> room;
    TMatchFlow* flow = nullptr;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TfmGfx> gfx;
    std::unique_ptr<TXForm> side;
};

// The window's own enabled flag (a child of a disabled window keeps its own).
bool OwnEnabled(const QWidget* w);

// "main+ side- names- winner+ scroll- | anno,winner": which windows take input, and which of
// the dialogs are visible.
QString Snapshot();

// Types any text, one character (code point) per key, as a keyboard with that layout would.
// QTest::keyClicks takes Latin-1 only.
void TypeText(QWidget* widget, const QString& text);

inline QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace zel::win::testing
