// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Session.h"

#include <QRandomGenerator>
#include <QTcpSocket>

#include <algorithm>
#include <limits>

#if defined(__linux__)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace zel::net {

namespace {

constexpr qint64 ReadChunk = 8192;
constexpr qint64 SocketReadBuffer = 16384;
constexpr std::size_t MaxUnconfirmedTurns = 8; // the peer's digest is one turn behind at most

// Length is counted in UTF-16 units. Control and format characters, such as line breaks or
// text-direction marks, fail the name; an empty one passes.
bool NameFits(const QString& name) {
    if (name.size() > MaxNameLength) return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

TUnreachable Unreachable(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return urNotFound;
    case QAbstractSocket::ConnectionRefusedError:
        return urRefused;
    case QAbstractSocket::NetworkError: // no route to the machine or its network
        return urNoRoute;
    case QAbstractSocket::SocketTimeoutError:
        return urSilent;
    default:
        return urOther;
    }
}

// A match sends a few small messages now and then: each goes at once (no waiting to fill a
// segment), and a lost one is resent after one retransmission timeout each time, not after
// timeouts doubling to several seconds, while so few are in flight (Linux's thin streams).
void TuneForSmallMessages(QTcpSocket& socket) {
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
#if defined(__linux__) && defined(TCP_THIN_LINEAR_TIMEOUTS)
    const int on = 1;
    setsockopt(int(socket.socketDescriptor()), IPPROTO_TCP, TCP_THIN_LINEAR_TIMEOUTS, &on,
               sizeof on);
#endif
}

// Milliseconds since the peer's machine last sent anything on this connection (data, a resent
// segment or an acknowledgement, in order or not), as the system's TCP counts them; nothing
// where the system cannot say.
std::optional<qint64> SinceLastPacket(const QTcpSocket& socket) {
#if defined(__linux__)
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0) return std::nullopt;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(int(fd), IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return std::nullopt;
    // The smaller figure is the more recent packet: data 9000 ms ago and an acknowledgement 1500
    // ms ago give 1500.
    return std::min<qint64>(info.tcpi_last_data_recv, info.tcpi_last_ack_recv);
#else
    (void)socket;
    return std::nullopt;
#endif
}

} // namespace

TNetSession::TNetSession(QObject* parent)
    : QObject(parent), GameVersion(QStringLiteral(ZELVARY_VERSION)) {
    HeartbeatTimer.callOnTimeout(this, [this] {
        TMessage beat;
        beat.Kind = mkHeartbeat;
        Send(beat);
    });
    WatchTimer.callOnTimeout(this, &TNetSession::CheckSilence);
}

TNetSession::~TNetSession() {
    if (Socket) Socket->abort();
}

void TNetSession::Attach(QTcpSocket* socket) {
    Socket = socket;
    Socket->setParent(this);
    Socket->setReadBufferSize(SocketReadBuffer);
    connect(Socket, &QTcpSocket::readyRead, this, &TNetSession::ReadIncoming);
    connect(Socket, &QTcpSocket::disconnected, this, &TNetSession::SocketGone);
    // A failed connection attempt reports only an error, as there was nothing to disconnect. A
    // close by the peer also emits disconnected, so that error is left to the connection above.
    connect(Socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (StageNow == ssConnecting)
            Finish(seConnectFailed, text::CannotReach(PeerHost, PeerPort, Unreachable(error)),
                   std::nullopt);
        else if (error != QAbstractSocket::RemoteHostClosedError)
            SocketGone();
    });
    LastHeard.start();
    // Checks run at a fifth of the shorter limit, so a timeout is noticed soon after it passes: by
    // default min(7000, 10000) / 5 = 1400 ms. The floor of 10 keeps shortened timings from giving
    // a zero interval.
    WatchTimer.start(std::max(10, std::min(Timing.SilenceMs, Timing.HandshakeMs) / 5));
}

