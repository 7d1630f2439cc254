// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/monkey/Monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <tuple>

#include "core/Match.h"
#include "tests/monkey/MonkeyChecks.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldImage.h"
#include "windows//ExUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/XUnit.h"

namespace zel::monkey {

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Drives a running Qt program with random input, one event per call of Step, and records in words
// what was sent. Step draws a roll, hands it to one action, then lets Settle run the posted
// events; actions that find no suitable target fall back to another action, in the end to Advance,
// which lets timers run. Window choices start from the sorted list built here. A 1 ms timer calls
// Pilot, which acts during a step when an event has opened a modal loop or popup, because Step
// cannot return until that loop ends. The actions and Pilot share one random generator, so an
// added or removed draw shifts the choices that follow it. An application-wide event filter keeps
// the exit window from being confirmed.
QList<QWidget*> VisibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowHandle()) out << w;
    // Sorted by what does not depend on addresses, so a seed gives the same events.
    const auto key = [](QWidget* w) {
        return std::make_tuple(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->windowTitle(), w->width(), w->height());
    };
    // Windows with equal keys keep the order in which Qt listed them.
    std::stable_sort(out.begin(), out.end(),
                     [&](QWidget* a, QWidget* b) { return key(a) < key(b); });
    return out;
}

QString Name(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// True when a modal window is up and the given widget lies outside it. Actions that use sendEvent
// need this check, since such events skip the window system path where Qt filters by modality.
bool BlockedByModal(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window->window();
}

// Letters of both alphabets in both cases, digits, blanks, signs and characters beyond the
// Basic Multilingual Plane (emoji, mathematical letters) and a combining mark.
const QString Alphabet = QStringLiteral(
    "abcxyzABCXYZабвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЁЖЯЩЪ0123456789     .,-_!?\"'#&<>ßﬁ\u0301"
    "\U0001F600\U0001F41E\U0001D538\U00010400");

// The window system's input path without QTest's own event processing, so that timers run
// only when the monkey lets time pass.
int Timestamp = 1000;

// Sends press and release, two pairs for a double click. The guarded pointer is tested before each
// event because a handler may destroy the window, for example when a press closes it. The state
// argument holds the buttons down after the event, so it is empty on release.
void SendMouse(QWindow* window, QPoint at, Qt::MouseButton button, bool twice) {
    QPointer<QWindow> w(window);
    const QPointF global = window->mapToGlobal(QPointF(at));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons state) {
        if (w)
            qt_handleMouseEvent(w, QPointF(at), global, state, button, type, Qt::NoModifier,
                                ++Timestamp);
    };
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // The events of one call are 1 ms apart by this clock, close enough for Qt to pair two presses
    // into a double click; the jump of a second separates calls.
    Timestamp += 1000; // the next click is not part of a double click
}

// The press may destroy the window, in which case the release is dropped.
void SendKey(QWindow* window, Qt::Key code, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QPointer<QWindow> w(window);
    if (w) qt_handleKeyEvent(w, QEvent::KeyPress, code, mods, text);
    if (w) qt_handleKeyEvent(w, QEvent::KeyRelease, code, mods, text);
}

// Text that a keyboard would deliver along with the key. Ctrl and Alt combinations carry none,
// while the keypad modifier is not masked, so keypad Enter still gives a carriage return. Arrows
// and function keys end in the default and give an empty string.
QString KeyText(Qt::Key code, Qt::KeyboardModifiers mods) {
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return {};
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        return {};
    }
}

} // namespace

// The application, the main window's parts and XForm must exist before this runs, since their
// timers are connected here. The two counters let Advance wait for a number of ticks instead of a
// length of time.
TMonkey::TMonkey(std::uint64_t seed) : Rng(seed) {
    qApp->installEventFilter(this);
    PilotTimer = new QTimer(this);
    // A nested event loop runs this timer too, which is how Pilot gets control while Step is still
    // waiting inside an event.
    PilotTimer->setInterval(1);
    connect(PilotTimer, &QTimer::timeout, this, &TMonkey::Pilot);
    PilotTimer->start();
    connect(Parts().tmRip, &QTimer::timeout, this, [this] { ++RipTicks; });
    connect(XForm->RandTimer, &QTimer::timeout, this, [this] { ++DrawTicks; });
}

TMonkey::~TMonkey() {
    qApp->removeEventFilter(this);
}

