// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settle.h"
#include "core/Side.h"

namespace zel {

// How the core reports to the windows. Calls arrive in the order the core's steps raise them;
// the observer reads whatever else it needs from the match state.
class IMatchObserver {
  public:
    virtual ~IMatchObserver() = default;
    virtual void OnEnergyChanged(int energy1, int energy2) = 0;
    virtual void OnInsectKilled(bool ownKill) = 0;
    virtual void OnFieldChanged() = 0;
    virtual void OnRipsLeftChanged(int ripsLeft) = 0;
    virtual void OnMatchStarted() = 0;
    virtual void OnTurnPassed(TSide newSide) = 0;
    virtual void OnMatchOver(TMatchOutcome outcome) = 0;
};

} // namespace zel
