// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <map>
#include <random>

class QTimer;
class QWidget;
class QWindow;

namespace zel::monkey {

// Random input for the whole program, as a player, a child or a cat would give it: clicks
// anywhere on every visible window (all buttons, double clicks, separators, last pixels),
// wheel notches, keys (Enter, Esc, F1, F2, Tab, Alt+F4 ...), typing and pasting in any
// alphabet, minimise and restore, and pauses that let the timers run. Input goes through the
// window system interface, so modality and disabled windows filter it as they would for a user.
//
// The exit window's "Да" would end the program; the monkey holds it back (counted) so that one
// run covers thousands of events. A modal loop or a popup menu opened by an event is driven
// and then closed from inside its own loop (the pilot), so no event blocks.
class TMonkey : public QObject {
    Q_OBJECT
  public:
    explicit TMonkey(std::uint64_t seed);
    ~TMonkey() override;

    // Sends one random event and lets the program handle it; returns what was sent.
    QString Step();

    // Invariants broken inside a modal loop driven by the pilot (checked there after each of
    // its events); empty when none.
    QString PilotFailure;
    std::map<QString, int> Counts;
    int HeldExitConfirmations = 0;
    // A text typed in one step is many keys: Space may press "СТОП" and the next Space rip at
    // the cursor. The phase before the key that started a rip, -1 when none did.
    int TypedRipFrom = -1;
    // Modal loops and popup menus that an event opened and the pilot drove and closed.
    int PilotSessions = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    QString Click(QWidget* window, QPoint at, Qt::MouseButton button, bool twice);
    QString ClickButton();
    QString ClickField();
    QString ClickAnywhere();
    QString ChooseMenuItem();
    QString Wheel();
    QString Key();
    QString TypeText();
    QString Paste();
    QString CommitText();
    QString MinimiseOrRestore();
    QString CloseRequest(bool active);
    QString Advance();
    QString RandomText(int maxLength);
    QWindow* KeyWindow();
    void Settle();
    void Pilot();

    std::mt19937_64 Rng;
    QTimer* PilotTimer = nullptr;
    bool InStep = false;
    bool InPilot = false;
    int PilotTicks = 0;
    int RipTicks = 0;
    int DrawTicks = 0;
};

} // namespace zel::monkey
