// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/net/Seat.h"

#include "net/MatchSync.h"

#include <QTimer>

namespace zel::net::test {

// Plays one side of a network match by script, and offers a bare socket peer for tests that bypass
// the session. The seat keeps its own Game beside the session's referee: remote signals are
// applied to Game, while Step makes a local move in Game and sends it through Session. Check then
// compares digests of the two. Schedule queues one Step per pass of the event loop, so an event
// loop must be running for play to go on.
TScriptedSeat::TScriptedSeat(TNetSession& session, const QString& name, std::uint64_t seed,
                             TPlayerKind kind)
    : Session(session), Random(seed), Kind(kind), Name(name) {
    connect(&Session, &TNetSession::Joined, this, [this] { Session.SendNamesReady(Name); });
    // The host's session has joined before its seat exists.
    if (Session.Stage() == ssNames)
        QTimer::singleShot(0, this, [this] { Session.SendNamesReady(Name); });
    connect(&Session, &TNetSession::MatchStarting, this, [this](quint64 seed) {
        // Both names come from the referee, since the seat itself knows just its own.
        const TMatchState& referee = Session.State();
        Game.SetPlayerNames(referee.PlayerName[sdRoaches], referee.PlayerName[sdFlies]);
        // The deal has its own source made from the announced seed, separate from Random, which
        // drives this seat's draws and choices.
        TDealRandom deal(seed);
        Game.StartMatch(deal);
        ++MatchesStarted;
        Check();
        Schedule();
    });
    // This handler and the two draw handlers do not schedule a step: the remote side is still to
    // act. A remote rip does, because the turn may pass here or the match end.
    connect(&Session, &TNetSession::RemoteAcknowledge, this, [this] {
        Game.AcknowledgeHandover();
        Check();
    });
    connect(&Session, &TNetSession::RemoteDrawStart, this, [this] {
        Game.BeginDraw();
        Check();
    });
    connect(&Session, &TNetSession::RemoteDrawStop, this, [this](int count) {
        Game.EndDrawAt(count);
        Check();
    });
    connect(&Session, &TNetSession::RemoteRip, this, [this](int col, int row) {
        if (OnRemoteRip) OnRemoteRip(col, row);
        // The callback above may have closed the session; the rip is then left unapplied.
        if (Session.Stage() == ssClosed) return;
        if (!Game.BeginRip(col, row)) Diverged = true;
        Game.CompleteRip(col, row);
        Check();
        Schedule();
    });
    connect(&Session, &TNetSession::RemoteAgain, this, [this] { Schedule(); });
    connect(&Session, &TNetSession::TurnChecked, this, [this] { ++TurnsChecked; });
}

// Diverged is set here and not cleared, so one disagreement marks the seat for good.
void TScriptedSeat::Check() {
    // Everything announced has been applied here: the two matches stand at the same point.
    if (StateDigest(Game.State()) != StateDigest(Session.State())) Diverged = true;
}

void TScriptedSeat::Schedule() {
    // Requests made while a step is pending merge into it.
    if (Scheduled) return;
    Scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Step, because Step calls Schedule itself; with the flag still set, play
        // would stop after one move.
        Scheduled = false;
        Step();
    });
}

void TScriptedSeat::Step() {
    const TMatchState& s = Game.State();
    if (Session.Stage() == ssOver) {
        // With MatchesToPlay at 2, the first match ends with 1 < 2 and asks for another; the
        // second ends with 2 < 2 and stops. The MatchStarting handler resumes play.
        if (MatchesStarted < MatchesToPlay) Session.SendAgain();
        return;
    }
    if (Session.Stage() != ssPlaying || s.CurrentSide != Session.LocalSide()) return;
    // When Cheat takes the step, nothing is checked or scheduled afterwards.
    if (Cheat && Cheat(s)) return;
    switch (s.Phase) {
    case tpHandover:
        Game.AcknowledgeHandover();
        Session.SendAcknowledge();
        break;
    case tpAwaitDraw:
        Game.BeginDraw();
        Session.SendDrawStart();
        break;
    case tpDrawing:
        for (int i = DrawTicksBeforeStop(Random); i > 0; --i)
            Game.DrawTick();
        // The count is read and sent before EndDraw closes the draw.
        Session.SendDrawStop(Game.State().RipsLeft);
        Game.EndDraw();
        break;
    case tpRipping: {
        const auto cell = ChooseRip(Kind, s, Random);
        if (!cell || !Game.BeginRip(cell->Col, cell->Row)) {
            Diverged = true;
            return;
        }
        // Sent between BeginRip and CompleteRip, so the cell goes out before the local field
        // changes for good.
        if (!Session.SendRip(cell->Col, cell->Row)) Diverged = true;
        Game.CompleteRip(cell->Col, cell->Row);
        if (AfterLocalRip) AfterLocalRip(cell->Col, cell->Row);
        break;
    }
    default:
        return;
    }
    Check();
    Schedule();
}

TRawPeer::TRawPeer(quint16 port, const QHostAddress& address, const QHostAddress& from) {
    connect(&Socket, &QTcpSocket::readyRead, this, &TRawPeer::Read);
    // A source address has to be bound before connecting; a null one leaves the choice to the
    // system.
    if (!from.isNull()) Socket.bind(from);
    Socket.connectToHost(address, port);
}

void TRawPeer::SendBytes(const QByteArray& bytes) {
    Socket.write(bytes);
    Socket.flush();
}

void TRawPeer::SendHello(const QString& code, int version) {
    TMessage hello = Message(mkHello);
    hello.Version = version;
    hello.GameVersion = QStringLiteral("test");
    hello.Code = code;
    hello.Name = QStringLiteral("ГОСТЬ");
    Send(hello);
}

void TRawPeer::Read() {
    const QByteArray bytes = Socket.readAll();
    BytesIn += bytes.size();
    Reader.Append(bytes.constData(), bytes.size());
    QByteArray payload;
    for (;;) {
        const auto r = Reader.Next(payload);
        // Part of a frame stays in Reader until more bytes come: two and a half frames give two
        // messages now and the third later.
        if (r == TFrameReader::frNeedMore) return;
        // A reader error and a payload that does not decode both end up as an empty result, and so
        // as BadInput.
        const auto m = r == TFrameReader::frFrame ? DecodePayload(payload) : std::nullopt;
        if (!m) {
            BadInput = true;
            return;
        }
        Received.push_back(*m);
    }
}

bool TRawPeer::Has(TMessageKind kind) const {
    return Last(kind) != nullptr;
}

// Searches from the newest back. The pointer leads into Received and may dangle once Read appends
// another message.
const TMessage* TRawPeer::Last(TMessageKind kind) const {
    for (auto it = Received.rbegin(); it != Received.rend(); ++it)
        if (it->Kind == kind) return &*it;
    return nullptr;
}

TMessage Message(TMessageKind kind) {
    TMessage m;
    m.Kind = kind;
    return m;
}

} // namespace zel::net::test