QString TMonkey::Step() {
    // Pilot returns at once unless this flag is set.
    InStep = true;
    TypedRipFrom = -1;
    QString what;
    // The bands are cumulative, so the width of each is its share in percent: a roll of 80 passes
    // "< 79" and lands in "< 81", giving CommitText 2 percent. Advance takes the remaining 14.
    // With no usable window the roll is ignored and a minimised window is restored, if there is
    // one.
    const int roll = Below(100);
    if (VisibleWindows().isEmpty())
        what = MinimiseOrRestore();
    else if (roll < 20)
        what = ClickButton();
    else if (roll < 34)
        what = ClickField();
    else if (roll < 48)
        what = ClickAnywhere();
    else if (roll < 54)
        what = Wheel();
    else if (roll < 69)
        what = Key();
    else if (roll < 76)
        what = TypeText();
    else if (roll < 79)
        what = Paste();
    else if (roll < 81)
        what = CommitText();
    else if (roll < 83)
        what = MinimiseOrRestore();
    else if (roll < 84)
        what = CloseRequest(false);
    else if (roll < 86)
        what = ChooseMenuItem();
    else
        what = Advance();
    InStep = false;
    Settle();
    // The first word of the description is the key, so "wait rip ticks" counts as "wait". An
    // action that fell back to another is counted under what was really done.
    ++Counts[what.section(QLatin1Char(' '), 0, 0)];
    return what;
}

// Posted events (deferred deletes, updates, queued calls) run; timers wait for Advance, so
// the timer ticks between two events depend on the seed, not on the machine's speed.
void TMonkey::Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

// The window must already have a native handle, as those from VisibleWindows do. The position is
// in window coordinates.
QString TMonkey::Click(QWidget* window, QPoint at, Qt::MouseButton button, bool twice) {
    QWindow* handle = window->windowHandle();
    // Activation is skipped for a blocked window or while a popup is open, but the click itself is
    // still sent, so that Qt's own modal filtering is exercised.
    if (!BlockedByModal(window) && !QApplication::activePopupWidget()) window->activateWindow();
    SendMouse(handle, at, button, twice);
    const char* names[] = {"left", "right", "middle"};
    const int b = button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : 2;
    return QStringLiteral("%1 %2 at %3,%4 on %5")
        .arg(twice ? QStringLiteral("dblclick") : QStringLiteral("click"))
        .arg(QLatin1String(names[b]))
        .arg(at.x())
        .arg(at.y())
        .arg(Name(window));
}

// A button of any visible window, or half the time one of the window that has the focus.
QString TMonkey::ClickButton() {
    QList<QWidget*> windows = VisibleWindows();
    QWidget* active = QApplication::activeWindow();
    if (active && windows.contains(active) && Chance(50)) windows = {active};
    QList<QAbstractButton*> buttons;
    for (QWidget* w : windows)
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled()) buttons << b;
    if (buttons.isEmpty()) return ClickAnywhere();
    QAbstractButton* b = buttons[Below(buttons.size())];
    // The click goes to a point of the window, not to the button object, so a button that is
    // covered or scrolled away leaves it to whatever is at that point.
    const QPoint at = b->mapTo(b->window(), b->rect().center());
    return Click(b->window(), at, Qt::LeftButton, Chance(8)) + QStringLiteral(" (") + Name(b) +
           QLatin1Char(')');
}

