// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/Session.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <deque>
#include <functional>
#include <map>

namespace zel::net {

inline constexpr int WrongCodesBeforeLock = 5;
inline constexpr qint64 WrongCodeWindowMs = 60'000; // five wrong codes from one address...
inline constexpr qint64 LockMs = 60'000;            // ...and it gets in with no code this long
inline constexpr int MaxPendingGuests = 8;          // connections still before their code
inline constexpr int MaxPendingPerAddress = 2;      // of them from one address

// What the host counts a guest's wrong codes and connections by: its IPv4 address (also when
// it comes mapped into IPv6), or the /64 network of its IPv6 address, which one machine may
// change at will.
QString GuestAddressKey(const QHostAddress& address);

// The hosting machine: listens only between Listen and the guest's joining (or Stop), checks
// the join code, and hands over the one session that got in. Each connection gets its own
// session in handshake; a wrong code is refused and the host goes on waiting. Nobody can keep
// the friend with the code out: five wrong codes within a minute lock only the address they
// came from, for a minute, and a new connection always finds a place: when one address holds
// two, or all eight are taken, the oldest of them (none has sent its code yet: a code is
// judged as it arrives) makes room.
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
    // Whether connections from this address are refused for its wrong codes now.
    bool LockedOut(const QHostAddress& address) const;
    int PendingGuests() const { return int(Pending.size()); }

    // The guest that joined; owned by the host until taken.
    TNetSession* Guest() const { return Joined; }
    TNetSession* TakeGuest();

  signals:
    // The right code arrived: listening has stopped; Guest() plays the flies.
    void GuestJoined(zel::net::TNetSession* session);
    // A guest was refused (wrong code, other version, locked out, already taken).
    void GuestRefused(zel::net::TRefusal reason, const QString& text);
    // Five wrong codes within a minute from one address: locked is true with HostLockedOut()'s
    // text for that address; false once no address is locked any more.
    void LockChanged(bool locked, const QString& text);

  private:
    struct TPending {
        TNetSession* Session;
        QString Key;
    };
    struct TAddressRecord {
        std::deque<qint64> WrongTimes;
        qint64 LockedUntil = -1;
    };
    void Accept();
    void MakeRoomFor(const QString& key);
    std::optional<TRefusal> Judge(const QString& key, const QString& shown, const QString& code);
    void Unlock();
    bool Locked(const QString& key) const;

    QTcpServer Server;
    TClock Clock;
    TNetTiming Timing;
    QString GameVersion;
    TNetSession::TSeedSource SeedSource;
    QString JoinCode;
    QString Name;
    QString Error;
    std::map<QString, TAddressRecord> Addresses; // with wrong codes lately, by GuestAddressKey
    QTimer UnlockTimer;
    bool LockShown = false;        // LockChanged(true) was the last said
    std::vector<TPending> Pending; // oldest first
    QPointer<TNetSession> Joined;
};

} // namespace zel::net
