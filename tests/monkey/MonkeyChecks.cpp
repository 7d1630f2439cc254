// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/monkey/MonkeyChecks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include "core/Match.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldImage.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"
#include "windows/widgets/FormBase.h"

namespace zel::monkey {

using namespace zel::win;
using namespace zel::win::testing;
using zel::win::testing::OwnEnabled;
using zel::win::testing::Snapshot;

namespace {

// Judges the running program after an input event by reading its live windows, match state and
// name fields, and answers with empty text or a description of the first rule found broken.
// BrokenInvariant goes through the dialogs, the match state, the field and the two name edits in
// that order, stopping at the first failure. WaitForWindowManager repeats the dialog part by
// itself while window-system events are handled. The helpers share no state of their own; they
// look at the global forms and the current game at the moment of the call.
bool Blocked(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != w->window();
}

// Falls back to the class name, so a widget without an object name can still be told apart in a
// failure text.
QString Name(const QWidget* w) {
    return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
}

QString CheckDialogs() {
    // Tested before the main window, so that an ended program is reported as such and not as a
    // missing window.
    if (Terminating()) return QStringLiteral("the program ended without the exit window's \"Да\"");
    if (!MainForm->isVisible()) return QStringLiteral("the main window is gone");
    // Minimised, the main window has put its side panel and dialogs away until it is restored.
    if (MainForm->windowState() & Qt::WindowMinimized) return {};
    if (!XForm->isVisible())
        return QStringLiteral("the side panel is gone while the main window is up (main window "
                              "state %1, side panel state %2%3)")
            .arg(int(MainForm->windowState()))
            .arg(int(XForm->windowState()))
            .arg(XForm->IsParked() ? QStringLiteral(", put away") : QString());
    const QWidget* dialogs[] = {NamesForm, fmAnno, fmRestart, fmExit, fmWinner, fmAbout};
    int inCharge = 0;
    bool dialogUp = false;
    for (const QWidget* d : dialogs) {
        if (!d->isVisible()) continue;
        // The about window counts towards the dialogs in charge but does not set dialogUp, so the
        // main window and side panel may stay usable while it is the one dialog showing.
        if (d != fmAbout) dialogUp = true;
        // While a modal window is active, dialogs in other windows count as blocked and drop out,
        // so stacked modal dialogs give a count of 1. None in charge is accepted too.
        if (OwnEnabled(d) && !Blocked(d)) ++inCharge;
    }
    if (inCharge > 1) return QStringLiteral("more than one dialog in charge: ") + Snapshot();
    if (dialogUp && (OwnEnabled(MainForm) || OwnEnabled(XForm)))
        return QStringLiteral("main window or side panel usable behind a dialog: ") + Snapshot();
    return {};
}

// Scans from row 0: after the first tile an empty cell is a failure. Empty, empty, tile, tile
// passes; tile, empty, tile fails at the second cell. A wholly empty or wholly full column passes.
bool HolesOnTop(const TTileGrid& grid, int col) {
    bool tile = false;
    for (int row = 0; row < FieldRows; ++row) {
        if (grid[CellIndex(col, row)] != tkEmpty)
            tile = true;
        else if (tile)
            return false;
    }
    return true;
}

bool ColumnEmpty(const TTileGrid& grid, int col) {
    for (int row = 0; row < FieldRows; ++row)
        if (grid[CellIndex(col, row)] != tkEmpty) return false;
    return true;
}

QString CheckState() {
    const TMatchState& s = Game().State();
    if (s.RipsLeft < 0 || s.RipsLeft > MaxRipsPerTurn)
        return QStringLiteral("RipsLeft %1 outside 0..5").arg(s.RipsLeft);
    if (XForm->numZel->Progress() != s.RipsLeft)
        return QStringLiteral("numZel shows %1, RipsLeft is %2")
            .arg(XForm->numZel->Progress())
            .arg(s.RipsLeft);
    if (s.CurrentSide != 0 && s.CurrentSide != 1) return QStringLiteral("side not 0 or 1");
    // Tests the upper limit alone; zero or a negative energy passes here.
    if (s.Energy[sdRoaches] > StartEnergy || s.Energy[sdFlies] > StartEnergy)
        return QStringLiteral("an energy above 250");
    for (const std::string& name : {s.PlayerName[sdRoaches], s.PlayerName[sdFlies]}) {
        const QString why = BrokenNameField(QString::fromStdString(name));
        if (!why.isEmpty()) return QStringLiteral("player name: ") + why;
    }
    // Empty columns must lie together at the right end. With column 0 filled, 1 empty and 2
    // filled, emptySeen is set at column 1 and column 2 is reported. A field with no tiles left
    // passes.
    bool emptySeen = false;
    for (int col = 0; col < FieldCols; ++col) {
        // tkEmpty is the highest value a cell may hold. Anything above it would pass for a tile in
        // the two column checks below, so this comes first.
        for (int row = 0; row < FieldRows; ++row)
            if (s.Grid[CellIndex(col, row)] > tkEmpty) return QStringLiteral("a kind above 7");
        if (!HolesOnTop(s.Grid, col))
            return QStringLiteral("column %1: a hole below a tile").arg(col);
        const bool empty = ColumnEmpty(s.Grid, col);
        if (!empty && emptySeen)
            return QStringLiteral("an empty column left of column %1").arg(col);
        emptySeen = emptySeen || empty;
    }
    return {};
}

// Holds the phase against what the field widget and the rip timer are doing. The timer and
// tpRipRunning must go together, which takes two tests, one for each direction.
QString CheckField(int ripStartedFrom) {
    const TTurnPhase phase = Game().State().Phase;
    const QWidget* image = Parts().imField;
    // isEnabled also takes disabled parents into account, so the field counts as open when neither
    // a parent nor another modal window stands in the way of a click.
    const bool fieldOpen = MainForm->isVisible() && image->isEnabled() && !Blocked(image);
    // While namestimer is running, an open field is accepted in other phases as well.
    if (fieldOpen && phase != tpRipping && !Flow()->namestimer->isActive())
        return QStringLiteral("the field takes clicks in phase %1").arg(int(phase));
    if (ripStartedFrom >= 0 && ripStartedFrom != tpRipping)
        return QStringLiteral("a rip started in phase %1").arg(ripStartedFrom);
    if (Parts().tmRip->isActive() && (phase != tpRipRunning || OwnEnabled(image)))
        return QStringLiteral("rip animation running in phase %1, field %2")
            .arg(int(phase))
            .arg(OwnEnabled(image) ? "enabled" : "disabled");
    if (phase == tpRipRunning && !Parts().tmRip->isActive())
        return QStringLiteral("phase tpRipRunning without an animation");
    if (phase == tpRipping && Game().State().RipsLeft < 1)
        return QStringLiteral("field open for rips with none left");
    return {};
}

} // namespace

// Walks the UTF-16 units but counts characters: a surrogate pair is one, so twelve characters can
// take up to 24 units. Empty text passes.
QString BrokenNameField(const QString& text) {
    int chars = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            // The bounds test stands before the read of the next unit, since the high half may be
            // the last unit of the text.
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return QStringLiteral("a lone high surrogate");
            // Steps over the low half; otherwise the next pass would report it as a lone one.
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return QStringLiteral("a lone low surrogate");
        } else if (DroppedFromNames(text[i])) {
            // Padded to four hexadecimal digits: code 9 is written as U+0009.
            return QStringLiteral("the control or direction character U+%1")
                .arg(text[i].unicode(), 4, 16, QLatin1Char('0'));
        }
        ++chars;
    }
    if (chars > 12) return QStringLiteral("%1 characters").arg(chars);
    // Characters without case, such as digits and spaces, are unchanged by toUpper and pass.
    if (text.toUpper() != text) return QStringLiteral("not in capitals");
    return {};
}

