// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Host.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <algorithm>

namespace zel::net {

namespace {

// Lets one guest with the right code into a hosted game. Accept gives each connection a session
// and a place in Pending; the session hands the code it receives to Judge, and a session that
// joins moves from Pending to Joined while listening stops. Judge records wrong codes per address
// key in Addresses, and Unlock, run by the timer and before each verdict, lets old ones lapse. All
// times come from Clock, by default the steady one here.
qint64 SteadyMs() {
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace

QString GuestAddressKey(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (v4) return QHostAddress(ip4).toString();
    Q_IPV6ADDR ip6 = address.toIPv6Address();
    // The first eight bytes name the network and stay; with the rest zeroed, every address of one
    // /64 gives the same key.
    for (int i = 8; i < 16; ++i)
        ip6[i] = 0;
    return QHostAddress(ip6).toString() + QStringLiteral("/64");
}

TNetHost::TNetHost(QObject* parent) : QObject(parent), Clock(SteadyMs) {
    Server.setMaxPendingConnections(MaxPendingGuests);
    connect(&Server, &QTcpServer::newConnection, this, &TNetHost::Accept);
    // Fires once for the lock that ends first; Unlock then sets it again for the next.
    UnlockTimer.setSingleShot(true);
    UnlockTimer.callOnTimeout(this, &TNetHost::Unlock);
}

TNetHost::~TNetHost() {
    Stop();
}

bool TNetHost::Listen(quint16 port, const QString& code, const QString& name,
                      const QHostAddress& address) {
    // Addresses is left alone, so locks outlast a new Listen. So does an untaken guest: until
    // TakeGuest, Judge answers rfBusy.
    Stop();
    JoinCode = code;
    Name = name;
    Error.clear();
    if (Server.listen(address, port)) return true;
    Error = text::CannotListen(port, Server.errorString());
    return false;
}

void TNetHost::Stop() {
    Server.close();
    for (const TPending& p : Pending) {
        // Disconnected first, so no Closed handler changes Pending during the loop. Deletion is
        // deferred because Stop also runs from within a session's Joined signal.
        p.Session->disconnect(this);
        p.Session->deleteLater();
    }
    Pending.clear();
}

// Compares with the clock itself, so a lock ends on time even if Unlock has not run yet.
bool TNetHost::Locked(const QString& key) const {
    const auto found = Addresses.find(key);
    return found != Addresses.end() && found->second.LockedUntil >= 0 &&
           Clock() < found->second.LockedUntil;
}

bool TNetHost::LockedOut(const QHostAddress& address) const {
    return Locked(GuestAddressKey(address));
}

// The lock of every address whose minute is over goes; the notice goes with the last.
void TNetHost::Unlock() {
    const qint64 now = Clock();
    bool anyLocked = false;
    qint64 next = -1;
    for (auto i = Addresses.begin(); i != Addresses.end();) {
        TAddressRecord& record = i->second;
        if (record.LockedUntil >= 0 && now >= record.LockedUntil) record.LockedUntil = -1;
        // With wrong codes at 0 and 30000 ms, a run at 60000 drops the first and keeps the second.
        while (!record.WrongTimes.empty() && now - record.WrongTimes.front() >= WrongCodeWindowMs)
            record.WrongTimes.pop_front();
        if (record.LockedUntil >= 0) {
            anyLocked = true;
            next = next < 0 ? record.LockedUntil : std::min(next, record.LockedUntil);
        }
        if (record.LockedUntil < 0 && record.WrongTimes.empty())
            i = Addresses.erase(i);
        else
            ++i;
    }
    // The timer serves locks only: with ends at 60000 and 75000, the run at 60000 sets it for
    // another 15000 ms. Records with mere wrong codes wait for the next run.
    if (anyLocked)
        UnlockTimer.start(int(std::max<qint64>(0, next - now)));
    else
        UnlockTimer.stop();
    if (LockShown && !anyLocked) emit LockChanged(false, {});
    LockShown = anyLocked;
}

// Without a parent the session outlives the host, and the caller owns it. Null when nobody has
// joined.
TNetSession* TNetHost::TakeGuest() {
    TNetSession* guest = Joined;
    Joined = nullptr;
    if (guest) guest->setParent(nullptr);
    return guest;
}

// A stranger's silent connections never keep the friend out: the oldest connection of an
// address that already holds its share, or else the oldest of all, makes room for a new one.
// None of them has sent a code yet (a code is judged as it arrives), so the friend, whose code
// follows his connection at once, is judged long before eight newer ones could push him out.
void TNetHost::MakeRoomFor(const QString& key) {
    const auto fromKey = [&key](const TPending& p) { return p.Key == key; };
    auto oldest = Pending.end();
    // Tested before the total, so an address at its share replaces its own connection and not
    // another's, even when all eight places are taken.
    if (std::count_if(Pending.begin(), Pending.end(), fromKey) >= MaxPendingPerAddress)
        oldest = std::find_if(Pending.begin(), Pending.end(), fromKey);
    else if (int(Pending.size()) >= MaxPendingGuests)
        oldest = Pending.begin();
    if (oldest == Pending.end()) return;
    TNetSession* session = oldest->Session;
    Pending.erase(oldest);
    session->disconnect(this);
    session->Drop();
    session->deleteLater();
}

void TNetHost::Accept() {
    while (QTcpSocket* socket = Server.nextPendingConnection()) {
        const QString shown = socket->peerAddress().toString();
        const QString key = GuestAddressKey(socket->peerAddress());
        // Before the new entry is added, so Pending never grows past MaxPendingGuests.
        MakeRoomFor(key);
        auto* session = new TNetSession(this);
        session->SetTiming(Timing);
        if (!GameVersion.isEmpty()) session->SetGameVersion(GameVersion);
        session->SetSeedSource(SeedSource);
        Pending.push_back({session, key});
        const auto forget = [this, session] {
            std::erase_if(Pending, [session](const TPending& p) { return p.Session == session; });
        };
        connect(session, &TNetSession::Refused, this, &TNetHost::GuestRefused);
        connect(session, &TNetSession::Closed, this, [session, forget] {
            forget();
            session->deleteLater();
        });
        connect(session, &TNetSession::Joined, this, [this, session, forget] {
            // The order matters: once out of Pending the session escapes Stop's deletion, and once
            // disconnected its later Closed no longer deletes it here.
            forget();
            session->disconnect(this);
            Joined = session;
            Stop(); // one guest per hosted game: nobody else gets in
            emit GuestJoined(session);
        });
        // Last, when all signals are connected, so nothing the session emits from here on is
        // missed.
        session->Serve(socket, Name,
                       [this, key, shown](const QString& code) { return Judge(key, shown, code); });
    }
}

std::optional<TRefusal> TNetHost::Judge(const QString& key, const QString& shown,
                                        const QString& code) {
    if (Joined) return rfBusy;
    Unlock(); // addresses whose minute is over are forgotten: a stranger's many stay few
    // Comes before the comparison: during a lock even the right code is refused.
    if (Locked(key)) return rfLocked;
    bool same = code.size() == JoinCode.size();
    for (qsizetype i = 0; same && i < code.size(); ++i)
        same = code[i] == JoinCode[i];
    // A match must also be a well-formed code; otherwise it counts as a wrong one below.
    if (same && IsJoinCode(code)) return std::nullopt;

    const qint64 now = Clock();
    TAddressRecord& record = Addresses[key];
    record.WrongTimes.push_back(now);
    // Unlock has already dropped the old times, so the size covers the last minute. Wrong codes at
    // 0, 10, 20, 30 and 40 s lock the address until 100 s; the fifth is still answered with
    // rfWrongCode.
    if (int(record.WrongTimes.size()) >= WrongCodesBeforeLock) {
        record.WrongTimes.clear();
        record.LockedUntil = now + LockMs;
        LockShown = true;
        // A timer due sooner for another address is kept, since Unlock sets it again for this
        // lock.
        if (!UnlockTimer.isActive() || UnlockTimer.remainingTime() > LockMs)
            UnlockTimer.start(int(LockMs));
        emit LockChanged(true, text::HostLockedOut(shown));
    }
    return rfWrongCode;
}

} // namespace zel::net
