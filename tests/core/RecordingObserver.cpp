/*
 * Turns each match notification into one short line of text and appends it to Events in order of
 * arrival, so a whole stream can be compared with a list of strings.
 */
#include "tests/core/RecordingObserver.h"

namespace zel::test {

void TRecordingObserver::OnEnergyChanged(int energy1, int energy2) {
    Events.push_back("energy " + std::to_string(energy1) + " " + std::to_string(energy2));
}

void TRecordingObserver::OnInsectKilled(bool ownKill) {
    Events.push_back(ownKill ? "killed own" : "killed opponent");
}

void TRecordingObserver::OnFieldChanged() {
    Events.push_back("field");
}

void TRecordingObserver::OnRipsLeftChanged(int ripsLeft) {
    Events.push_back("rips " + std::to_string(ripsLeft));
}

void TRecordingObserver::OnMatchStarted() {
    Events.push_back("started");
}

void TRecordingObserver::OnTurnPassed(TSide newSide) {
    // The side is written as its number, 0 or 1.
    Events.push_back("turn " + std::to_string(newSide));
}

void TRecordingObserver::OnMatchOver(TMatchOutcome outcome) {
    // Indexed by the outcome's value, so the order must follow the enumerators of TMatchOutcome.
    static const char* const names[] = {"player1", "player2", "draw"};
    Events.push_back(std::string("over ") + names[outcome]);
}

} // namespace zel::test
