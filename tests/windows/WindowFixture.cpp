// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/WindowFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <type_traits>
#include <utility>

#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win::testing {

namespace {
// Sets up the windows under test, either through the start-up routine (TTestProgram) or by hand
// over a match (TMainAndSide), and gives tests ways to read and type into them. Both fixtures
// record their match room in CurrentRoom, which Flow() and Room() read, and clear it on
// destruction if it is still theirs. Parts() looks up the main window's parts by object name and
// keeps the result until another main window is asked for.
TMatchRoom* CurrentRoom = nullptr;
} // namespace

namespace {
// A widget with the right name but another type is passed over and the search goes on. If nothing
// fits, qFatal ends the whole test run, so callers never see null.
template <class T> T* Find(const TMainForm* main, const char* name) {
    const QString wanted = QString::fromLatin1(name);
    T* found = main->findChild<T*>(wanted);
    // The start button lives outside the window.
    if (!found)
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == wanted)
                if ((found = qobject_cast<T*>(widget))) break;
    if (!found) qFatal("the main window has no part named %s", name);
    return found;
}
} // namespace

const TMainParts& Parts(const TMainForm* main) {
    // Found once for each main window: its parts live as long as it does.
    static QPointer<const TMainForm> cachedFor;
    // One object serves every caller: asking for another main window rewrites what earlier
    // references show.
    static TMainParts parts;
    // Must come before the cache check: the QPointer turns null when its window is destroyed, so a
    // null main would match it and return dangling parts.
    if (!main) qFatal("no main window");
    if (cachedFor == main) return parts;
// The type comes from the field and the object name from its spelling: ZEL_PART(tmRes) finds the
// QTimer named "tmRes".
#define ZEL_PART(name) parts.name = Find<std::remove_pointer_t<decltype(parts.name)>>(main, #name)
#define ZEL_CONTROL(type, name) parts.name = Find<type>(main, #name);
    ZEL_MAIN_CONTROLS(ZEL_CONTROL)
#undef ZEL_CONTROL
    ZEL_PART(MainMenu1);
    ZEL_PART(btStartGame);
    ZEL_PART(mmGame);
    ZEL_PART(N3);
    ZEL_PART(btDemo);
    ZEL_PART(btNetwork);
    ZEL_PART(btHint);
    ZEL_PART(btUndo);
    ZEL_PART(mmExit);
    ZEL_PART(N2);
    ZEL_PART(btLowRes);
    ZEL_PART(btHiRes);
    ZEL_PART(N6);
    ZEL_PART(btSound);
    ZEL_PART(btMusic);
    ZEL_PART(btWholeField);
    ZEL_PART(btComputer);
    ZEL_PART(mmStrength);
    ZEL_PART(btNovice);
    ZEL_PART(btAmateur);
    ZEL_PART(btMaster);
    ZEL_PART(N7);
    ZEL_PART(btContent);
    ZEL_PART(btAbout);
    ZEL_PART(tmRip);
    ZEL_PART(tmRes);
#undef ZEL_PART
    cachedFor = main;
    return parts;
}

TMatchFlow* Flow() {
    return CurrentRoom ? &CurrentRoom->Flow : nullptr;
}

TMatchRoom* Room() {
    return CurrentRoom;
}

void QuietRaiseWarnings() {
    // The static initializer installs the handler once. A second installation would make previous
    // the handler itself, and passing a message on would never end.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("This plugin does not support"))) return;
            if (previous) previous(type, context, message);
        });
}

TTestProgram::TTestProgram(std::uint64_t seed, TNamesOpener opener)
    : Random(seed), Program(Random, Audio) {
    QuietRaiseWarnings();
    // Set before the windows are created, so a failed start shows up only in Created.
    Program.ShowError = [](const QString&) {};
    Created = Program.CreateWindows();
    // After a failed start CurrentRoom is left as it was, so tests check Created before using
    // Flow() or Parts().
    if (!Created) return;
    CurrentRoom = Program.Room();
    // Whatever a test clicks or types, network play stays on this machine: hosting listens on
    // loopback only, a join goes to a loopback address only (no name is looked up), and nothing
    // is published or browsed on the system's Avahi. The network part is so from the moment
    // its module is loaded.
    Room()->Network.PlayLoaded = [](INetPlay& net) { net.KeepToLoopback(); };
    if (opener == noStopped) Flow()->namestimer->stop();
    MainForm->show();
}

TTestProgram::~TTestProgram() {
    // A fixture made later may have put its own room here, and that one must stay.
    if (CurrentRoom == Program.Room()) CurrentRoom = nullptr;
}

TMainAndSide::TMainAndSide(std::uint64_t seed) : random(seed) {
    SetGame(&match);
    SetAudio(&audio);
    room = std::make_unique<TMatchRoom>(match);
    flow = &room->Flow;
    CurrentRoom = room.get();
    main = std::make_unique<TMainForm>();
    AttachWindow(*room, *main, wkWindow);
    gfx = std::make_unique<TfmGfx>();
    AttachWindow(*room, *gfx, wkWindow);
    side = std::make_unique<TXForm>();
    AttachWindow(*room, *side, wkWindow);
    flow->namestimer->stop(); // no names window here
    Parts(*main).tmRes->stop();
}

// The windows go before the room they are attached to, and the game and audio are unset only after
// that, while the match and audio members still exist.
TMainAndSide::~TMainAndSide() {
    side.reset();
    gfx.reset();
    main.reset();
    if (CurrentRoom == room.get()) CurrentRoom = nullptr;
    flow = nullptr;
    room.reset();
    SetAudio(nullptr);
    SetGame(nullptr);
}

bool OwnEnabled(const QWidget* w) {
    // Qt sets this attribute on an explicit disable only, whereas isEnabled() is also false under
    // a disabled parent.
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// Each window is dereferenced unchecked, so all of them must exist, as they do after a successful
// TTestProgram start.
QString Snapshot() {
    QStringList parts;
    const auto flag = [&](const char* name, const QWidget* w) {
        parts << QString::fromLatin1(name) + (OwnEnabled(w) ? QLatin1Char('+') : QLatin1Char('-'));
    };
    flag("main", MainForm);
    flag("side", XForm);
    flag("names", NamesForm);
    flag("anno", fmAnno);
    flag("restart", fmRestart);
    flag("winner", fmWinner);
    flag("scroll", Parts().ScrollBox);
    QStringList shown;
    const std::pair<const char*, const QWidget*> dialogs[] = {
        {"names", NamesForm}, {"anno", fmAnno},     {"restart", fmRestart},
        {"exit", fmExit},     {"winner", fmWinner}, {"about", fmAbout}};
    for (const auto& [name, w] : dialogs)
        if (w->isVisible()) shown << QString::fromLatin1(name);
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") + shown.join(QLatin1Char(','));
}

void TypeText(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one key: for "a" plus an emoji (size 3), i = 0 sends one
        // unit, i = 1 sends two and the loop ends. A high surrogate at the very end is sent alone.
        const int len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len - 1;
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

} // namespace zel::win::testing
