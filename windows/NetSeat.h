// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player at another machine: the third kind of seat. What the local side does is sent as it
// is told (OpponentActed); the other side's actions arrive from the session and are played on
// this machine through the flow's own calls, in order, each when the local match has come to
// it (an animation here may lag behind the messages).

#include <QElapsedTimer>
#include <QObject>

#include <deque>

#include "core/Side.h"
#include "windows/Seats.h"

class QTimer;

namespace zel::net {
class TNetSession;
} // namespace zel::net

namespace zel::win {

class TRemoteSeat : public QObject, public ISeat {
    Q_OBJECT
  public:
    TRemoteSeat(ISeatTable& flow, zel::net::TNetSession& session, QObject* parent = nullptr);

    // Each remote rip is framed this long before it is torn, as the computer's are.
    int MarkMs = TComputerSeat::MarkMs;
    static constexpr int WaitMs = 20; // an action the local match is not ready for looks again
    // The local match lags behind the messages only by its animations: an action it has not
    // come to for this long, with no dialog up and no tile tearing, means the two differ.
    static constexpr int StuckMs = 3000;

    TSide Side() const { return OwnSide; }
    // Remote actions not yet played here (tests).
    int Pending() const { return int(Queue.size()); }

    bool TakesLocalInput() const override { return false; }
    void HandoverShown() override { Pump(); }
    void DrawAwaited() override { Pump(); }
    void DrawRunning() override { Pump(); }
    void RipsLeft(int) override { Pump(); }
    void OpponentActed(const TSeatAction& action) override;
    void Stop() override;

  signals:
    // A remote rip's tearing begins here: the measuring tool's mark.
    void RemoteRipStarted(int col, int row);
    // The local match cannot follow the other machine's actions.
    void Diverged();

  private:
    void Arrived(const TSeatAction& action);
    void Pump();
    bool PlayHead();
    void Retry(int ms);
    void TearMarked(int col, int row);

    ISeatTable& Flow;
    zel::net::TNetSession& Session;
    TSide OwnSide;
    std::deque<TSeatAction> Queue;
    QTimer* StepTimer = nullptr;
    bool Marking = false;
    unsigned MarkNumber = 0; // a stopped mark's timer finds a newer number
    QElapsedTimer DrawShown; // since the remote draw started here
    QElapsedTimer Stuck;     // since the first action began to wait with nothing in its way
};

} // namespace zel::win
