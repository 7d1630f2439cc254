// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Match.h"
#include "net/MatchSync.h"
#include "net/Protocol.h"
#include "net/Texts.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class QTcpSocket;

namespace zel::net {

// The host plays the roaches (player 1), the guest the flies (player 2).
enum TNetRole : std::uint8_t { nrHost, nrGuest };

enum TSessionStage : std::uint8_t {
    ssConnecting, // the guest's socket is connecting
    ssHandshake,  // connected, the code not yet accepted
    ssNames,      // joined: both players type their names
    ssPlaying,    // a match runs
    ssOver,       // the match is over: "Еще раз" or leave
    ssClosed,     // the connection is gone; the session does nothing more
};

// How the session ended, for the UI's message.
enum TSessionEnd : std::uint8_t {
    seNone,
    seLocalLeave,    // Leave() was called
    sePeerLeft,      // the other player left
    sePeerLost,      // the connection fell or went silent
    seRefused,       // the host refused the guest (or the host refused this guest)
    seConnectFailed, // the guest found no host
    seProtocolError, // the peer broke the protocol or the rules
    seMismatch,      // the two machines' states differ
};

// Timing of the connection; tests shorten it. A slow, lossy link holds a whole message back
// while TCP resends what was lost, the later ones waiting behind it; the peer's machine still
// sends packets meanwhile (its heartbeats, resent segments, acknowledgements). So the peer is
// lost when its machine sends nothing at all for SilenceMs (the link is dead), or when its
// machine answers but not a byte comes from its program for StallMs (the program is gone).
struct TNetTiming {
    int HeartbeatMs = 2000;  // a heartbeat this often, whatever else is sent
    int SilenceMs = 7000;    // not a packet from the peer's machine this long: the peer is lost
    int StallMs = 30000;     // not a byte of the peer's messages this long: the peer is lost
    int ConnectMs = 20000;   // the guest's connection must be made within this (TCP's own tries)
    int HandshakeMs = 10000; // and then join within this
};

// One side of a network match: the connection, the handshake, and a referee match that every
// action, local or remote, goes through in order. An incoming action is checked by the
// referee's rules first and announced only when it is allowed; the game's own match follows
// the announcements at its own pace (animations), and should reach the same state:
// StateDigest(game's state) == TurnDigest() at each turn's end.
//
// Never delete a session from one of its own signals' slots: use deleteLater().
class TNetSession : public QObject {
    Q_OBJECT
  public:
    // A guest's session: call Join.
    explicit TNetSession(QObject* parent = nullptr);
    ~TNetSession() override;

    void SetTiming(const TNetTiming& timing) { Timing = timing; }
    void SetGameVersion(const QString& version) { GameVersion = version; }
    // The protocol version announced in the handshake: only tests speak another one.
    void SetProtocolVersion(int version) { OwnProtocol = version; }
    // Where the host takes each deal's seed from (the system's random source by default).
    using TSeedSource = std::function<std::uint64_t()>;
    void SetSeedSource(TSeedSource source) { SeedSource = std::move(source); }
    // The digest this side computes (StateDigest by default): tests make one side differ.
    using TDigestFunction = std::function<std::uint64_t(const TMatchState&)>;
    void SetDigestFunction(TDigestFunction digest) { DigestOf = std::move(digest); }

    // The guest connects and sends its handshake; Joined or Refused or ConnectFailed follow.
    void Join(const THostPort& where, const QString& code, const QString& name);

    // The host's side of an accepted connection: reads the guest's handshake; `checkCode`
    // decides on its code (nothing: welcome; else the refusal to send).
    using TCodeCheck = std::function<std::optional<TRefusal>(const QString& code)>;
    void Serve(QTcpSocket* socket, const QString& name, TCodeCheck checkCode);

