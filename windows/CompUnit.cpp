// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/CompUnit.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

#include "core/Match.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"
#include "windows/AnnoUnit.h"
#include "windows/Dialogs.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

using zel::view::CellSize;
// Plays the computer's turns by calling the handlers that a person's clicks reach, one delayed
// step at a time on a single-shot timer. A turn runs from HandoverShown and HandoverClosed through
// PressPusk, PressStop, Think and TearMarked; RipResolved then leads back to Think while the phase
// is still tpRipping. Each step reads the match state afresh and does its work only if the turn
// and phase still fit, so a late step ends the chain quietly. MatchStarting has to come first,
// since it decides whether the computer plays at all.
constexpr int TileSize = zel::view::PictureSize;

// TCellMark

TCellMark::TCellMark(QWidget* field) : QWidget(field) {
    // Clicks pass through the frame to the field beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CellMark"));
    hide();
}

void TCellMark::ShowAt(int col, int row) {
    setGeometry(col * CellSize, row * CellSize, TileSize, TileSize);
    show();
    raise();
}

void TCellMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 0, 70));
    QPen pen(QColor(255, 255, 0), 4);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The 4-pixel pen reaches 2 pixels to each side of its line, so the inset keeps the whole
    // frame inside the widget: at 55 pixels the line runs from 2 to 53 and the stroke covers 0 to
    // 55.
    p.drawRect(rect().adjusted(2, 2, -2, -2));
}

// TComputerPlayer

TComputerPlayer::TComputerPlayer(QObject* parent) : QObject(parent) {
    StepTimer = new QTimer(this);
    StepTimer->setObjectName(QStringLiteral("tmComputer"));
    StepTimer->setSingleShot(true);
    connect(StepTimer, &QTimer::timeout, this, [this] {
        if (!PendingStep) return;
        if (HeldUp(PendingNeedsMain)) {
            // The step stays pending and is tried again after WaitMs, as often as needed.
            StepTimer->start(WaitMs);
            return;
        }
        // Taken out and cleared before the call, because the step may schedule its successor;
        // clearing afterwards would erase that one.
        auto step = std::move(PendingStep);
        PendingStep = nullptr;
        step();
    });
    // Without a field the mark stays null, so every use of it is guarded.
    if (MainForm && MainForm->imField) CellMark = new TCellMark(MainForm->imField);
}

TComputerPlayer::~TComputerPlayer() = default;

void TComputerPlayer::SetWanted(bool on, int strength) {
    WantedOn = on;
    Strength = std::clamp(strength, MinStrength, MaxStrength);
}

bool TComputerPlayer::OwnTurn() const {
    return PlayingNow && HasGame() && Game().State().CurrentSide == ComputerSide &&
           Game().State().Phase != tpMatchOver && Game().State().Phase != tpNamesEntry;
}

bool TComputerPlayer::StepPending() const {
    return static_cast<bool>(PendingStep);
}

// Stops first, so that no step of the previous match acts in this one. The menu's choice is copied
// here, so changing it during a match has no effect until the next.
void TComputerPlayer::MatchStarting() {
    Stop();
    PlayingNow = WantedOn;
    Kind = StrengthPlayer(Strength);
}

// PlayingNow is left as it is: a later handover in the same match sets the steps going again.
void TComputerPlayer::Stop() {
    StepTimer->stop();
    PendingStep = nullptr;
    if (CellMark) CellMark->hide();
}

// A dialog the person opened (or the winner or names window) holds the computer until it
// closes; the main window being disabled means one is up, except while the handover shows.
bool TComputerPlayer::HeldUp(bool needMain) const {
    if (QApplication::activeModalWidget()) return true; // the About window
    if (!VisibleDialogs(fmAnno).empty()) return true;
    if (MainForm && MainForm->namestimer->isActive()) return true; // a new match is on its way
    // The step that closes the handover passes false: that window disables those behind it, so the
    // step would otherwise wait for the very window it has to close.
    return needMain && MainForm && !MainForm->isEnabled();
}

// Replaces any step still pending and restarts the timer, so just the latest one runs.
void TComputerPlayer::Schedule(int ms, std::function<void()> step, bool needMain) {
    PendingStep = std::move(step);
    PendingNeedsMain = needMain;
    StepTimer->start(ms);
}

void TComputerPlayer::HandoverShown() {
    if (!OwnTurn()) return;
    // The handover window names the computer, then closes as if "OK" had been pressed.
    Schedule(
        HandoverMs,
        [this] {
            if (fmAnno && fmAnno->isVisible()) fmAnno->Button1Click();
        },
        false);
}

void TComputerPlayer::HandoverClosed() {
    if (!OwnTurn()) return;
    if (XForm) XForm->btPusk->setEnabled(false); // the person's hand stays off the button
    Schedule(PuskMs, [this] { PressPusk(); });
}

void TComputerPlayer::PressPusk() {
    if (!OwnTurn() || Game().State().Phase != tpAwaitDraw || !XForm) return;
    XForm->btPuskClick();
    // The click handler is called directly and works with the button disabled; disabling it again
    // keeps the person from stopping the computer's draw.
    XForm->btPusk->setEnabled(false);
    const int ticks = DrawTicksBeforeStop(Game().Random());
    // With 5 ticks of, say, 100 ms, the stop comes after 5 * 100 + 90 = 590 ms, past the fifth
    // tick and short of the sixth.
    Schedule(ticks * XForm->RandTimer->interval() + StopSlackMs, [this] { PressStop(); });
}

void TComputerPlayer::PressStop() {
    if (!OwnTurn() || Game().State().Phase != tpDrawing || !XForm) return;
    XForm->btPuskClick();
    // The field stays shut to the person's clicks through the computer's rips.
    if (MainForm) MainForm->ScrollBox->setEnabled(false);
    Schedule(ThinkMs, [this] { Think(); });
}

void TComputerPlayer::Think() {
    if (!OwnTurn() || Game().State().Phase != tpRipping) return;
    const auto cell = ChooseRip(Kind, Game().State(), Game().Random());
    // With no cell chosen nothing more is scheduled, and the chain ends here.
    if (!cell) return;
    if (MainForm) {
        // Scrolls to the tile's centre with a margin of one cell, so the mark is in view before it
        // shows.
        MainForm->ScrollBox->ensureVisible(cell->Col * CellSize + TileSize / 2,
                                           cell->Row * CellSize + TileSize / 2, CellSize, CellSize);
    }
    if (CellMark) CellMark->ShowAt(cell->Col, cell->Row);
    const int col = cell->Col;
    const int row = cell->Row;
    Schedule(MarkMs, [this, col, row] { TearMarked(col, row); });
}

void TComputerPlayer::TearMarked(int col, int row) {
    // Hidden before the checks, so the mark goes even when the rip no longer applies.
    if (CellMark) CellMark->hide();
    if (!OwnTurn() || Game().State().Phase != tpRipping || !MainForm) return;
    // The same press a person's click gives: the animation, the sounds, then the rip.
    MainForm->imFieldMouseDown(Qt::LeftButton, col * CellSize + TileSize / 2,
                               row * CellSize + TileSize / 2);
}

void TComputerPlayer::RipResolved() {
    if (!OwnTurn() || Game().State().Phase != tpRipping) return;
    Schedule(ThinkMs, [this] { Think(); });
}

} // namespace zel::win