void TNetSession::Join(const THostPort& where, const QString& code, const QString& name) {
    OwnRole = nrGuest;
    Code = code;
    OwnName = name;
    PeerHost = where.Host;
    PeerPort = where.Port;
    Enter(ssConnecting);
    auto* socket = new QTcpSocket(this);
    Attach(socket);
    connect(socket, &QTcpSocket::connected, this, [this] {
        TuneForSmallMessages(*Socket);
        Enter(ssHandshake);
        LastHeard.restart(); // the handshake's own time starts now
        TMessage hello;
        hello.Kind = mkHello;
        hello.Version = OwnProtocol;
        hello.GameVersion = GameVersion;
        hello.Code = Code;
        hello.Name = OwnName.left(MaxNameLength);
        Send(hello);
    });
    socket->connectToHost(where.Host, where.Port);
}

void TNetSession::Serve(QTcpSocket* socket, const QString& name, TCodeCheck checkCode) {
    OwnRole = nrHost;
    OwnName = name.left(MaxNameLength);
    CheckCode = std::move(checkCode);
    PeerHost = socket->peerAddress().toString();
    Attach(socket);
    TuneForSmallMessages(*Socket);
    Enter(ssHandshake);
    // Bytes that came before Attach connected readyRead may already have been signalled, and a
    // guest waiting for its answer sends no more, so they are read here.
    if (Socket->bytesAvailable() > 0) ReadIncoming();
}

// Both waits, for names and for another match, use the same two flags. They are cleared on
// entering either stage, since flags left true by the last start would make SendAgain refuse and
// the peer's mkAgain a fault.
void TNetSession::Enter(TSessionStage stage) {
    StageNow = stage;
    if (stage == ssNames || stage == ssOver) {
        LocalReady = false;
        RemoteReady = false;
    }
}

// After ssClosed nothing is written, so Finish sends its leave message before it changes the
// stage. flush hands the frame to the system now instead of at a later turn of the event loop.
void TNetSession::Send(const TMessage& m) {
    if (!Socket || StageNow == ssClosed) return;
    const QByteArray frame = EncodeFrame(m);
    Sent += frame.size();
    Socket->write(frame);
    Socket->flush();
}

// Takes frames out of the stream until none is complete or the session closes. Processing stops a
// nested call, for instance when a slot run by Handle spins an event loop, from handling a later
// message in the middle of an earlier one.
void TNetSession::ReadIncoming() {
    if (Processing || !Socket || !Socket->isOpen()) return;
    Processing = true;
    while (StageNow != ssClosed) {
        // Reading pauses once a whole largest frame is held, so Reader's buffer stays below one
        // such frame plus a chunk of 8192 bytes.
        if (Reader.Buffered() < FrameHeaderBytes + MaxFrameBytes) {
            const QByteArray chunk = Socket->read(ReadChunk);
            Received += chunk.size();
            // During the handshake bytes do not restart the clock, so a peer sending one byte at a
            // time cannot stretch HandshakeMs.
            if (!chunk.isEmpty() && StageNow >= ssNames) LastHeard.restart();
            Reader.Append(chunk.constData(), chunk.size());
        }
        QByteArray payload;
        const auto result = Reader.Next(payload);
        if (result == TFrameReader::frBadFrame) {
            Fault(ftUnreadable);
            break;
        }
        if (result == TFrameReader::frNeedMore) {
            if (Socket->bytesAvailable() == 0) break;
            continue;
        }
        const std::optional<TMessage> m = DecodePayload(payload);
        if (!m) {
            Fault(ftUnreadable);
            break;
        }
        Handle(*m);
    }
    Processing = false;
}

// Routes by stage: until the join everything is handshake. A heartbeat needs no work, as
// ReadIncoming restarted LastHeard when its bytes came in.
void TNetSession::Handle(const TMessage& m) {
    if (StageNow == ssHandshake || StageNow == ssConnecting) return HandleHandshake(m);
    if (m.Kind == mkHeartbeat) return;
    if (m.Kind == mkLeave) {
        if (m.Reason == lrMismatch) return Finish(seMismatch, text::Mismatch(), std::nullopt);
        if (m.Reason == lrFault)
            return Finish(seProtocolError, text::ProtocolFault(ftPeerFault), std::nullopt);
        return Finish(sePeerLeft, text::PeerLeft(), std::nullopt);
    }
    HandleAction(m);
}

