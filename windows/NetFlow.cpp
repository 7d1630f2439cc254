// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NetFlow.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QSysInfo>

#include <utility>

#include "core/Match.h"
#include "net/Avahi.h"
#include "net/Host.h"
#include "net/MatchSync.h"
#include "net/Protocol.h"
#include "net/Texts.h"
#include "windows/Forms.h"
#include "windows/NetSeat.h"

namespace zel::win {

namespace text = zel::net::text;
using zel::net::TNetSession;

namespace {

// The addresses the other player may type: this machine's own, loopback last.
QStringList OwnAddresses() {
    QStringList found;
    QStringList loopback;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        // A link-local address works only on its own network segment, so it is not offered.
        if (a.isLinkLocal()) continue;
        (a.isLoopback() ? loopback : found) << a.toString();
    }
    // Loopback is returned only when nothing else was found.
    return found.isEmpty() ? loopback : found;
}

// An address that itself holds a colon (IPv6) is bracketed to keep the port apart: host and 5000
// give host:5000, a:b and 5000 give [a:b]:5000.
QString AddressWithPort(const QString& address, quint16 port) {
    return address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address).arg(port)
                                              : QStringLiteral("%1:%2").arg(address).arg(port);
}

// A name of blanks alone counts as empty; any other comes back as typed, its outer blanks
// included.
QString OrDefault(const QString& name, const char* fallback) {
    return name.trimmed().isEmpty() ? QString::fromUtf8(fallback) : name;
}
} // namespace

// The reference cannot tell whether the window still exists, so the widget is watched through a
// QPointer, and Window() hands out the reference only while that is set.
TNetFlow::TNetFlow(INetTable& flow, INetWindow& window)
    : Flow(flow), WindowCalls(window), WindowAlive(window.Widget()) {}

TNetFlow::~TNetFlow() {
    // The other machine is told; the flow, being taken down with this, is not called back.
    if (!SessionNow) return;
    SessionNow->disconnect(this);
    SessionNow->Leave();
}

// Host and Join read these when they begin, so this has to come before them; a host already
// listening keeps its address.
void TNetFlow::KeepToLoopback() {
    ListenAddress = QHostAddress::LocalHost;
    JoinLoopbackOnly = true;
    UseAvahi = false;
}

void TNetFlow::OpenWindow() {
    if (!WindowAlive) return;
    if (!WindowAlive->isVisible()) WindowAlive->show();
    Browse(true);
}

// Leave ends a session that has reached the names stage, Cancel a host or an earlier join. Between
// them they clear the way before the new host is made.
bool TNetFlow::Host(quint16 port, const QString& code, const QString& name) {
    Leave(); // a network match under way ends first
    Cancel();
    OpenWindow();
    OwnName = name;
    const QString joinCode = code.isEmpty() ? zel::net::MakeJoinCode() : code;
    const QString hostName = OrDefault(name, DefaultPlayerName1);
    HostNow = std::make_unique<zel::net::TNetHost>();
    HostNow->SetTiming(Timing);
    HostNow->SetGameVersion(QStringLiteral(ZELVARY_VERSION));
    if (SeedSource) HostNow->SetSeedSource(SeedSource);
    if (!HostNow->Listen(port, joinCode, hostName, ListenAddress)) {
        // Copied first, as the reset destroys the host that gives the text.
        const QString why = HostNow->ErrorText();
        HostNow.reset();
        // Cancel has cleared FailureEnds, so a port that cannot be opened shows its reason and
        // does not end the program.
        Failed(why);
        return false;
    }
    connect(HostNow.get(), &zel::net::TNetHost::GuestJoined, this, [this] {
        // The guest is taken while HostNow still reaches the host. After the release HostNow is
        // null, so StopHosting in Joined only withdraws the published game.
        zel::net::TNetSession* guest = HostNow->TakeGuest();
        // The host goes, but not from inside its own signal.
        HostNow.release()->deleteLater();
        Joined(guest);
    });
    connect(HostNow.get(), &zel::net::TNetHost::LockChanged, this,
            [this](bool locked, const QString& text) {
                if (INetWindow* window = Window()) window->ShowLockout(locked ? text : QString());
            });
    if (INetWindow* window = Window()) {
        window->ShowError({});
        // The host's own Port(), not the argument: when 0 was asked for, only the host knows which
        // port it got.
        window->ShowHosting(OwnAddresses(), HostNow->Port(), joinCode);
        window->ShowWaitingText(text::WaitingForGuest());
    }
    if (UseAvahi) {
        Publisher = std::make_unique<zel::net::TAvahiPublisher>();
        Publisher->Publish(hostName, QSysInfo::machineHostName(), HostNow->Port());
    }
    return true;
}

