// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An assistant stands beside the match flow and helps the person through its public calls
// ("Демонстрация", "Подсказка", "Отменить ход"); the flow only tells it where the turn stands.
// Each hears these from the event loop's own thread, in the order the flow reached them.

#include <functional>
#include <vector>

#include "core/Side.h"

namespace zel::win {

class IAssistant {
  public:
    // A step of the turn or of the match was taken, or the menu opens: what may be asked now
    // may have changed.
    virtual void StepTaken() {}
    // The handover to `side` was acknowledged: its turn begins.
    virtual void TurnBegun(zel::TSide side) { (void)side; }
    // The frames over the field went.
    virtual void MarksHidden() {}
    // The computer took both seats for a match (on), or left them (off).
    virtual void ComputersMatch(bool on) { (void)on; }

  protected:
    ~IAssistant() = default;
};

// The assistants beside a flow, told in the order they came.
class TAssistants {
  public:
    void Add(IAssistant& assistant) { List.push_back(&assistant); }
    void Tell(const std::function<void(IAssistant&)>& what) const {
        for (IAssistant* assistant : List)
            what(*assistant);
    }
    // A step was taken (or the menu opens): each looks again at what may be asked now.
    void StepTaken() const {
        Tell([](IAssistant& assistant) { assistant.StepTaken(); });
    }
    void Clear() { List.clear(); }

  private:
    std::vector<IAssistant*> List;
};

} // namespace zel::win