void TNetSession::HandleHandshake(const TMessage& m) {
    if (OwnRole == nrHost) {
        // Not a guest of ours: closed without a word, and no game data.
        if (m.Kind != mkHello) return Finish(seProtocolError, {}, std::nullopt);
        std::optional<TRefusal> refusal;
        // The version is compared first: with another protocol the code is not checked at all, so
        // CheckCode does not see that attempt.
        if (m.Version != OwnProtocol)
            refusal = rfWrongVersion;
        else if (CheckCode)
            refusal = CheckCode(m.Code);
        if (refusal) {
            TMessage answer;
            answer.Kind = mkRefusal;
            answer.Reason = *refusal;
            answer.Version = OwnProtocol;
            Send(answer);
            const QString why = *refusal == rfWrongVersion
                                    ? text::VersionMismatch(OwnProtocol, int(m.Version))
                                    : text::WrongCode();
            emit Refused(*refusal, why);
            return Finish(seRefused, why, std::nullopt);
        }
        Peer = m.Name;
        PeerVersion = m.GameVersion;
        TMessage welcome;
        welcome.Kind = mkWelcome;
        welcome.Version = OwnProtocol;
        welcome.GameVersion = GameVersion;
        welcome.Name = OwnName;
        Send(welcome);
    } else if (m.Kind == mkRefusal) {
        QString why;
        switch (m.Reason) {
        case rfWrongVersion:
            why = text::VersionMismatch(OwnProtocol, int(m.Version));
            break;
        case rfLocked:
            why = text::LockedOut();
            break;
        case rfBusy:
            why = text::HostBusy();
            break;
        default:
            why = text::WrongCode();
            break;
        }
        emit Refused(static_cast<TRefusal>(m.Reason), why);
        return Finish(seRefused, why, std::nullopt);
    } else if (m.Kind == mkWelcome && m.Version == OwnProtocol) {
        Peer = m.Name;
        PeerVersion = m.GameVersion;
    } else if (m.Kind == mkWelcome) {
        const QString why = text::VersionMismatch(OwnProtocol, int(m.Version));
        emit Refused(rfWrongVersion, why);
        return Finish(seRefused, why, std::nullopt);
    } else {
        return Finish(seConnectFailed, text::NoAnswer(PeerHost), std::nullopt);
    }
    Enter(ssNames);
    // The watch changes from handshake limits to those of a joined session: min(7000 / 7, 30000 /
    // 7) = 1000 ms by default. LastHeard restarts so time spent joining does not count as silence.
    LastHeard.restart();
    WatchTimer.start(std::max(10, std::min(Timing.SilenceMs / 7, Timing.StallMs / 7)));
    HeartbeatTimer.start(Timing.HeartbeatMs);
    emit Joined(Peer);
}