void TNetFlow::Join(const QString& address, const QString& code, const QString& name) {
    // Taken and cleared at once, so the wish covers this join alone, even if it fails on its
    // address below.
    const bool fromCommandLine = std::exchange(ExitOnFailure, false);
    Leave();
    Cancel();
    // Set after Cancel, which clears it.
    FailureEnds = fromCommandLine;
    OpenWindow();
    OwnName = name;
    JoinAddress = address;
    // As typed, or as the command line gave them.
    if (INetWindow* window = Window()) window->SetAddress(address, code);
    const zel::net::TJoinTarget target = zel::net::ReadJoinForm(address, code);
    if (!target.Where) {
        Failed(target.Error);
        return;
    }
    // Only a numeric address parses here: "localhost" gives a null QHostAddress, which is not
    // loopback, so it is refused without a look-up.
    if (JoinLoopbackOnly && !QHostAddress(target.Where->Host).isLoopback()) {
        Failed(zel::net::text::BadAddress(address.trimmed()));
        return;
    }
    auto* session = new TNetSession(this);
    session->SetTiming(Timing);
    session->SetGameVersion(QStringLiteral(ZELVARY_VERSION));
    SessionNow = session;
    // From here a join follows the same path as a guest taken from the host.
    connect(session, &TNetSession::Joined, this, [this, session] { Joined(session); });
    connect(session, &TNetSession::Refused, this,
            [this](zel::net::TRefusal, const QString& text) { Failed(text); });
    connect(session, &TNetSession::ConnectFailed, this, &TNetFlow::Failed);
    if (INetWindow* window = Window()) {
        window->ShowError({});
        window->ShowJoining(text::Connecting());
    }
    // Started last, with SessionNow set and the signals connected, so that even an immediate
    // refusal reaches Failed.
    session->Join(*target.Where, code, OrDefault(name, DefaultPlayerName2));
}

// Touches only what comes before a match: a session at the names stage or later stays, and Leave
// is the way to end it.
void TNetFlow::Cancel() {
    FailureEnds = false;
    StopHosting();
    if (SessionNow && SessionNow->Stage() < zel::net::ssNames) {
        SessionNow->disconnect(this);
        SessionNow->Leave();
        SessionNow->deleteLater();
        // Cleared by hand, since deleteLater only deletes once control is back in the event loop
        // and the QPointer would go on pointing at the session until then.
        SessionNow = nullptr;
    }
    if (INetWindow* window = Window()) window->ShowIdle();
}

// The game is withdrawn before the host stops, so it is not advertised on a closed port. Does
// nothing when there is neither.
void TNetFlow::StopHosting() {
    if (Publisher) Publisher->Withdraw();
    Publisher.reset();
    if (HostNow) HostNow->Stop();
    HostNow.reset();
}

void TNetFlow::Browse(bool on) {
    INetWindow* window = Window();
    if (!on || !window) {
        Browser.reset();
        return;
    }
    // A search already running goes on with its list, so opening the window again neither clears
    // nor repeats it.
    if (Browser) return;
    if (!UseAvahi) {
        window->ShowCannotSearch(text::CannotSearch());
        return;
    }
    window->ClearGames();
    Browser = std::make_unique<zel::net::TAvahiBrowser>();
    connect(Browser.get(), &zel::net::TAvahiBrowser::GameFound, this,
            [this](const zel::net::TFoundGame& game) {
                // Looked up afresh, as the window may have gone since the search began.
                INetWindow* window = Window();
                if (!window) return;
                const QString where = AddressWithPort(game.Address, game.Port);
                // The service name is the key, because GameLost brings nothing else to remove the
                // row by.
                window->AddGame(game.ServiceName,
                                text::ServiceName(game.Player, game.Machine) +
                                    QStringLiteral(" — ") + where,
                                where);
            });
    connect(Browser.get(), &zel::net::TAvahiBrowser::GameLost, this, [this](const QString& name) {
        if (INetWindow* window = Window()) window->RemoveGame(name);
    });
    connect(Browser.get(), &zel::net::TAvahiBrowser::Unavailable, this, [this](const QString& t) {
        if (INetWindow* window = Window()) window->ShowCannotSearch(t);
    });
    // Started after the connections, so that nothing it reports on starting is missed.
    Browser->Start();
}