QString BrokenWindows() {
    return CheckDialogs();
}

int WaitForWindowManager(int limitMs) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return -1;
    QElapsedTimer clock;
    clock.start();
    // A limit of 0 or less returns -1 without a single check. Success can take 0 ms, so callers
    // must test for a result of at least 0.
    while (clock.elapsed() < limitMs) {
        QCoreApplication::sendPostedEvents();
        // Timers stay pending here, so the match does not move on by timer during the wait and the
        // caller can repeat its checks with the same ripStartedFrom.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        if (CheckDialogs().isEmpty()) return static_cast<int>(clock.elapsed());
        QThread::msleep(5);
    }
    return -1;
}

QString BrokenInvariant(int ripStartedFrom) {
    QString broken = CheckDialogs();
    if (broken.isEmpty()) broken = CheckState();
    if (broken.isEmpty()) broken = CheckField(ripStartedFrom);
    if (broken.isEmpty()) {
        // The edits are read whether or not the names window is showing.
        for (const QWidget* edit :
             {static_cast<QWidget*>(NamesForm->Edit1), static_cast<QWidget*>(NamesForm->Edit2)}) {
            const QString why = BrokenNameField(static_cast<const QLineEdit*>(edit)->text());
            if (!why.isEmpty()) return Name(edit) + QStringLiteral(": ") + why;
        }
    }
    return broken;
}

} // namespace zel::monkey