QString TMonkey::ClickField() {
    if (!MainForm->isVisible() || MainForm->isMinimized()) return ClickAnywhere();
    QWidget* image = Parts().imField;
    QPoint cell;
    // Six in ten clicks aim at a tile, two at a separator and two at a corner or the pixel next to
    // one.
    const int kind = Below(10);
    if (kind < 6) {
        // A tile: a plain one when there is one, so that rips happen.
        const TTileGrid& grid = Game().State().Grid;
        std::vector<int> plain;
        for (int i = 0; i < FieldCells; ++i)
            if (IsPlain(grid[i])) plain.push_back(i);
        // With no plain tile left, any cell will do.
        const int i = plain.empty() ? Below(FieldCells) : plain[Below(int(plain.size()))];
        // Cells are numbered down the columns at a pitch of 56 pixels. With ten rows, index 37 is
        // column 3, row 7, so x falls in 168 to 222 and y in 392 to 446; Below(55) stops at 54 and
        // leaves out the separator pixel at offset 55.
        cell = QPoint(56 * (i / FieldRows) + Below(55), 56 * (i % FieldRows) + Below(55));
    } else if (kind < 8) {
        // A separator: the last pixel column or row of a cell.
        cell = Chance(50) ? QPoint(56 * Below(20) + 55, Below(560))
                          : QPoint(Below(1120), 56 * Below(10) + 55);
    } else {
        const QPoint corners[] = {{0, 0}, {1119, 559}, {1119, 0}, {0, 559}, {1118, 558}};
        cell = corners[Below(5)];
    }
    // Scrolling must come before mapTo below, because it moves the image within the window and
    // would make an earlier mapping stale.
    Parts().ScrollBox->ensureVisible(cell.x(), cell.y(), 0, 0);
    // Repeated entries are weights: left has four chances in six, right and middle one each.
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton,  Qt::LeftButton,
                                       Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const QPoint at = image->mapTo(MainForm, cell);
    return Click(MainForm, at, buttons[Below(6)], Chance(12)) +
           QStringLiteral(" (field %1,%2)").arg(cell.x()).arg(cell.y());
}

QString TMonkey::ClickAnywhere() {
    const QList<QWidget*> windows = VisibleWindows();
    if (windows.isEmpty()) return Advance();
    QWidget* w = windows[Below(windows.size())];
    QPoint at(Below(w->width()), Below(w->height()));
    // The bottom right pixel is rarely hit by chance, so it gets extra weight. In a window of 300
    // by 200 it is 299,199.
    if (Chance(15)) at = QPoint(w->width() - 1, w->height() - 1);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    return Click(w, at, buttons[Below(4)], Chance(10));
}

// A command of the main menu chosen with the mouse: the title, then an item of its popup.
QString TMonkey::ChooseMenuItem() {
    auto* bar = MainForm->findChild<QMenuBar*>();
    if (!bar || !bar->isVisible() || MainForm->isMinimized()) return ClickAnywhere();
    const QList<QAction*> titles = bar->actions();
    if (titles.isEmpty()) return ClickAnywhere();
    QAction* title = titles[Below(titles.size())];
    const QPoint at = bar->mapTo(MainForm, bar->actionGeometry(title).center());
    QString what = Click(MainForm, at, Qt::LeftButton, false) + QStringLiteral(" (menu ") +
                   title->text() + QLatin1Char(')');
    // Lets the events posted by the title click run, so that the popup is up and can be asked for
    // its items.
    Settle();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // No popup appears if, for instance, a modal window blocked the click; then the title click is
    // all there is to report.
    if (!popup) return what;
    const QList<QAction*> items = popup->actions();
    if (items.isEmpty()) return what;
    QAction* item = items[Below(items.size())];
    const QRect r = popup->actionGeometry(item);
    // An item without an area on screen cannot be clicked. The popup stays open and receives input
    // from later steps.
    if (r.isEmpty()) return what;
    return what + QStringLiteral(", ") + Click(popup, r.center(), Qt::LeftButton, false) +
           QStringLiteral(" (") + item->text() + QLatin1Char(')');
}