// The other player is in: the names window comes back with his name, whatever was on.
void TNetFlow::Joined(zel::net::TNetSession* session) {
    StopHosting();
    // The join has succeeded: no later failure may end the program on its account.
    FailureEnds = false;
    SessionNow = session;
    // Whether it came from the host or from Join, the session now belongs to this object.
    session->setParent(this);
    const TSide remote = session->RemoteSide();
    SeatNow = new TRemoteSeat(Flow, *session, this);
    Flow.SetFixedSeat(remote, SeatNow);
    // The two machines no longer agree on the match. The fault message goes out before Leave, and
    // the session is disconnected so that its own signals cannot bring a second Ended.
    connect(SeatNow, &TRemoteSeat::Diverged, this, [this] {
        if (!SessionNow) return;
        zel::net::TMessage fault;
        fault.Kind = zel::net::mkLeave;
        fault.Reason = zel::net::lrFault;
        SessionNow->SendUnchecked(fault);
        SessionNow->disconnect(this);
        SessionNow->Leave();
        Ended(text::Mismatch());
    });
    Flow.SetRemotePlayer(remote, session->PeerName());
    // The name typed in the network window is this player's in the names window.
    if (!OwnName.trimmed().isEmpty()) Flow.ShowOwnName(session->LocalSide(), OwnName);
    // Pressing play does not start the match here. It sends this side's name, and the start comes
    // later through the session's MatchStarting signal. If the name is not sent, the window does
    // not go into waiting.
    Flow.PlayHandler = [this](const QString& name1, const QString& name2) {
        if (!SessionNow) return;
        // The first name belongs to the roaches' side and the second to the flies', the order
        // MatchStarting uses too.
        const QString own = SessionNow->LocalSide() == sdRoaches ? name1 : name2;
        if (!SessionNow->SendNamesReady(own)) return;
        Flow.ShowNamesWaiting(true);
        Flow.ShowStatus(text::WaitingForGuest());
    };
    Flow.AgainHandler = [this] {
        if (SessionNow) SessionNow->SendAgain();
        Flow.ShowStatus(text::WaitingForGuest());
    };
    Flow.RestartHandler = [this] { Leave(); };
    connect(session, &TNetSession::RemoteNamesReady, this, [this](const QString& name) {
        if (SessionNow) Flow.SetRemotePlayer(SessionNow->RemoteSide(), name);
    });
    connect(session, &TNetSession::MatchStarting, this, &TNetFlow::MatchStarting);
    connect(session, &TNetSession::PeerLeft, this,
            [this](zel::net::TSessionEnd, const QString& text) { Ended(text); });
    connect(session, &TNetSession::ProtocolError, this, &TNetFlow::Ended);
    if (INetWindow* window = Window()) {
        window->ShowIdle();
        // A code lets one guest in: the next game the host creates has a new one, so the form
        // keeps the address and waits for the new code.
        if (session->Role() == zel::net::nrGuest) window->SetAddress(JoinAddress, {});
        if (WindowAlive->isVisible()) WindowAlive->close();
    }
    // Last, so that the names window opens with the seat, the names and the handlers already set.
    Flow.BackToNames();
}

void TNetFlow::MatchStarting(quint64 seed) {
    if (!SessionNow) return;
    // Dealing from the seed the session brings is what gives both machines the same deal. The flow
    // gets a bare pointer, so the source is kept in a member for as long as it is in use.
    Deal = std::make_unique<zel::net::TDealRandom>(seed);
    Flow.SetDealSource(Deal.get());
    Flow.ShowNamesWaiting(false);
    Flow.ShowStatus({});
    // The names come from the session's state, not from the edit fields.
    const auto& names = SessionNow->State().PlayerName;
    Flow.StartMatchWithNames(QString::fromStdString(names[sdRoaches]),
                             QString::fromStdString(names[sdFlies]));
}

