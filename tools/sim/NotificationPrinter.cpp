// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/NotificationPrinter.h"

namespace zel::sim {

// Turns each notification of a match into one line of text through Print, which appends it to the
// vector behind Out. The printer keeps no other state, so lines stand in the order the
// notifications arrive, and whoever sets Out decides where they land.
void TNotificationPrinter::OnEnergyChanged(int energy1, int energy2) {
    Print("energy " + std::to_string(energy1) + " " + std::to_string(energy2));
}

void TNotificationPrinter::OnInsectKilled(bool ownKill) {
    Print(ownKill ? "killed own" : "killed opponent");
}

void TNotificationPrinter::OnFieldChanged() {
    Print("field");
}

void TNotificationPrinter::OnRipsLeftChanged(int ripsLeft) {
    Print("rips " + std::to_string(ripsLeft));
}

void TNotificationPrinter::OnMatchStarted() {
    Print("started");
}

void TNotificationPrinter::OnTurnPassed(TSide newSide) {
    // The side goes out as its number, the form the session's side command reads.
    Print("turn " + std::to_string(newSide));
}

void TNotificationPrinter::OnMatchOver(TMatchOutcome outcome) {
    switch (outcome) {
    case moPlayer1Wins:
        Print("over player1");
        break;
    case moPlayer2Wins:
        Print("over player2");
        break;
    case moDraw:
        Print("over draw");
        break;
    }
}

} // namespace zel::sim
