// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MatchObserver.h"

#include <string>
#include <vector>

namespace zel::sim {

// Writes each notification of the core as one line: "energy E1 E2", "killed own",
// "killed opponent", "field", "rips N", "started", "turn S", "over player1", "over player2",
// "over draw". The replay tool prints these lines and the core tests compare them, so both
// read the core in the same words. Lines go to Out; with no Out they are dropped.
class TNotificationPrinter : public IMatchObserver {
  public:
    std::vector<std::string>* Out = nullptr;

    void OnEnergyChanged(int energy1, int energy2) override;
    void OnInsectKilled(bool ownKill) override;
    void OnFieldChanged() override;
    void OnRipsLeftChanged(int ripsLeft) override;
    void OnMatchStarted() override;
    void OnTurnPassed(TSide newSide) override;
    void OnMatchOver(TMatchOutcome outcome) override;

  private:
    void Print(std::string line) {
        if (Out) Out->push_back(std::move(line));
    }
};

} // namespace zel::sim
