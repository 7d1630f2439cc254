// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Host.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <algorithm>

namespace zel::net {

namespace {

qint64 SteadyMs() {
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace

TNetHost::TNetHost(QObject* parent) : QObject(parent), Clock(SteadyMs) {
    Server.setMaxPendingConnections(MaxPendingGuests);
    connect(&Server, &QTcpServer::newConnection, this, &TNetHost::Accept);
    UnlockTimer.setSingleShot(true);
    UnlockTimer.callOnTimeout(this, [this] {
        if (!LockedOut()) emit LockChanged(false, {});
    });
}

TNetHost::~TNetHost() {
    Stop();
}

bool TNetHost::Listen(quint16 port, const QString& code, const QString& name,
                      const QHostAddress& address) {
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
    for (TNetSession* s : Pending) {
        s->disconnect(this);
        s->deleteLater();
    }
    Pending.clear();
}

bool TNetHost::LockedOut() const {
    return LockedUntil >= 0 && Clock() < LockedUntil;
}

TNetSession* TNetHost::TakeGuest() {
    TNetSession* guest = Joined;
    Joined = nullptr;
    if (guest) guest->setParent(nullptr);
    return guest;
}

void TNetHost::Accept() {
    while (QTcpSocket* socket = Server.nextPendingConnection()) {
        if (int(Pending.size()) >= MaxPendingGuests) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* session = new TNetSession(this);
        session->SetTiming(Timing);
        if (!GameVersion.isEmpty()) session->SetGameVersion(GameVersion);
        session->SetSeedSource(SeedSource);
        Pending.push_back(session);
        connect(session, &TNetSession::Refused, this, &TNetHost::GuestRefused);
        connect(session, &TNetSession::Closed, this, [this, session] {
            std::erase(Pending, session);
            session->deleteLater();
        });
        connect(session, &TNetSession::Joined, this, [this, session] {
            std::erase(Pending, session);
            session->disconnect(this);
            Joined = session;
            Stop(); // one guest per hosted game: nobody else gets in
            emit GuestJoined(session);
        });
        session->Serve(socket, Name, [this](const QString& code) { return Judge(code); });
    }
}

std::optional<TRefusal> TNetHost::Judge(const QString& code) {
    if (Joined) return rfBusy;
    if (LockedOut()) return rfLocked;
    bool same = code.size() == JoinCode.size();
    for (qsizetype i = 0; same && i < code.size(); ++i)
        same = code[i] == JoinCode[i];
    if (same && IsJoinCode(code)) return std::nullopt;

    const qint64 now = Clock();
    WrongTimes.push_back(now);
    while (!WrongTimes.empty() && now - WrongTimes.front() >= WrongCodeWindowMs)
        WrongTimes.pop_front();
    if (int(WrongTimes.size()) >= WrongCodesBeforeLock) {
        WrongTimes.clear();
        LockedUntil = now + LockMs;
        UnlockTimer.start(int(LockMs));
        emit LockChanged(true, text::HostLockedOut());
    }
    return rfWrongCode;
}

} // namespace zel::net