QString TMonkey::Wheel() {
    const QList<QWidget*> windows = VisibleWindows();
    if (windows.isEmpty()) return Advance();
    QWidget* w = windows[Below(windows.size())];
    const QPoint at(Below(w->width()), Below(w->height()));
    // Qt counts 120 to a wheel notch, so the list holds single and multiple notches in both
    // directions as well as the part notches 40 and -60.
    const int deltas[] = {120, -120, 120, -120, 240, -360, 40, -60};
    const int delta = deltas[Below(8)];
    // The event goes straight to a widget, so modality and popups have to be respected here. The
    // description is returned even when nothing was sent.
    if (!BlockedByModal(w) && !QApplication::activePopupWidget()) {
        // The widget under the point receives the event in its own coordinates; the window itself
        // does where no child lies.
        QWidget* target = w->childAt(at);
        if (!target) target = w;
        QWheelEvent event(target->mapFrom(w, QPointF(at)), w->mapToGlobal(QPointF(at)), {},
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marks the event as coming from the window system, since sendEvent alone would present it
        // as made by the program.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(target, &event);
    }
    return QStringLiteral("wheel %1 at %2,%3 on %4")
        .arg(delta)
        .arg(at.x())
        .arg(at.y())
        .arg(Name(w));
}

// Keys go to the active window. When it has just been hidden, the window manager makes another
// one active, as it would on a desktop.
QWindow* TMonkey::KeyWindow() {
    // An open popup takes the keyboard ahead of the focus window. Null is returned when no window
    // is visible and unminimised, and callers must handle it.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible()) return focus;
    const QList<QWidget*> windows = VisibleWindows();
    if (windows.isEmpty()) return nullptr;
    // A modal window is preferred, since keys sent to any other window would be blocked. It must
    // be in the list, which leaves out minimised windows.
    QWidget* next = QApplication::activeModalWidget();
    if (!next || !windows.contains(next)) next = windows[Below(windows.size())];
    next->activateWindow();
    // The activation has to be processed before the caller sends its key.
    Settle();
    return next->windowHandle();
}

QString TMonkey::Key() {
    struct TKey {
        Qt::Key Code;
        Qt::KeyboardModifiers Mods;
        const char* Name;
    };
    static const TKey keys[] = {
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "KpEnter"},
        {Qt::Key_Escape, Qt::NoModifier, "Esc"},
        {Qt::Key_F1, Qt::NoModifier, "F1"},
        {Qt::Key_F2, Qt::NoModifier, "F2"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "ShiftTab"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_F10, Qt::NoModifier, "F10"},
        {Qt::Key_Alt, Qt::AltModifier, "Alt"},
        {Qt::Key_F4, Qt::AltModifier, "Alt+F4"},
        {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    };
    // Esc is in the table twice and so has two chances in 22, the other entries one each.
    const TKey& k = keys[Below(int(std::size(keys)))];
    // Alt+F4 is normally acted on by the window manager, so it is sent as a close request rather
    // than as a key.
    if (k.Code == Qt::Key_F4) return CloseRequest(true);
    QWindow* window = KeyWindow();
    if (!window) return Advance();
    SendKey(window, k.Code, k.Mods, KeyText(k.Code, k.Mods));
    if (Chance(5)) {
        // An accelerator: Alt and a letter of either alphabet.
        const QString letters = QStringLiteral("ИВНДОСЕXQPNAabcdefghijklmnopqrstuvwxyz");
        const QChar c = letters[Below(letters.size())];
        // For Latin letters the Qt key code equals the upper case character code, so "a" gives
        // 0x41, Qt::Key_A. Other letters pass their Unicode value the same way.
        SendKey(window, Qt::Key(c.toUpper().unicode()), Qt::AltModifier);
        return QStringLiteral("key %1 then Alt+%2").arg(QLatin1String(k.Name)).arg(c);
    }
    return QStringLiteral("key %1").arg(QLatin1String(k.Name));
}

// The length is 1 to maxLength characters, not UTF-16 units: a limit of 20 can give up to 40 units
// when surrogate pairs are drawn.
QString TMonkey::RandomText(int maxLength) {
    QString text;
    const int length = 1 + Below(maxLength);
    for (int i = 0; i < length; ++i) {
        int at = Below(Alphabet.size());
        // An index in the second half of a pair steps back to the first, so that a pair is always
        // copied whole and no lone surrogate is typed.
        if (Alphabet[at].isLowSurrogate()) --at;
        text += Alphabet.mid(at, Alphabet[at].isHighSurrogate() ? 2 : 1);
    }
    return text;
}

QString TMonkey::TypeText() {
    // The pointer is guarded because any key in the loop may destroy the window.
    QPointer<QWindow> window = KeyWindow();
    if (!window) return Advance();
    const QString text = RandomText(20);
    for (int i = 0; i < text.size(); ++i) {
        // A key that closed its window (Space on a button) sends the rest where a keyboard
        // would: to the window that has the focus now, never to the hidden one.
        if (!window || !window->isVisible()) window = KeyWindow();
        // No window is left to type into. The description still quotes the whole text, including
        // the part that was not sent.
        if (!window) break;
        const int len = text[i].isHighSurrogate() ? 2 : 1;
        const QString ch = text.mid(i, len);
        // Steps over the second half of a pair; the loop's own increment does the rest.
        i += len - 1;
        // A blank becomes 0x20, which is Qt::Key_Space, so typed text can press the focused
        // button. Characters made of a pair have no key code and travel as text alone.
        const Qt::Key code = len == 1 ? Qt::Key(ch[0].toUpper().unicode()) : Qt::Key_unknown;
        // Read anew before each key, since earlier keys of the same text may have changed the
        // phase. The first key that starts a rip is recorded and later ones do not overwrite it.
        const TTurnPhase before = Game().State().Phase;
        SendKey(window, code, Qt::NoModifier, ch);
        if (TypedRipFrom < 0 && before != tpRipRunning && Game().State().Phase == tpRipRunning)
            TypedRipFrom = before;
    }
    return QStringLiteral("type \"%1\"").arg(text);
}

QString TMonkey::Paste() {
    QWindow* window = KeyWindow();
    if (!window) return Advance();
    const QString text = RandomText(40);
    QGuiApplication::clipboard()->setText(text);
    // Ctrl+V carries no text of its own; the focused widget has to fetch it from the clipboard.
    SendKey(window, Qt::Key_V, Qt::ControlModifier);
    return QStringLiteral("paste \"%1\"").arg(text);
}

// Delivers a whole string at once as an input method does, with no key events. It needs a focused
// widget that accepts input methods and is not behind a modal window; otherwise the text is typed
// key by key.
QString TMonkey::CommitText() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || BlockedByModal(focus) || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return TypeText();
    const QString text = RandomText(30);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(text);
    QApplication::sendEvent(focus, &event);
    return QStringLiteral("commit \"%1\" to %2").arg(text, Name(focus));
}

