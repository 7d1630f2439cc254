// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding games on the local network: DNS-SD through the system's Avahi daemon, spoken to over
// its D-Bus interface. Both classes take the bus so that tests can give them a private one.

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace zel::net {

// A hosted game as the browser resolved it.
struct TFoundGame {
    QString ServiceName; // what Avahi lists it as
    QString Player;      // the host player's name, from the TXT record
    QString Machine;     // the host machine's name, from the TXT record
    QString HostName;    // its DNS-SD host name (…local)
    QString Address;     // the resolved address, IPv4 or IPv6
    quint16 Port = 0;
    int Protocol = 0; // TXT "proto": the protocol version the host speaks
};

// Publishes the hosted game while it waits for its guest.
class TAvahiPublisher : public QObject {
    Q_OBJECT
  public:
    explicit TAvahiPublisher(const QDBusConnection& bus = QDBusConnection::systemBus(),
                             QObject* parent = nullptr);
    ~TAvahiPublisher() override;

    // Announces player, machine and port; false (and ErrorText) without Avahi.
    bool Publish(const QString& player, const QString& machine, quint16 port);
    // Takes the announcement back.
    void Withdraw();
    bool Published() const { return !GroupPath.isEmpty(); }
    QString ErrorText() const { return Error; }

  private:
    QDBusConnection Bus;
    QString GroupPath;
    QString Error;
};

// Lists the games hosted on the local network, resolved to an address and port.
class TAvahiBrowser : public QObject {
    Q_OBJECT
  public:
    explicit TAvahiBrowser(const QDBusConnection& bus = QDBusConnection::systemBus(),
                           QObject* parent = nullptr);
    ~TAvahiBrowser() override;

    // Starts browsing; false, with Unavailable emitted and CannotSearch()'s text, without Avahi.
    bool Start();
    void Stop();
    bool Searching() const { return !BrowserPath.isEmpty(); }
    QString ErrorText() const { return Error; }
    QList<TFoundGame> Games() const { return Found.values(); }

  signals:
    void GameFound(const zel::net::TFoundGame& game);
    void GameLost(const QString& serviceName);
    void Unavailable(const QString& text);

  private slots:
    void OnItemNew(int interface, int protocol, const QString& name, const QString& type,
                   const QString& domain, uint flags);
    void OnItemRemove(int interface, int protocol, const QString& name, const QString& type,
                      const QString& domain, uint flags);
    void OnFailure(const QString& error);

  private:
    void Fail();

    QDBusConnection Bus;
    QString BrowserPath;
    QString Error;
    QMap<QString, TFoundGame> Found; // by service name
    QMap<QString, int> Items;        // how many interface/protocol pairs list each name
};

} // namespace zel::net

Q_DECLARE_METATYPE(zel::net::TFoundGame)
