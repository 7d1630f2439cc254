// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Relay.h"

#include "net/Texts.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>
#include <sodium.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>

namespace zel::net {

namespace {

// Takes ASCII names and dotted IPv4 addresses; 253 is the longest a DNS name can be. Since '/' and
// '@' are not in the set, a URL with a path or a user part fails here.
bool IsHostName(const QString& host) {
    if (host.isEmpty() || host.size() > 253 || host.startsWith(u'-') || host.startsWith(u'.'))
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.') return false;
    return true;
}

std::optional<std::uint16_t> ReadPort(const QString& text) {
    // At most five characters keeps toInt far from overflow: the largest value is 99999, which the
    // range test then refuses.
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return std::uint16_t(port);
}

// Packets read or written at one wake-up at most: a flood cannot hold the event loop.
constexpr int ReadBatch = 64;

void InitMosquitto() {
    // A local static is initialised once, even with several threads, so the library is set up once
    // per process however many channels open.
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}

// A client id that names neither the player nor the match.
QByteArray RandomClientId() {
    // libsodium has to be ready before its random source is used. The id must also be unique at
    // the broker, because MQTT drops an earlier client when another connects under the same id;
    // eight random bytes, 16 hex digits, make a clash very unlikely.
    SodiumReady();
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    return "zelvary-" + QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}

} // namespace

QString TRelayUrl::Server() const {
    // Host is stored without brackets, so an IPv6 address gets them back to keep its colons apart
    // from the port's: "::1" with port 1883 gives "[::1]:1883".
    const bool v6 = Host.contains(u':');
    return (v6 ? u'[' + Host + u']' : Host) + u':' + QString::number(Port);
}

std::optional<TRelayUrl> ParseRelayUrl(const QString& text) {
    const QString t = text.trimmed();
    TRelayUrl url;
    QString rest;
    if (t.startsWith(QLatin1String("mqtts://"), Qt::CaseInsensitive)) {
        rest = t.mid(8);
    } else if (t.startsWith(QLatin1String("mqtt://"), Qt::CaseInsensitive)) {
        url.Tls = false;
        url.Port = RelayPlainPort;
        rest = t.mid(7);
    } else {
        return std::nullopt;
    }
    QString port;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) return std::nullopt;
        url.Host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':')) return std::nullopt;
            port = after.mid(1);
            if (port.isEmpty()) return std::nullopt;
        }
        QHostAddress address;
        if (!address.setAddress(url.Host) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else {
        if (rest.count(u':') > 1) return std::nullopt; // a bare IPv6 address needs brackets
        const qsizetype colon = rest.indexOf(u':');
        url.Host = colon < 0 ? rest : rest.left(colon);
        if (colon >= 0) {
            port = rest.mid(colon + 1);
            if (port.isEmpty()) return std::nullopt;
        }
        if (!IsHostName(url.Host)) return std::nullopt;
    }
    if (!port.isEmpty()) {
        const auto p = ReadPort(port);
        if (!p) return std::nullopt;
        url.Port = *p;
    }
    return url;
}

const QStringList& PublicBrokers() {
    // Free, open, with certificates the system's authorities sign.
    static const QStringList brokers = {
        QStringLiteral("mqtts://test.mosquitto.org:8886"),
        QStringLiteral("mqtts://broker.emqx.io:8883"),
        QStringLiteral("mqtts://broker.hivemq.com:8883"),
    };
    return brokers;
}

// The two sides use the same pair of keys crosswise: what the host seals with drHostToGuest, the
// guest opens with it. Both must therefore be built from the same keys with opposite values of
// host.
TRelayChannel::TRelayChannel(const TInviteKeys& keys, bool host, QObject* parent)
    : QObject(parent), Keys(keys), Host(host),
      Sealer(keys.Keys[host ? drHostToGuest : drGuestToHost]),
      Opener(keys.Keys[host ? drGuestToHost : drHostToGuest]), MiscTimer(new QTimer(this)),
      ConnectTimer(new QTimer(this)) {
    connect(MiscTimer, &QTimer::timeout, this,
            [this] { Service([this] { return mosquitto_loop_misc(Client); }); });
    ConnectTimer->setSingleShot(true);
    // One deadline covers connecting and subscribing, and OnSubscribe stops it. This handler runs
    // outside Service, so it has to call Deliver itself for Failed to be emitted.
    connect(ConnectTimer, &QTimer::timeout, this, [this] {
        Fail(text::RelaySilent(Url.Server()));
        Deliver();
    });
}

