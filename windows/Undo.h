// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// "Отменить ход": against the computer, the person's last whole turn and the computer's reply
// taken back, to before the person's draw; between turns or before the person's first rip,
// never once the match is decided. The start of each of the person's turns is kept
// (TMatch::Snapshot); the undo goes back to the one before the turn under way.

#include <QObject>
#include <QString>

#include <vector>

#include "core/Match.h"
#include "windows/Assistant.h"

namespace zel::win {

class TMatchFlow;

class TUndo : public QObject, public IAssistant {
    Q_OBJECT
  public:
    explicit TUndo(TMatchFlow& flow, QObject* parent = nullptr);

    bool Available() const;
    void Take();

    static inline const zel::view::TText MsgTurnUndone = ZEL_TEXT("zel::win::TUndo", "Ход отменён");

    // "Отменить ход" in the menu is enabled while there is a turn to take back.
    void StepTaken() override;
    void TurnBegun(zel::TSide side) override;

  private:
    TMatchFlow& Flow;
    // The starts of the person's turns, the latest last.
    std::vector<zel::TMatchSnapshot> PersonsTurns;
};

} // namespace zel::win
