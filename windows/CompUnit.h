// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/Computer.h"
#include "core/Side.h"

class QTimer;

namespace zel::win {

// A frame drawn over one cell of the field, above the field image: the tile the computer is
// about to tear. It never touches the canvas, whose pixels the rip animation reads.
class TCellMark : public QWidget {
    Q_OBJECT
  public:
    explicit TCellMark(QWidget* field);
    void ShowAt(int col, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The computer at the table: it plays the flies while "Против компьютера" is checked when a
// match starts. It goes through a turn as a person would, one step at a time and slowly enough
// to follow: the handover window closes by itself, "ПУСК", "СТОП" at a random moment, then
// every rip marked on the field for a moment before it is torn. Only one step is ever pending;
// while a dialog is open the steps wait for it to close.
class TComputerPlayer : public QObject {
    Q_OBJECT
  public:
    explicit TComputerPlayer(QObject* parent = nullptr);
    ~TComputerPlayer() override;

    static constexpr TSide ComputerSide = sdFlies;
    static inline const QString ComputerName = QStringLiteral("КОМПЬЮТЕР");

    // The pace of a turn, in milliseconds.
    static constexpr int HandoverMs = 1000; // the handover window stays up this long
    static constexpr int PuskMs = 600;      // from the handover to "ПУСК"
    static constexpr int StopSlackMs = 90;  // "СТОП" this long after the last wanted tick
    static constexpr int ThinkMs = 350;     // before each rip is chosen
    static constexpr int MarkMs = 700;      // the chosen tile stays marked this long
    static constexpr int WaitMs = 100;      // a step held up by a dialog looks again this often

    // The menu's choice, read when a match starts.
    void SetWanted(bool on, int strength);
    bool Wanted() const { return WantedOn; }
    int WantedStrength() const { return Strength; }

    // Whether the computer plays in the match under way, and whether the turn is its own.
    bool Playing() const { return PlayingNow; }
    bool OwnTurn() const;

    // Where the windows tell it what happens.
    void MatchStarting();  // "Играть !": takes the menu's choice; drops any step of before
    void HandoverShown();  // the handover window has opened
    void HandoverClosed(); // the handover window has closed: the draw is next
    void RipResolved();    // a rip is over and the match goes on
    void Stop();           // nothing more of the computer's turn happens

    // Whether a step is pending (tests; a new match leaves none behind).
    bool StepPending() const;
    TCellMark* Mark() const { return CellMark; }

  private:
    void Schedule(int ms, std::function<void()> step, bool needMain = true);
    bool HeldUp(bool needMain) const;
    void PressPusk();
    void PressStop();
    void Think();
    void TearMarked(int col, int row);

    bool WantedOn = false;
    int Strength = 2;
    bool PlayingNow = false;
    TPlayerKind Kind = pkAmateur;
    QTimer* StepTimer = nullptr;
    std::function<void()> PendingStep;
    bool PendingNeedsMain = true;
    TCellMark* CellMark = nullptr;
};

} // namespace zel::win