TRelayChannel::~TRelayChannel() {
    // The notifiers must go before the client, because destroying it closes the socket they watch.
    Unwatch();
    if (Client) mosquitto_destroy(Client);
}

// A channel is used once: after Close or a failure it stays closed, and a new match needs a new
// one. A refused address leaves it idle, so Open may be called again with another.
bool TRelayChannel::Open(const QString& url) {
    if (StateNow != stIdle) return false;
    const auto parsed = ParseRelayUrl(url);
    if (!parsed || (LoopbackOnly && !QHostAddress(parsed->Host).isLoopback())) {
        Error = text::RelayBadAddress(url.trimmed());
        return false;
    }
    Url = *parsed;
    InitMosquitto();
    // The pointer given here comes back as self in each callback. The true asks for a clean
    // session, so the broker keeps no subscriptions or queued messages from an earlier connection.
    Client = mosquitto_new(RandomClientId().constData(), true, this);
    if (!Client) std::abort(); // out of memory
    mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_int_option(Client, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(Client, &TRelayChannel::OnConnect);
    mosquitto_subscribe_callback_set(Client, &TRelayChannel::OnSubscribe);
    mosquitto_message_callback_set(Client, &TRelayChannel::OnMessage);
    mosquitto_disconnect_callback_set(Client, &TRelayChannel::OnDisconnect);
    if (Url.Tls) {
        // The system's authorities, or the bundle SSL_CERT_FILE names; the name checked too.
        const QByteArray bundle = qgetenv("SSL_CERT_FILE");
        if (!bundle.isEmpty())
            mosquitto_tls_set(Client, bundle.constData(), nullptr, nullptr, nullptr, nullptr);
        else
            mosquitto_int_option(Client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        mosquitto_tls_opts_set(Client, 1, "tlsv1.2", nullptr);
        mosquitto_tls_insecure_set(Client, false);
    }
    // The state must leave stIdle before the step below runs, because Service does nothing on an
    // idle channel.
    StateNow = stConnecting;
    ConnectTimer->start(Timing.ConnectMs);
    MiscTimer->start(Timing.MiscMs);
    const QByteArray host = Url.Host.toUtf8();
    const int port = Url.Port;
    const int keepAlive = Timing.KeepAliveS;
    // Reported from the event loop, as every other outcome, so the caller connects first.
    QTimer::singleShot(0, this, [this, host, port, keepAlive] {
        // The values are captured by copy since this runs after Open has returned. If Close comes
        // first, Service finds the channel closed and no connection is made.
        Service([this, host, port, keepAlive] {
            return mosquitto_connect_async(Client, host.constData(), port, keepAlive);
        });
    });
    return true;
}

// True means sealed and handed to libmosquitto, not delivered. If publishing fails, Failed is
// emitted before this returns, and the result is still true.
bool TRelayChannel::Send(QByteArrayView plain) {
    if (StateNow != stReady) return false;
    const auto sealed = Sealer.Seal(plain);
    if (!sealed) return false;
    const QByteArray topic = Keys.Outbound(Host);
    // QoS 1 has the broker acknowledge the message and may deliver it more than once, which the
    // Opener on the other side sorts out. It is not retained, so a later subscriber does not get
    // an old message.
    Service([this, &topic, &sealed] {
        return mosquitto_publish(Client, nullptr, topic.constData(), int(sealed->size()),
                                 sealed->constData(), 1, false);
    });
    return true;
}

void TRelayChannel::Close() {
    if (StateNow == stIdle || StateNow == stClosed) return;
    // Set before disconnecting, so that OnDisconnect, which libmosquitto may call from the lines
    // below, does not take this for a failure.
    StateNow = stClosed;
    ConnectTimer->stop();
    MiscTimer->stop();
    Unwatch();
    // The DISCONNECT is written if the socket takes it at once; the broker drops us either way.
    if (mosquitto_disconnect(Client) == MOSQ_ERR_SUCCESS) mosquitto_loop_write(Client, 1);
}

void TRelayChannel::OnConnect(mosquitto*, void* self, int rc) {
    auto* channel = static_cast<TRelayChannel*>(self);
    if (rc != 0) {
        // The broker's CONNACK refuses: not authorised, or this client is not welcome.
        channel->Fail(text::RelayRefused(channel->Url.Server()));
        return;
    }
    // A connection alone is not enough to be ready: the channel must first hear on its inbound
    // topic, so the next step is the subscription, whose id OnSubscribe compares.
    channel->StateNow = stSubscribing;
    const QByteArray topic = channel->Keys.Inbound(channel->Host);
    if (mosquitto_subscribe(channel->Client, &channel->SubscribeId, topic.constData(), 1) !=
        MOSQ_ERR_SUCCESS)
        channel->Fail(text::RelayLost(channel->Url.Server()));
}

void TRelayChannel::OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted) {
    auto* channel = static_cast<TRelayChannel*>(self);
    if (mid != channel->SubscribeId || channel->StateNow != stSubscribing) return;
    // One topic was asked for, so one answer is expected, with a granted QoS of 0, 1 or 2.
    if (count != 1 || granted[0] > 2) { // 0x80: the broker refuses the subscription
        channel->Fail(text::RelayRefused(channel->Url.Server()));
        return;
    }
    channel->StateNow = stReady;
    channel->ConnectTimer->stop();
    // Only noted here: a slot run inside this callback could close or delete the channel while
    // libmosquitto is still using the client. Deliver emits Ready later.
    channel->ReadyPending = true;
}

void TRelayChannel::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* channel = static_cast<TRelayChannel*>(self);
    // The cheap tests come before any decryption. A message that arrives before the subscription
    // is confirmed is dropped and counted as well.
    if (channel->StateNow != stReady ||
        QByteArrayView(message->topic) != QByteArrayView(channel->Keys.Inbound(channel->Host)) ||
        message->payloadlen > MaxSealedBytes) {
        ++channel->DroppedHere;
        return;
    }
    QByteArray plain;
    const QByteArrayView sealed(static_cast<const char*>(message->payload),
                                qsizetype(message->payloadlen));
    // A message that does not open is not added to DroppedHere, since the Opener keeps its own
    // counts and Dropped adds the two together.
    if (channel->Opener.Open(sealed, plain) == TOpener::orOpened)
        channel->Inbox.append(std::move(plain));
}

