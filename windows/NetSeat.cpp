// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NetSeat.h"

#include <QTimer>

#include "core/Match.h"
#include "net/Session.h"

namespace zel::win {

// Plays another machine's side on the local match and sends the local side's actions out through
// the session. Incoming signals become entries in Queue, and Pump plays them from the head for as
// long as PlayHead accepts them. When the head has to wait, StepTimer brings Pump back, and the
// Stuck clock decides when waiting has gone on too long. A rip takes two steps, a mark and then
// TearMarked, and Marking holds the queue between them.
TRemoteSeat::TRemoteSeat(ISeatTable& flow, zel::net::TNetSession& session, QObject* parent)
    : QObject(parent), Flow(flow), Session(session), OwnSide(session.RemoteSide()) {
    StepTimer = new QTimer(this);
    StepTimer->setObjectName(QStringLiteral("tmRemote"));
    StepTimer->setSingleShot(true);
    connect(StepTimer, &QTimer::timeout, this, &TRemoteSeat::Pump);
    using S = zel::net::TNetSession;
    // A new deal: nothing of the last match is left to play.
    connect(&session, &S::MatchStarting, this, [this] { Stop(); });
    connect(&session, &S::RemoteAcknowledge, this,
            [this] { Arrived({TSeatAction::saHandoverAcknowledged}); });
    connect(&session, &S::RemoteDrawStart, this, [this] { Arrived({TSeatAction::saDrawStarted}); });
    connect(&session, &S::RemoteDrawStop, this, [this](int count) {
        Arrived({TSeatAction::saDrawStopped, count});
    });
    connect(&session, &S::RemoteRip, this, [this](int col, int row) {
        Arrived({TSeatAction::saRip, 0, col, row});
    });
}

void TRemoteSeat::OpponentActed(const TSeatAction& action) {
    switch (action.Kind) {
    case TSeatAction::saHandoverAcknowledged:
        Session.SendAcknowledge();
        break;
    case TSeatAction::saDrawStarted:
        Session.SendDrawStart();
        break;
    case TSeatAction::saDrawStopped:
        Session.SendDrawStop(action.RipsDrawn);
        break;
    case TSeatAction::saRip:
        Session.SendRip(action.Col, action.Row);
        break;
    }
}

void TRemoteSeat::Stop() {
    StepTimer->stop();
    Stuck.invalidate();
    Queue.clear();
    if (Marking) Flow.HideMark();
    Marking = false;
    ++MarkNumber;
}

void TRemoteSeat::Arrived(const TSeatAction& action) {
    Queue.push_back(action);
    Pump();
}

void TRemoteSeat::Retry(int ms) {
    // A wait in progress is only ever shortened: with 10 ms remaining a request for 20 changes
    // nothing, with 70 remaining it restarts at 20.
    if (!StepTimer->isActive() || StepTimer->remainingTime() > ms) StepTimer->start(ms);
}

void TRemoteSeat::Pump() {
    while (!Queue.empty() && !Marking && PlayHead()) {
    }
    if (Queue.empty() || Marking) {
        Stuck.invalidate();
        return;
    }
    const TTurnPhase phase = Flow.Match().State().Phase;
    // The clock measures only waiting without an excuse, so a hold-up or a running tear resets it
    // and the full StuckMs must pass again afterwards.
    if (Flow.HeldUp(false) || phase == tpRipRunning) {
        Stuck.invalidate();
    } else if (!Stuck.isValid()) {
        Stuck.start();
    } else if (Stuck.elapsed() >= StuckMs) {
        // Stop comes before the signal, so receivers of Diverged find the queue empty and no retry
        // scheduled.
        Stop();
        emit Diverged();
        return;
    }
    Retry(WaitMs);
}

// Plays the first waiting action when the local match has come to it; false to wait.
bool TRemoteSeat::PlayHead() {
    // A copy, because pop_front destroys the queued element while its fields are still needed
    // below.
    const TSeatAction action = Queue.front();
    const auto& s = Flow.Match().State();
    if (s.CurrentSide != OwnSide || s.Phase == tpNamesEntry || s.Phase == tpMatchOver) return false;
    switch (action.Kind) {
    case TSeatAction::saHandoverAcknowledged:
        // The person here may have closed the other player's handover window already.
        if (s.Phase == tpHandover) {
            if (Flow.HeldUp(false)) return false;
            Flow.AcknowledgeHandover();
            // The phase is read again after the call; if the handover is still up, the action
            // stays queued for another try.
            if (Flow.Match().State().Phase == tpHandover) return false;
        }
        Queue.pop_front();
        return true;
    case TSeatAction::saDrawStarted:
        if (s.Phase != tpAwaitDraw || Flow.HeldUp(true)) return false;
        Queue.pop_front();
        Flow.PressDraw();
        DrawShown.start();
        return true;
    case TSeatAction::saDrawStopped: {
        if (s.Phase != tpDrawing || Flow.HeldUp(true)) return false;
        // "СТОП" shows for at least one tick of the draw, however soon it came.
        const int shown = int(DrawShown.isValid() ? DrawShown.elapsed() : 0);
        if (shown < Flow.DrawInterval()) {
            // With an interval of 100 ms and 30 shown this asks for 70, which Pump then cuts to
            // WaitMs, so the test simply repeats until the interval is over.
            Retry(Flow.DrawInterval() - shown);
            return false;
        }
        Queue.pop_front();
        Flow.StopDrawAt(action.RipsDrawn);
        return true;
    }
    case TSeatAction::saRip:
        if (s.Phase != tpRipping || Flow.HeldUp(true)) return false;
        Queue.pop_front();
        Flow.MarkCell(action.Col, action.Row);
        Marking = true;
        QTimer::singleShot(MarkMs, this,
                           [this, number = ++MarkNumber, col = action.Col, row = action.Row] {
                               if (number == MarkNumber) TearMarked(col, row);
                           });
        // False ends Pump's loop although the action was taken; with Marking set Pump starts no
        // retry, and TearMarked resumes the queue.
        return false;
    }
    return false;
}

void TRemoteSeat::TearMarked(int col, int row) {
    if (!Marking) return; // stopped meanwhile
    Marking = false;
    Flow.HideMark();
    const auto& s = Flow.Match().State();
    // The turn may have moved on while the mark was up; the rip has already left the queue, so it
    // is then dropped.
    if (s.CurrentSide == OwnSide && s.Phase == tpRipping) {
        emit RemoteRipStarted(col, row);
        Flow.Rip(col, row);
    }
    Pump();
}

} // namespace zel::win
