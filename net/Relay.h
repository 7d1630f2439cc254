// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Internet play through a relay: an MQTT broker both games connect out to, so that any NAT
// lets them through. A channel listens on its side's topic and publishes to the other's; every
// message is sealed (net/Sealed.h), so the broker and anyone subscribed to all of its topics
// see only noise. libmosquitto runs in Qt's event loop: its socket under QSocketNotifiers, its
// keep-alive on a timer, no thread of its own.

#include "net/Sealed.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;
struct mosquitto;
struct mosquitto_message;

namespace zel::net {

inline constexpr std::uint16_t RelayTlsPort = 8883;
inline constexpr std::uint16_t RelayPlainPort = 1883;

// "mqtts://HOST[:PORT]" (TLS, the certificate checked) or "mqtt://HOST[:PORT]" (plain, only
// when named so); HOST a name, an IPv4 address or a bracketed IPv6 one.
struct TRelayUrl {
    bool Tls = true;
    QString Host;
    std::uint16_t Port = RelayTlsPort;
    QString Server() const; // "host:port", as the texts name it
    friend bool operator==(const TRelayUrl&, const TRelayUrl&) = default;
};
std::optional<TRelayUrl> ParseRelayUrl(const QString& text);

// The public brokers that offer free open access, in the order they are tried. Nothing under
// test ever contacts one: see TRelayChannel::KeepToLoopback.
const QStringList& PublicBrokers();

struct TRelayTiming {
    int ConnectMs = 10000; // from the start to the subscription confirmed
    int KeepAliveS = 30;   // the broker's keep-alive, MQTT's own
    int MiscMs = 1000;     // how often libmosquitto checks its keep-alive
};

class TRelayChannel : public QObject {
    Q_OBJECT
  public:
    // One side of a match: the host listens on the host's topic and seals host to guest.
    TRelayChannel(const TInviteKeys& keys, bool host, QObject* parent = nullptr);
    ~TRelayChannel() override;

    void SetTiming(const TRelayTiming& timing) { Timing = timing; }
    // Tests: only a broker at a loopback address written as such (no name is looked up).
    void KeepToLoopback() { LoopbackOnly = true; }

    // Starts connecting: Ready or Failed follow. False, with ErrorText and no signal, when the
    // address is not one (or is not allowed); nothing is contacted then.
    bool Open(const QString& url);
    // Sealed and published (QoS 1); false when not Ready or over MaxSealedPlainBytes.
    bool Send(QByteArrayView plain);
    // Disconnects without an error.
    void Close();

    bool IsReady() const { return StateNow == stReady; }
    QString ErrorText() const { return Error; }
    // What came in and was dropped: not sealed for us, too long, or on another topic.
    std::uint64_t Dropped() const { return Opener.Rejected() + DroppedHere; }
    // Authentic messages that were not newer than the last: resent or replayed.
    std::uint64_t Duplicates() const { return Opener.Duplicates(); }

  signals:
    void Ready(); // connected and subscribed: messages flow both ways
    void Received(const QByteArray& plain);
    void Failed(const QString& text); // the channel is closed

  private:
    enum TState : std::uint8_t { stIdle, stConnecting, stSubscribing, stReady, stClosed };

    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void OnDisconnect(mosquitto*, void* self, int rc);

    // Runs one libmosquitto step, then follows what it changed: the socket's notifiers, an
    // error, and the signals, each after libmosquitto has returned.
    template <typename Step> void Service(Step step);
    void Watch();
    void Unwatch();
    void AcknowledgeAtOnce();
    void Fail(const QString& text);
    void FailFrom(int rc, int error);
    void Deliver();

    TInviteKeys Keys;
    bool Host;
    TSealer Sealer;
    TOpener Opener;
    TRelayTiming Timing;
    bool LoopbackOnly = false;
    TRelayUrl Url;
    TState StateNow = stIdle;
    QString Error;
    std::uint64_t DroppedHere = 0;
    int SubscribeId = 0;
    mosquitto* Client = nullptr;
    int WatchedSocket = -1;
    std::unique_ptr<QSocketNotifier> ReadNotifier;
    std::unique_ptr<QSocketNotifier> WriteNotifier;
    QTimer* MiscTimer;
    QTimer* ConnectTimer;
    // Filled inside libmosquitto's callbacks, emitted once it has returned.
    bool ReadyPending = false;
    QList<QByteArray> Inbox;
    QString FailurePending;
};

} // namespace zel::net
