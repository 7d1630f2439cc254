// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test support for internet play's relay: a real mosquitto on loopback ports, plain and TLS
// with a certificate authority made here, and a plain MQTT client that watches every topic
// and publishes what a stranger would. Nothing here listens or connects anywhere but loopback.

#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

struct mosquitto;

namespace zel::net::test {

// A port on 127.0.0.1 that nothing listened on a moment ago.
quint16 FreeLoopbackPort();

// In `dir`: ca.pem (the authority), server.pem and server.key (for 127.0.0.1, signed by it),
// other.pem (an authority that signs nothing the broker shows). False, with openssl's words on
// the log, when any step fails.
bool MakeCertificates(const QString& dir);

// mosquitto on loopback ports: plain on one and, with certificates, TLS on another (on
// 127.0.0.1 and on 127.0.0.2, where the certificate's address does not match).
class TBroker {
  public:
    explicit TBroker(const QString& certificates = {}) : Certificates(certificates) {}
    ~TBroker() { Stop(); }
    TBroker(const TBroker&) = delete;
    TBroker& operator=(const TBroker&) = delete;

    // Ready to take connections within a bounded wait, or false.
    bool Start(bool anonymous = true);
    void Stop();
    static QString Program();

    QString PlainUrl() const;
    QString TlsUrl() const;

    quint16 PlainPort = 0;
    quint16 TlsPort = 0;

  private:
    QString Certificates;
    QTemporaryDir Dir;
    QProcess Process;
};

// A plain MQTT client of the broker's plain port, subscribed to every topic (unless it only
// publishes): it keeps what it sees, and publishes (QoS 1) what it is given. libmosquitto's own
// thread runs it.
class TWatcher {
  public:
    explicit TWatcher(quint16 port, bool watch = true);
    ~TWatcher();
    TWatcher(const TWatcher&) = delete;
    TWatcher& operator=(const TWatcher&) = delete;

    bool WaitSubscribed(); // bounded; connected, for one that only publishes
    void Publish(const QByteArray& topic, const QByteArray& payload);
    int Acknowledged() const { return Published.loadAcquire(); } // by the broker
    QList<QPair<QByteArray, QByteArray>> SeenSoFar();            // topic and payload, as they came

  private:
    mosquitto* Client;
    QMutex Lock;
    QList<QPair<QByteArray, QByteArray>> Seen;
    QAtomicInt Subscribed;
    QAtomicInt Published;
};

} // namespace zel::net::test