// Match actions pass the same gates: stage, then turn and phase, then the values; after that the
// referee is moved and the signal emitted. A failed gate ends the session through Fault, so the
// game does not hear of a forbidden action.
void TNetSession::HandleAction(const TMessage& m) {
    const TMatchState& s = Referee.State();
    const bool remoteTurn = StageNow == ssPlaying && s.CurrentSide == RemoteSide();
    switch (m.Kind) {
    case mkNamesReady:
        if (StageNow != ssNames || RemoteReady) return Fault(ftOutOfOrder);
        RemoteReady = true;
        RemoteName = m.Name;
        Peer = m.Name;
        emit RemoteNamesReady(m.Name);
        return MaybeStartMatch();
    case mkAgain:
        if (StageNow != ssOver || RemoteReady) return Fault(ftOutOfOrder);
        RemoteReady = true;
        emit RemoteAgain();
        return MaybeStartMatch();
    case mkSeed:
        // The host sends its ready message before the seed and the stream keeps order, so for a
        // guest both flags are already set when a proper seed arrives.
        if (OwnRole != nrGuest || (StageNow != ssNames && StageNow != ssOver) || !LocalReady ||
            !RemoteReady)
            return Fault(ftOutOfOrder);
        StartMatchWith(m.Seed);
        emit MatchStarting(m.Seed);
        return;
    case mkAcknowledge:
        if (StageNow != ssPlaying) return Fault(ftOutOfOrder);
        if (!remoteTurn || s.Phase != tpHandover) return Fault(ftOutOfTurn);
        Referee.AcknowledgeHandover();
        emit RemoteAcknowledge();
        return;
    case mkDrawStart:
        if (StageNow != ssPlaying) return Fault(ftOutOfOrder);
        if (!remoteTurn || s.Phase != tpAwaitDraw) return Fault(ftOutOfTurn);
        Referee.BeginDraw();
        emit RemoteDrawStart();
        return;
    case mkDrawStop:
        if (StageNow != ssPlaying) return Fault(ftOutOfOrder);
        if (!remoteTurn || s.Phase != tpDrawing) return Fault(ftOutOfTurn);
        if (m.Count < 1 || m.Count > MaxRipsPerTurn) return Fault(ftBadCount);
        Referee.EndDrawAt(int(m.Count));
        emit RemoteDrawStop(int(m.Count));
        return;
    case mkRip: {
        if (StageNow != ssPlaying) return Fault(ftOutOfOrder);
        if (!remoteTurn || s.Phase != tpRipping) return Fault(ftOutOfTurn);
        if (m.Col < 0 || m.Col >= FieldCols || m.Row < 0 || m.Row >= FieldRows ||
            !Referee.CanStartRip(int(m.Col), int(m.Row)))
            return Fault(ftNotPlain);
        ApplyRip(int(m.Col), int(m.Row));
        emit RemoteRip(int(m.Col), int(m.Row));
        // A slot on RemoteRip may have called Leave or Drop; the turn is then not counted and no
        // digest sent.
        if (StageNow == ssClosed) return;
        return AfterAction();
    }
    case mkDigest: {
        // Own digests are confirmed oldest first. The peer's does not come before ours is queued:
        // a digest follows a rip, which this side applies before it reads the peer's digest for
        // it. There is no stage test, as the last turn's digest may arrive in ssOver.
        if (Unconfirmed.empty() || Unconfirmed.front().first != m.Turn) return Fault(ftBadDigest);
        const auto [turn, digest] = Unconfirmed.front();
        Unconfirmed.pop_front();
        if (digest != m.Digest) return Finish(seMismatch, text::Mismatch(), lrMismatch);
        emit TurnChecked(turn);
        return;
    }
    default:
        return Fault(ftOutOfOrder);
    }
}

// The referee has no animation to wait for, so the start and end of a rip run together. Both
// callers have asked CanStartRip beforehand and ignore the result.
bool TNetSession::ApplyRip(int col, int row) {
    if (!Referee.BeginRip(col, row)) return false;
    Referee.CompleteRip(col, row);
    return true;
}

void TNetSession::AfterAction() {
    const TTurnPhase phase = Referee.State().Phase;
    if (phase != tpHandover && phase != tpMatchOver) return;
    ++Turns;
    LastDigest = DigestOf(Referee.State());
    // Eight turns awaiting confirmation mean the peer's digests have stopped coming; the ninth
    // ends the session, which also bounds the queue.
    if (Unconfirmed.size() >= MaxUnconfirmedTurns) return Fault(ftBadDigest);
    Unconfirmed.emplace_back(Turns, LastDigest);
    TMessage digest;
    digest.Kind = mkDigest;
    digest.Turn = Turns;
    digest.Digest = LastDigest;
    Send(digest);
    if (phase == tpMatchOver) Enter(ssOver);
}