void TRelayChannel::OnDisconnect(mosquitto*, void* self, int rc) {
    auto* channel = static_cast<TRelayChannel*>(self);
    // An rc of 0 is a disconnect this side asked for. A closed channel already has its outcome, so
    // a later report must not replace it.
    if (channel->StateNow == stClosed || rc == 0) return;
    channel->FailFrom(rc, errno);
}

// Calls that drive the connection go through here, so that socket changes, errors and signals are
// handled in one order once libmosquitto has returned. Deliver comes last because a slot may
// delete the channel, and nothing touches a member after it.
template <typename Step> void TRelayChannel::Service(Step step) {
    if (!Client || StateNow == stClosed || StateNow == stIdle) return;
    errno = 0;
    const int rc = step();
    // Copied at once, since later calls may overwrite errno; it was cleared before the step so
    // that an old value is not mistaken for this step's error.
    const int error = errno;
    // libmosquitto's negative codes, such as MOSQ_ERR_CONN_PENDING, mean work in progress and are
    // not errors. If a callback has already failed the channel, its more exact text stands.
    if (rc > MOSQ_ERR_SUCCESS && StateNow != stClosed) FailFrom(rc, error);
    Watch();
    Deliver();
}

void TRelayChannel::FailFrom(int rc, int error) {
    const QString server = Url.Server();
    // True until the broker accepts the connection. Fail changes the state, so this is read first.
    const bool before = StateNow == stConnecting;
    switch (rc) {
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE:
        Fail(text::RelayNotTrusted(server));
        break;
    case MOSQ_ERR_PROTOCOL:
    case MOSQ_ERR_MALFORMED_PACKET:
    case MOSQ_ERR_MALFORMED_UTF8:
    case MOSQ_ERR_NOT_SUPPORTED:
    case MOSQ_ERR_DUPLICATE_PROPERTY:
    case MOSQ_ERR_OVERSIZE_PACKET:
        Fail(text::RelayGarbage(server));
        break;
    case MOSQ_ERR_CONN_REFUSED:
        Fail(text::RelayRefused(server));
        break;
    case MOSQ_ERR_KEEPALIVE:
        Fail(text::RelaySilent(server));
        break;
    case MOSQ_ERR_EAI:
    case MOSQ_ERR_LOOKUP:
        Fail(text::RelayCannotConnect(server));
        break;
    default:
        // An error code with no case of its own is judged by the phase. While connecting,
        // ECONNREFUSED gives RelayCannotConnect and an unlisted error RelayGarbage; once the
        // broker has accepted, either gives RelayLost.
        if (before && (error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH ||
                       error == ETIMEDOUT))
            Fail(text::RelayCannotConnect(server));
        else
            Fail(before ? text::RelayGarbage(server) : text::RelayLost(server));
        break;
    }
}