// Does nothing before the names stage. Disconnecting first keeps the session's signals from
// calling Ended as well, and the empty text means no message for a player who left by choice.
void TNetFlow::Leave() {
    if (!SessionNow || SessionNow->Stage() < zel::net::ssNames) return;
    SessionNow->disconnect(this);
    SessionNow->Leave();
    Ended({});
}

// The network match is over: this machine goes back to two players at one table.
void TNetFlow::Ended(const QString& text) {
    if (SessionNow) {
        // Read before the session is dropped, as the seat is removed by its side.
        const TSide remote = SessionNow->RemoteSide();
        SessionNow->disconnect(this);
        // Deferred, because Ended often runs inside one of this session's own signals.
        SessionNow->deleteLater();
        SessionNow = nullptr;
        // The flow lets go of the seat before the seat is stopped and deleted below.
        Flow.SetFixedSeat(remote, nullptr);
    }
    if (SeatNow) {
        SeatNow->Stop();
        SeatNow->deleteLater();
        SeatNow = nullptr;
    }
    // Without the handlers the names and winner windows act by themselves again, and without a
    // deal source the flow no longer draws on Deal.
    Flow.PlayHandler = nullptr;
    Flow.AgainHandler = nullptr;
    Flow.RestartHandler = nullptr;
    Flow.SetDealSource(nullptr);
    Flow.SetRemotePlayer(std::nullopt, {});
    Flow.ShowNamesWaiting(false);
    Flow.BackToNames();
    if (text.isEmpty()) return;
    // The message first: the names window would cover it.
    Flow.HoldNames(true);
    Notify(text, [flow = &Flow] { flow->HoldNames(false); });
}

void TNetFlow::Failed(const QString& text) {
    // The failed join's session goes (closed by then, or not yet connected); a match's stays.
    const auto stage = SessionNow ? SessionNow->Stage() : zel::net::ssClosed;
    if (SessionNow && (stage < zel::net::ssNames || stage == zel::net::ssClosed)) {
        SessionNow->disconnect(this);
        SessionNow->deleteLater();
        SessionNow = nullptr;
    }
    if (INetWindow* window = Window()) {
        // Idle first, then the error, so the form is usable again with the reason on it.
        window->ShowIdle();
        window->ShowError(text);
    }
    // Only the join --join started ends the program, and not once another has begun since.
    if (std::exchange(FailureEnds, false))
        Notify(text, [this, alive = QPointer<TNetFlow>(this)] {
            // Checked when the message is answered, not when it is shown: by then this object may
            // be gone, or the player may have begun hosting or another join, and then the program
            // goes on.
            if (alive && !SessionNow && !HostNow) QCoreApplication::exit(1);
        });
}

// Returns without waiting for the player, so whatever must follow the reading of the message
// belongs in `answered`. Noticed is emitted whichever way the message is shown.
void TNetFlow::Notify(const QString& text, std::function<void()> answered) {
    emit Noticed(text);
    if (ShowNotice) {
        ShowNotice(text, std::move(answered));
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Information, QString(ApplicationTitle), text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("NetNotice"));
    // The box has no parent, so it deletes itself on closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // With this object as the context, the answer is dropped if the network play is destroyed
    // while the box is open.
    connect(box, &QMessageBox::finished, this, [answered = std::move(answered)] {
        if (answered) answered();
    });
    box->open();
}

} // namespace zel::win

// The module's entries (windows/NetPlay.h).
extern "C" Q_DECL_EXPORT const char* zelvary_net_play_version() {
    // The version is fixed when the module is built; LoadMaker compares it with the program's own.
    return ZELVARY_VERSION;
}

// The caller owns the result; MakeNetPlay puts it straight into a unique_ptr.
extern "C" Q_DECL_EXPORT zel::win::INetPlay* zelvary_make_net_play(zel::win::INetTable& table,
                                                                   zel::win::INetWindow& window) {
    return new zel::win::TNetFlow(table, window);
}