// Called when either side becomes ready; the call that finds both flags set starts the match. The
// guest returns here and waits for mkSeed, so there is one source for the deal.
void TNetSession::MaybeStartMatch() {
    if (OwnRole != nrHost || !LocalReady || !RemoteReady) return;
    if (StageNow != ssNames && StageNow != ssOver) return;
    // The top bit is cleared, so the seed fits a signed 64-bit integer: all ones become 2^63 - 1.
    const std::uint64_t seed =
        (SeedSource ? SeedSource() : QRandomGenerator::system()->generate64()) &
        std::uint64_t(std::numeric_limits<qint64>::max());
    TMessage m;
    m.Kind = mkSeed;
    m.Seed = seed;
    Send(m);
    StartMatchWith(seed);
    emit MatchStarting(seed);
}

// Both machines must build the same state, so names go in as host then guest, not local then
// remote. Clearing Unconfirmed loses no check: the peer sends its last digest before its mkAgain,
// so that digest has been compared by the time a new match can start.
void TNetSession::StartMatchWith(std::uint64_t seed) {
    DealSeed = seed;
    const QString& hostName = OwnRole == nrHost ? LocalName : RemoteName;
    const QString& guestName = OwnRole == nrHost ? RemoteName : LocalName;
    Referee.SetPlayerNames(hostName.toStdString(), guestName.toStdString());
    TDealRandom deal(seed);
    Referee.StartMatch(deal);
    Turns = 0;
    Unconfirmed.clear();
    LastDigest = DigestOf(Referee.State());
    Enter(ssPlaying);
}

bool TNetSession::SendNamesReady(const QString& name) {
    if (StageNow != ssNames || LocalReady || !NameFits(name)) return false;
    LocalReady = true;
    LocalName = name;
    TMessage m;
    m.Kind = mkNamesReady;
    m.Name = name;
    Send(m);
    MaybeStartMatch();
    return true;
}

// The tests mirror the peer's in HandleAction, so an action accepted here is one the peer's
// referee, in the same state, accepts too. On false neither the referee nor the peer has been
// touched.
bool TNetSession::SendAcknowledge() {
    const TMatchState& s = Referee.State();
    if (StageNow != ssPlaying || s.CurrentSide != LocalSide() || s.Phase != tpHandover)
        return false;
    Referee.AcknowledgeHandover();
    TMessage m;
    m.Kind = mkAcknowledge;
    Send(m);
    return true;
}

bool TNetSession::SendDrawStart() {
    const TMatchState& s = Referee.State();
    if (StageNow != ssPlaying || s.CurrentSide != LocalSide() || s.Phase != tpAwaitDraw)
        return false;
    Referee.BeginDraw();
    TMessage m;
    m.Kind = mkDrawStart;
    Send(m);
    return true;
}

bool TNetSession::SendDrawStop(int count) {
    const TMatchState& s = Referee.State();
    if (StageNow != ssPlaying || s.CurrentSide != LocalSide() || s.Phase != tpDrawing ||
        count < 1 || count > MaxRipsPerTurn)
        return false;
    Referee.EndDrawAt(count);
    TMessage m;
    m.Kind = mkDrawStop;
    m.Count = count;
    Send(m);
    return true;
}

bool TNetSession::SendRip(int col, int row) {
    const TMatchState& s = Referee.State();
    if (StageNow != ssPlaying || s.CurrentSide != LocalSide() || !Referee.CanStartRip(col, row))
        return false;
    TMessage m;
    m.Kind = mkRip;
    m.Col = col;
    m.Row = row;
    Send(m); // first, so the other machine starts its animation as early as it can
    ApplyRip(col, row);
    // Runs after the rip is sent, so the peer has applied it and queued its own digest when this
    // turn's digest reaches it.
    AfterAction();
    return true;
}

bool TNetSession::SendAgain() {
    if (StageNow != ssOver || LocalReady) return false;
    LocalReady = true;
    TMessage m;
    m.Kind = mkAgain;
    Send(m);
    MaybeStartMatch();
    return true;
}

