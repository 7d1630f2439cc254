// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Match.h"

#include <vector>

namespace zel::fuzz {

// A notification of the core, as recorded or as read back from the replay tool's output.
struct TEvent {
    enum EKind { Energy, Killed, Field, Rips, Started, Turn, Over } Kind;
    int A = 0;
    int B = 0;
    friend bool operator==(const TEvent&, const TEvent&) = default;
};

class TRecorder : public IMatchObserver {
  public:
    std::vector<TEvent> Events;
    void OnEnergyChanged(int e1, int e2) override { Events.push_back({TEvent::Energy, e1, e2}); }
    void OnInsectKilled(bool own) override { Events.push_back({TEvent::Killed, own}); }
    void OnFieldChanged() override { Events.push_back({TEvent::Field}); }
    void OnRipsLeftChanged(int n) override { Events.push_back({TEvent::Rips, n}); }
    void OnMatchStarted() override { Events.push_back({TEvent::Started}); }
    void OnTurnPassed(TSide side) override { Events.push_back({TEvent::Turn, side}); }
    void OnMatchOver(TMatchOutcome o) override { Events.push_back({TEvent::Over, int(o)}); }
};

// The cells a tile of this kind at (col, row) rips with it, as sorted grid indices.
std::vector<int> ExpectedTargets(TTileKind kind, int col, int row);

// Always: RipsLeft 0..5, side 0 or 1, kinds 0..7.
void CheckState(const TMatchState& s);

// DropTiles and CloseEmptyColumns on an arbitrary grid, against GridModel.
void CheckSettlingAlone(const TTileGrid& grid);

// One completed rip of (col, row) from `before`: the state `after` and the notifications
// raised, against the rules written out step by step.
void CheckRip(const TMatchState& before, const TMatchState& after, int col, int row,
              const std::vector<TEvent>& events);

} // namespace zel::fuzz
