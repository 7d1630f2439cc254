#pragma once

#include "core/MatchObserver.h"

#include <string>
#include <vector>

namespace zel::test {

// Keeps every notification as one short line, e.g. "energy 249 250", "killed own", "turn 1".
class TRecordingObserver : public IMatchObserver {
  public:
    std::vector<std::string> Events;

    void OnEnergyChanged(int energy1, int energy2) override;
    void OnInsectKilled(bool ownKill) override;
    void OnFieldChanged() override;
    void OnRipsLeftChanged(int ripsLeft) override;
    void OnMatchStarted() override;
    void OnTurnPassed(TSide newSide) override;
    void OnMatchOver(TMatchOutcome outcome) override;
};

} // namespace zel::test
