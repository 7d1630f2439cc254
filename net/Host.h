// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/Session.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <deque>
#include <functional>

namespace zel::net {

inline constexpr int WrongCodesBeforeLock = 5;
inline constexpr qint64 WrongCodeWindowMs = 60'000; // five wrong codes within this...
inline constexpr qint64 LockMs = 60'000;            // ...and nobody gets in for this long
inline constexpr int MaxPendingGuests = 8;          // connections still before their code

// The hosting machine: listens only between Listen and the guest's joining (or Stop), checks
// the join code, and hands over the one session that got in. Each connection gets its own
// session in handshake; a wrong code is refused and the host goes on waiting; five wrong codes
// within a minute lock everyone out for a minute.
class TNetHost : public QObject {
    Q_OBJECT
  public:
    using TClock = std::function<qint64()>; // milliseconds, steady

    explicit TNetHost(QObject* parent = nullptr);
    ~TNetHost() override;

    void SetClock(TClock clock) { Clock = std::move(clock); }
    void SetTiming(const TNetTiming& timing) { Timing = timing; }
    void SetGameVersion(const QString& version) { GameVersion = version; }
    void SetSeedSource(TNetSession::TSeedSource source) { SeedSource = std::move(source); }

    // Starts listening on every address (or the one given) at the port (0: any free one).
    // False, with ErrorText(), when the port cannot be opened.
    bool Listen(quint16 port, const QString& code, const QString& name,
                const QHostAddress& address = QHostAddress::Any);
    // Stops listening and drops every connection that has not joined.
    void Stop();

    bool Listening() const { return Server.isListening(); }
    quint16 Port() const { return Server.serverPort(); }
    QString Code() const { return JoinCode; }
    QString ErrorText() const { return Error; }
    bool LockedOut() const;
    int PendingGuests() const { return int(Pending.size()); }

    // The guest that joined; owned by the host until taken.
    TNetSession* Guest() const { return Joined; }
    TNetSession* TakeGuest();

  signals:
    // The right code arrived: listening has stopped; Guest() plays the flies.
    void GuestJoined(zel::net::TNetSession* session);
    // A guest was refused (wrong code, other version, locked out, already taken).
    void GuestRefused(zel::net::TRefusal reason, const QString& text);
    // Five wrong codes within a minute: locked is true with HostLockedOut()'s text, then false
    // a minute later.
    void LockChanged(bool locked, const QString& text);

  private:
    void Accept();
    std::optional<TRefusal> Judge(const QString& code);

    QTcpServer Server;
    TClock Clock;
    TNetTiming Timing;
    QString GameVersion;
    TNetSession::TSeedSource SeedSource;
    QString JoinCode;
    QString Name;
    QString Error;
    std::deque<qint64> WrongTimes;
    qint64 LockedUntil = -1;
    QTimer UnlockTimer;
    std::vector<TNetSession*> Pending;
    QPointer<TNetSession> Joined;
};

} // namespace zel::net
