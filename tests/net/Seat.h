// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test support for network play: a scripted player at one end of a session, keeping its own
// game match as a window would, and a raw peer that speaks frames by hand.

#include "core/Computer.h"
#include "core/Match.h"
#include "net/Session.h"

#include <QTcpSocket>

#include <functional>
#include <vector>

namespace zel::net::test {

// Plays its side through the session: names, handovers, draws (from its own seeded source)
// and rips chosen by the core's computer player, one step per event-loop pass. Remote actions
// are applied to its game match as they are announced. After every step the game match and
// the session's referee must agree.
class TScriptedSeat : public QObject {
    Q_OBJECT
  public:
    TScriptedSeat(TNetSession& session, const QString& name, std::uint64_t seed,
                  TPlayerKind kind = pkGreedy);

    TNetSession& Session;
    TSeededRandom Random;
    TMatch Game{Random};
    TPlayerKind Kind;
    QString Name;
    int MatchesToPlay = 1; // "Еще раз" until this many matches have started
    int MatchesStarted = 0;
    int TurnsChecked = 0;
    bool Diverged = false; // the game match and the referee once disagreed
    // Called after each local rip is sent, before anything else happens.
    std::function<void(int col, int row)> AfterLocalRip;
    // Called as a remote rip arrives, before it is applied.
    std::function<void(int col, int row)> OnRemoteRip;
    // Asked before each local step of a match: true takes the step's place (a rule broken).
    std::function<bool(const TMatchState& game)> Cheat;

  private:
    void Step();
    void Schedule();
    void Check();
    bool Scheduled = false;
};

// A hand-driven peer: raw bytes or framed messages out, decoded messages in.
class TRawPeer : public QObject {
    Q_OBJECT
  public:
    // From the address given, or any.
    explicit TRawPeer(quint16 port, const QHostAddress& address = QHostAddress::LocalHost,
                      const QHostAddress& from = {});
    QTcpSocket Socket;
    TFrameReader Reader;
    std::vector<TMessage> Received;
    qint64 BytesIn = 0;
    bool BadInput = false;

    bool Connected() const { return Socket.state() == QAbstractSocket::ConnectedState; }
    void SendBytes(const QByteArray& bytes);
    void Send(const TMessage& m) { SendBytes(EncodeFrame(m)); }
    // The handshake as a guest of this version, with this code.
    void SendHello(const QString& code, int version = ProtocolVersion);
    bool Has(TMessageKind kind) const;
    const TMessage* Last(TMessageKind kind) const;

  private:
    void Read();
};

TMessage Message(TMessageKind kind);

} // namespace zel::net::test