    TNetRole Role() const { return OwnRole; }
    TSide LocalSide() const { return OwnRole == nrHost ? sdRoaches : sdFlies; }
    TSide RemoteSide() const { return Opponent(LocalSide()); }
    TSessionStage Stage() const { return StageNow; }
    TSessionEnd End() const { return EndNow; }
    QString PeerName() const { return Peer; }
    QString PeerGameVersion() const { return PeerVersion; }
    // The referee: the match as the actions so far have left it.
    const TMatchState& State() const { return Referee.State(); }
    int TurnsDone() const { return Turns; }
    std::uint64_t TurnDigest() const { return LastDigest; }
    std::uint64_t Seed() const { return DealSeed; }
    qint64 BytesSent() const { return Sent; }
    qint64 BytesReceived() const { return Received; }

    // The local player's actions. Each is checked by the referee first: false (and nothing
    // sent) when the rules do not allow it now, e.g. in the other player's turn.
    bool SendNamesReady(const QString& name);
    bool SendAcknowledge();
    bool SendDrawStart();
    bool SendDrawStop(int count);
    bool SendRip(int col, int row);
    bool SendAgain();
    // Leaves the network match: the peer is told, the connection closed.
    void Leave();
    // Closes the connection without a word (a host making room for another guest).
    void Drop();
    // Sends a message as it is, past the referee: for tests of what the other side refuses.
    void SendUnchecked(const TMessage& m) { Send(m); }

  signals:
    // The handshake is done: both know each other's name.
    void Joined(const QString& peerName);
    void RemoteNamesReady(const QString& name);
    // Both players are ready (or both asked for another match): deal from TDealRandom(seed)
    // with the names the referee holds.
    void MatchStarting(quint64 seed);
    void RemoteAcknowledge();
    void RemoteDrawStart();
    void RemoteDrawStop(int count);
    void RemoteRip(int col, int row);
    void RemoteAgain();
    // Both digests of a turn agree.
    void TurnChecked(int turn);
    // The guest was refused by the host.
    void Refused(TRefusal reason, const QString& text);
    // The guest found no host to talk to.
    void ConnectFailed(const QString& text);
    // The other player left, or the connection was lost.
    void PeerLeft(TSessionEnd why, const QString& text);
    // The peer broke the protocol or the rules, or the states differ; the match is over.
    void ProtocolError(const QString& text);
    // Once, when the connection is gone for whatever reason (after the signals above).
    void Closed();

  private:
    void Attach(QTcpSocket* socket);
    void ReadIncoming();
    void Handle(const TMessage& m);
    void HandleHandshake(const TMessage& m);
    void HandleAction(const TMessage& m);
    void Send(const TMessage& m);
    void Fault(TFault fault);
    void Finish(TSessionEnd why, const QString& text, std::optional<TLeaveReason> tellPeer);
    void Enter(TSessionStage stage);
    void CheckSilence();
    void SocketGone();
    void MaybeStartMatch();
    void StartMatchWith(std::uint64_t seed);
    bool ApplyRip(int col, int row);
    void AfterAction();

    TNetRole OwnRole = nrGuest;
    TSessionStage StageNow = ssConnecting;
    TSessionEnd EndNow = seNone;
    TNetTiming Timing;
    int OwnProtocol = ProtocolVersion;
    QString GameVersion;
    QString OwnName;
    QString Peer;
    QString PeerVersion;
    QString PeerHost;
    quint16 PeerPort = 0;
    QString Code;
    TCodeCheck CheckCode;
    TSeedSource SeedSource;
    TDigestFunction DigestOf = StateDigest;

    QTcpSocket* Socket = nullptr;
    TFrameReader Reader;
    QTimer HeartbeatTimer;
    QTimer WatchTimer;
    QElapsedTimer LastHeard; // since the last byte from the peer (in the handshake: its start)
    bool Processing = false;

    TSeededRandom UnusedRandom{0}; // the referee never draws: counts arrive as numbers
    TMatch Referee{UnusedRandom};
    std::uint64_t DealSeed = 0;
    bool LocalReady = false;
    bool RemoteReady = false;
    QString LocalName;
    QString RemoteName;
    int Turns = 0;
    std::uint64_t LastDigest = 0;
    std::deque<std::pair<int, std::uint64_t>> Unconfirmed; // own digests awaiting the peer's
    qint64 Sent = 0;
    qint64 Received = 0;
};

} // namespace zel::net