QString TMonkey::MinimiseOrRestore() {
    // Restoring comes first, so no further window is minimised while one already is.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isMinimized()) {
            w->showNormal();
            return QStringLiteral("restore ") + Name(w);
        }
    const QList<QWidget*> windows = VisibleWindows();
    if (windows.isEmpty()) return Advance();
    // The main window gets at least 60 percent of the choices. It may be hidden, which the next
    // line catches; the cast gives both branches the same type.
    QWidget* w = Chance(60) ? static_cast<QWidget*>(MainForm) : windows[Below(windows.size())];
    if (!w->isVisible()) return Advance();
    w->showMinimized();
    return QStringLiteral("minimise ") + Name(w);
}

// Alt+F4 goes to the active window; the title bar's close box may be pressed on any window.
QString TMonkey::CloseRequest(bool active) {
    QWindow* window = nullptr;
    if (active) {
        window = KeyWindow();
    } else {
        const QList<QWidget*> windows = VisibleWindows();
        if (!windows.isEmpty()) window = windows[Below(windows.size())]->windowHandle();
    }
    if (!window) return Advance();
    QWidget* widget = nullptr;
    // Finds the widget that owns the native window, needed for the modal check and the name. If
    // none matches, the request counts as unblocked and is reported with "?".
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) widget = w;
    const bool blocked = widget && BlockedByModal(widget);
    if (!blocked) {
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window, &event);
    }
    return QStringLiteral("%1 %2").arg(active ? QStringLiteral("alt+f4")
                                              : QStringLiteral("closebox"),
                                       widget ? Name(widget) : QStringLiteral("?"));
}

// Lets time pass: a number of ticks of the running animation or draw, else a few ms.
QString TMonkey::Advance() {
    // Timers run during the waits below, and clearing InStep keeps Pilot from acting in them. The
    // destructor puts the old value back on every return path.
    struct TOutsideStep {
        bool& Flag;
        bool Was;
        explicit TOutsideStep(bool& flag) : Flag(flag), Was(flag) { Flag = false; }
        ~TOutsideStep() { Flag = Was; }
    } outside(InStep);
    // One clock serves all the loops and ends each after about five seconds, so a timer that goes
    // on running cannot hang the step.
    QElapsedTimer clock;
    clock.start();
    // This timer is waited out until it stops, ahead of the other two, which are waited on for a
    // few ticks at a time.
    if (Flow()->namestimer->isActive()) {
        while (Flow()->namestimer->isActive() && clock.elapsed() < 5000)
            QTest::qWait(1);
        return QStringLiteral("wait opener");
    }
    if (Parts().tmRip->isActive()) {
        // Waits for 1 to 60 further ticks: with RipTicks at 100 and a draw of 24 the loop ends at
        // 125. It ends sooner if the timer stops, as no more ticks would come.
        const int until = RipTicks + 1 + Below(60);
        while (RipTicks < until && Parts().tmRip->isActive() && clock.elapsed() < 5000)
            QTest::qWait(1);
        return QStringLiteral("wait rip ticks");
    }
    if (XForm->RandTimer->isActive()) {
        // Between 0 and 2 further ticks; with 0 the loop is skipped and no time passes.
        const int until = DrawTicks + Below(3);
        while (DrawTicks < until && XForm->RandTimer->isActive() && clock.elapsed() < 5000)
            QTest::qWait(1);
        return QStringLiteral("wait draw ticks");
    }
    QTest::qWait(1 + Below(6));
    return QStringLiteral("wait ms");
}

