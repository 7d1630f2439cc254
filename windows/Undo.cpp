// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Undo.h"

#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"
#include "windows/WinrUnit.h"

namespace zel::win {

TUndo::TUndo(TMatchFlow& flow, QObject* parent) : QObject(parent), Flow(flow) {
    // Joins the flow's assistants, the list through which Take() below has StepTaken called.
    Flow.Assistants().Add(*this);
}

void TUndo::TurnBegun(zel::TSide side) {
    // Without a match of computer against person the optional is empty and equals no side, so
    // nothing is kept.
    if (Flow.Seats().ComputerAgainstPerson() == Opponent(side))
        PersonsTurns.push_back(Flow.Match().Snapshot());
}

bool TUndo::Available() const {
    const auto& s = Flow.Match().State();
    const std::optional<TSide> computer = Flow.Seats().ComputerAgainstPerson();
    if (Flow.ComputersMatch() || !computer || s.CurrentSide == *computer) return false;
    auto* main = Flow.Windows().Find<TMainForm>();
    // The last entry is the turn under way, so going back takes a second one: with three kept, the
    // snapshot tried is index 1.
    if (PersonsTurns.size() < 2 || !main || !main->isEnabled()) return false;
    auto* winner = Flow.Windows().Find<TfmWinner>();
    if (winner && winner->isVisible()) return false;
    return Flow.Match().RestoreRefusal(PersonsTurns[PersonsTurns.size() - 2]) == zel::rrNone;
}

void TUndo::StepTaken() {
    if (auto* main = Flow.Windows().Find<TMainForm>()) main->EnableUndo(Available());
}

void TUndo::Take() {
    if (!Available()) return;
    // The turn under way is dropped; the one before it is where the person is again.
    PersonsTurns.pop_back();
    if (!Flow.BackToTurn(PersonsTurns.back())) return;
    // Undo is unavailable from here until two more turn starts have been kept.
    PersonsTurns.clear();
    Flow.ShowStatus(MsgTurnUndone);
    // Runs after the clear, so the menu item is set from the emptied list.
    Flow.Assistants().StepTaken();
}

} // namespace zel::win