// The first failure wins and later ones are ignored. It may run inside a libmosquitto callback, so
// it emits nothing and leaves the client alive: Deliver sends the signal and the destructor frees
// the client.
void TRelayChannel::Fail(const QString& text) {
    if (StateNow == stClosed) return;
    StateNow = stClosed;
    Error = text;
    // Error stays for ErrorText, while this copy is used up when Failed is emitted.
    FailurePending = text;
    ConnectTimer->stop();
    MiscTimer->stop();
    Inbox.clear();
}

void TRelayChannel::Watch() {
    // A closed channel counts as having no socket, so its notifiers are removed even if
    // libmosquitto still holds one.
    const int socket = StateNow == stClosed ? -1 : mosquitto_socket(Client);
    // The socket appears during connecting and may change or vanish in a step, so the notifiers
    // are rebuilt only when it differs from the one watched.
    if (socket != WatchedSocket) {
        Unwatch();
        if (socket < 0) return;
        WatchedSocket = socket;
        ReadNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        connect(ReadNotifier.get(), &QSocketNotifier::activated, this, [this] {
            Service([this] {
                const int rc = mosquitto_loop_read(Client, ReadBatch);
                AcknowledgeAtOnce();
                return rc;
            });
        });
        WriteNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(WriteNotifier.get(), &QSocketNotifier::activated, this,
                [this] { Service([this] { return mosquitto_loop_write(Client, ReadBatch); }); });
    }
    // A socket is writable nearly all the time, so a write notifier left on would wake the event
    // loop without end. It is on only while libmosquitto has something to write.
    if (WriteNotifier) WriteNotifier->setEnabled(mosquitto_want_write(Client));
}

// A broker that keeps Nagle's algorithm holds its next message to us until our system
// acknowledges the last one, and Linux delays that acknowledgement by up to 40 ms when we have
// nothing to send back: asked after every read, it acknowledges at once.
void TRelayChannel::AcknowledgeAtOnce() {
    // The read just done may have closed the connection, leaving no socket to set.
    const int socket = mosquitto_socket(Client);
    if (socket < 0) return;
    const int on = 1;
    // Linux does not keep this option on for good, which is why it is set again after each read. A
    // failure costs only time, so the result is ignored.
    setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

void TRelayChannel::Unwatch() {
    ReadNotifier.reset();
    WriteNotifier.reset();
    WatchedSocket = -1;
}

void TRelayChannel::Deliver() {
    if (StateNow == stClosed && Client && WatchedSocket >= 0) Unwatch();
    // A slot may delete the channel, so each member access after an emit first asks this pointer.
    QPointer<TRelayChannel> alive(this);
    // The flag is cleared before the signal, as a message is taken from Inbox before Received: a
    // slot that calls Send comes back here through Service and must not emit the same thing twice.
    if (std::exchange(ReadyPending, false)) emit Ready();
    while (alive && !Inbox.isEmpty())
        emit Received(Inbox.takeFirst());
    // Failed comes last, after a Ready still pending. The client is told to disconnect first, and
    // since the state is already stClosed, OnDisconnect reports nothing more.
    if (alive && !FailurePending.isEmpty()) {
        if (Client) mosquitto_disconnect(Client);
        emit Failed(std::exchange(FailurePending, QString()));
    }
}

} // namespace zel::net