// Runs only inside a modal loop or a popup menu opened by the current event.
void TMonkey::Pilot() {
    // The second flag keeps a tick from entering while an earlier one is still at work.
    if (!InStep || InPilot) return;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = popup ? popup : QApplication::activeModalWidget();
    if (!modal) {
        // Starting over here gives the next modal window or popup its full run of ticks.
        PilotTicks = 0;
        return;
    }
    InPilot = true;
    // Counted on the first tick, so a session adds one however many ticks it lasts.
    if (++PilotTicks == 1) ++PilotSessions;
    // The first four ticks mostly send ordinary input, but three in ten already try a way out.
    // Ticks five and six always try one, and from the seventh on the window is closed by force.
    if (PilotTicks <= 4 && Chance(70)) {
        const QPoint at(Below(modal->width()), Below(modal->height()));
        const int roll = Below(3);
        if (roll == 0)
            Click(modal, at, Chance(80) ? Qt::LeftButton : Qt::RightButton, Chance(10));
        else if (roll == 1)
            SendKey(modal->windowHandle(), Qt::Key_Tab, Qt::NoModifier);
        else
            SendKey(modal->windowHandle(), Qt::Key_Down, Qt::NoModifier);
    } else if (PilotTicks <= 6) {
        // The ways out a user has: Esc, Enter, the close box.
        const int roll = Below(3);
        if (roll == 0)
            SendKey(modal->windowHandle(), Qt::Key_Escape, Qt::NoModifier);
        else if (roll == 1 && !popup)
            SendKey(modal->windowHandle(), Qt::Key_Return, Qt::NoModifier,
                    KeyText(Qt::Key_Return, {}));
        else {
            QCloseEvent event;
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::sendEvent(modal->windowHandle(), &event);
        }
    } else {
        // The window may refuse to close; hiding it then ends the loop of a modal dialog.
        modal->close();
        if (modal->isVisible()) modal->hide();
    }
    // The first broken invariant is kept, as later ones may merely follow from it.
    if (PilotFailure.isEmpty()) {
        const QString broken = BrokenInvariant(-1);
        if (!broken.isEmpty())
            PilotFailure = QStringLiteral("inside %1: %2").arg(Name(modal), broken);
    }
    InPilot = false;
}

// Holds back whatever would confirm the exit window: Enter in it, a click, Space, the letter
// Д or the accelerator on "Да".
bool TMonkey::eventFilter(QObject* watched, QEvent* event) {
    // Events for objects that are not widgets pass, among them the native window's; they are
    // caught when Qt delivers them on to a widget. The test also makes the cast below valid.
    if (!fmExit || !fmExit->isVisible() || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != fmExit && !fmExit->isAncestorOf(w)) return false;
    bool hold = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The letter Д typed alone presses "Да" too.
        const bool letter = static_cast<QKeyEvent*>(event)->text().toUpper() == QStringLiteral("Д");
        // Enter and the letter are held anywhere in the exit window, Space and Select just on the
        // button itself, so that they still work on the other widgets.
        hold = key == Qt::Key_Return || key == Qt::Key_Enter || letter ||
               (w == fmExit->yes && (key == Qt::Key_Space || key == Qt::Key_Select));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        // Clicks elsewhere in the window, and shortcuts of other widgets, go through, so the
        // window can still be dismissed.
        hold = w == fmExit->yes;
        break;
    default:
        break;
    }
    // Releases are held as well but not counted, so a press and its release add one.
    if (hold && event->type() != QEvent::KeyRelease && event->type() != QEvent::MouseButtonRelease)
        ++HeldExitConfirmations;
    // Returning true stops the event before it reaches the widget.
    return hold;
}

} // namespace zel::monkey