// Finish emits only Closed for seLocalLeave. A joined peer gets mkLeave and ends with sePeerLeft,
// whereas after Drop it sees just a closed connection and ends with sePeerLost.
void TNetSession::Leave() {
    Finish(seLocalLeave, {}, lrPlayer);
}

void TNetSession::Drop() {
    Finish(seLocalLeave, {}, std::nullopt);
}

void TNetSession::Fault(TFault fault) {
    // Before the code is accepted nothing but a refusal goes out.
    const bool joined = StageNow >= ssNames;
    Finish(seProtocolError, text::ProtocolFault(fault),
           joined ? std::optional<TLeaveReason>(lrFault) : std::nullopt);
}

void TNetSession::CheckSilence() {
    if (StageNow == ssClosed) return;
    if (StageNow == ssConnecting || StageNow == ssHandshake) {
        // LastHeard still counts from Attach or from the connection being made, so this is the
        // total time spent, not a silence.
        if (LastHeard.elapsed() <
            (StageNow == ssConnecting ? Timing.ConnectMs : Timing.HandshakeMs))
            return;
        // The empty text keeps Finish from emitting ProtocolError, so a stranger who connects and
        // says nothing ends in Closed alone.
        if (OwnRole == nrHost) return Finish(seProtocolError, {}, std::nullopt);
        if (StageNow == ssConnecting)
            return Finish(seConnectFailed, text::CannotReach(PeerHost, PeerPort, urSilent),
                          std::nullopt);
        return Finish(seConnectFailed, text::NoAnswer(PeerHost), std::nullopt);
    }
    const qint64 quiet = LastHeard.elapsed();
    qint64 silent = quiet;
    // Without packet figures both limits use the time since the last message bytes, so 7000 ms
    // ends the session. With them, 9000 ms without a message but a packet 500 ms ago gives silent
    // = 500, and the session lives on until quiet reaches 30000.
    if (const std::optional<qint64> packet = Socket ? SinceLastPacket(*Socket) : std::nullopt)
        silent = std::min(silent, *packet);
    if (silent >= Timing.SilenceMs || quiet >= Timing.StallMs)
        Finish(sePeerLost, text::PeerLost(), std::nullopt);
}

void TNetSession::SocketGone() {
    if (StageNow == ssClosed) return;
    ReadIncoming(); // what arrived before the close is still the peer's word
    if (StageNow == ssClosed) return;
    if (StageNow == ssConnecting || StageNow == ssHandshake) {
        if (OwnRole == nrHost) return Finish(seProtocolError, {}, std::nullopt);
        return Finish(seConnectFailed, text::NoAnswer(PeerHost), std::nullopt);
    }
    Finish(sePeerLost, text::PeerLost(), std::nullopt);
}

void TNetSession::Finish(TSessionEnd why, const QString& text,
                         std::optional<TLeaveReason> tellPeer) {
    if (StageNow == ssClosed) return;
    if (tellPeer) {
        TMessage leave;
        leave.Kind = mkLeave;
        leave.Reason = *tellPeer;
        Send(leave);
    }
    // Set before any signal: a slot that calls Leave again returns at once, and a ReadIncoming
    // loop further up the stack stops after this message.
    StageNow = ssClosed;
    EndNow = why;
    HeartbeatTimer.stop();
    WatchTimer.stop();
    // Disconnecting the handlers first keeps the close from coming back through SocketGone.
    // disconnectFromHost still sends what is waiting, so the leave message is not cut off.
    if (Socket) {
        // The socket stays with the session: its last bytes are already with the system.
        Socket->disconnect(this);
        Socket->flush();
        Socket->disconnectFromHost();
    }
    switch (why) {
    case sePeerLeft:
    case sePeerLost:
        emit PeerLeft(why, text);
        break;
    case seConnectFailed:
        emit ConnectFailed(text);
        break;
    case seMismatch:
    case seProtocolError:
        if (!text.isEmpty()) emit ProtocolError(text);
        break;
    default:
        break;
    }
    emit Closed();
}

} // namespace zel::net
