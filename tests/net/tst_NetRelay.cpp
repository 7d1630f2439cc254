// SPDX-License-Identifier: GPL-3.0-or-later
// Internet play's relay against a real mosquitto this test starts on a loopback port, plain and
// over TLS with a certificate authority the test makes: sealed messages both ways, nothing in
// the clear for a client subscribed to every topic, wrong codes, garbage and floods, and brokers
// that refuse, stop, answer wrongly or not at all. Nothing here contacts any other address.
#include "net/Protocol.h"
#include "net/Relay.h"
#include "net/Texts.h"

#include "tests/net/Broker.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zel::net;
using namespace zel::net::test;

namespace {

// Connects host and guest channels through a broker started on this machine and checks what they
// deliver, drop and report. Both ends derive their keys from an invite code, and each listens on
// the topic the other publishes to. The tests attach their spies, open the channels, wait for
// Ready and only then send. A plain client on the same broker sees the raw payloads and can
// publish its own. The certificates and SSL_CERT_FILE set up in initTestCase are shared by the
// tests that use TLS.
constexpr TKdfCost TestCost{1, 8192};
constexpr std::uint32_t Code = 482917305;
// Kept as UTF-8 bytes because it is searched for in raw payloads.
const QByteArray SecretName = QStringLiteral("ЁЖИК-ТАЙНА").toUtf8();

// Ends the program when no keys come back: QVERIFY returns without a value and so cannot be used
// in a function that has a result.
TInviteKeys Keys(std::uint32_t code) {
    const auto keys = DeriveInviteKeys(TInvite{code}, TestCost);
    if (!keys) qFatal("no keys");
    return *keys;
}

// The frames of a match's opening: a name, the code, a rip.
QList<QByteArray> MatchFrames() {
    // The hello carries the name and the code's digits, the two things later looked for in the
    // broker's traffic. Each element is a whole frame with its length header.
    TMessage hello;
    hello.Kind = mkHello;
    hello.Version = ProtocolVersion;
    hello.GameVersion = QStringLiteral("1.0");
    hello.Code = TInvite{Code}.Digits();
    hello.Name = QString::fromUtf8(SecretName);
    TMessage rip;
    rip.Kind = mkRip;
    rip.Col = 3;
    rip.Row = 7;
    TMessage names;
    names.Kind = mkNamesReady;
    names.Name = QString::fromUtf8(SecretName);
    return {EncodeFrame(hello), EncodeFrame(rip), EncodeFrame(names)};
}

// A channel on loopback only, as every channel of a test.
std::unique_ptr<TRelayChannel> Channel(const TInviteKeys& keys, bool host,
                                       const TRelayTiming& timing = {}) {
    auto channel = std::make_unique<TRelayChannel>(keys, host);
    // Set here, before the channel is handed out, so that no test opens one without the
    // restriction.
    channel->KeepToLoopback();
    channel->SetTiming(timing);
    return channel;
}

constexpr int Wait = 10000; // bounded waits for the broker's answers, in ms

} // namespace

class TstNetRelay : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void relayAddressesAreReadAsTyped_data();
    void relayAddressesAreReadAsTyped();
    void underTestOnlyALoopbackBrokerIsContacted_data();
    void underTestOnlyALoopbackBrokerIsContacted();
    void sealedMessagesCrossBothWaysAndNothingIsInTheClear_data();
    void sealedMessagesCrossBothWaysAndNothingIsInTheClear();
    void aWrongCodeNeverDelivers();
    void garbageFloodsAndReplaysAreDroppedAndCounted();
    void aBrokerStoppedMidwayIsReported();
    void brokersThatCannotServeAreNamed_data();
    void brokersThatCannotServeAreNamed();

  private:
    // Lives as long as the test object, which removes the directory with the certificates when it
    // goes.
    QTemporaryDir Certificates;
};

void TstNetRelay::initTestCase() {
    // A failure here stops the whole run, since Qt Test runs no test functions after a failed
    // initTestCase.
    QVERIFY2(!TBroker::Program().isEmpty(), "mosquitto is not installed (tools/install-deps.sh)");
    QVERIFY(Certificates.isValid());
    QVERIFY(MakeCertificates(Certificates.path()));
    // OpenSSL reads this variable to find the authorities it trusts. It applies to the whole
    // process, so a test that changes it has to put it back.
    qputenv("SSL_CERT_FILE", (Certificates.path() + "/ca.pem").toUtf8());
}

// For refused addresses the last three columns are only fillers; the test returns before it reads
// them.
void TstNetRelay::relayAddressesAreReadAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("TLS, default port")
        << "mqtts://broker.example" << true << true << "broker.example" << 8883;
    // The scheme is read in either case and blanks at the ends are dropped. The port given here
    // wins over 8883.
    QTest::newRow("TLS, own port")
        << " MQTTS://club.example:8886 " << true << true << "club.example" << 8886;
    QTest::newRow("plain, default port")
        << "mqtt://192.168.1.5" << true << false << "192.168.1.5" << 1883;
    QTest::newRow("IPv6") << "mqtts://[::1]:9000" << true << true << "::1" << 9000;
    QTest::newRow("no scheme") << "broker.example" << false << false << "" << 0;
    QTest::newRow("another scheme") << "http://broker.example" << false << false << "" << 0;
    QTest::newRow("no host") << "mqtts://" << false << false << "" << 0;
    // A colon with nothing after it is refused and does not fall back to 1883.
    QTest::newRow("empty port") << "mqtt://h:" << false << false << "" << 0;
    QTest::newRow("port 0") << "mqtt://h:0" << false << false << "" << 0;
    QTest::newRow("port too big") << "mqtt://h:65536" << false << false << "" << 0;
    QTest::newRow("port not a number") << "mqtt://h:88a" << false << false << "" << 0;
    QTest::newRow("a path") << "mqtts://h/topic" << false << false << "" << 0;
    QTest::newRow("a user") << "mqtts://user@h" << false << false << "" << 0;
    // Without brackets the colons of the address could not be told from the one before a port.
    QTest::newRow("bare IPv6") << "mqtts://::1" << false << false << "" << 0;
    QTest::newRow("not IPv6 in brackets") << "mqtts://[h]:1" << false << false << "" << 0;
    QTest::newRow("a space inside") << "mqtts://h h" << false << false << "" << 0;
}

void TstNetRelay::relayAddressesAreReadAsTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    const auto url = ParseRelayUrl(typed);
    QCOMPARE(url.has_value(), valid);
    // Refusal was expected if this point is reached without a value, as the comparison above has
    // passed.
    if (!url) return;
    QFETCH(bool, tls);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(url->Tls, tls);
    QCOMPARE(url->Host, host);
    QCOMPARE(int(url->Port), port);
}

void TstNetRelay::underTestOnlyALoopbackBrokerIsContacted_data() {
    QTest::addColumn<QString>("url");
    for (const QString& broker : PublicBrokers())
        QTest::newRow(qPrintable(broker)) << broker;
    // This name would lead to the same machine, but finding that out takes a lookup, so it is
    // refused like any other name.
    QTest::newRow("a name for loopback is not looked up") << "mqtt://localhost:1883";
    QTest::newRow("an address elsewhere") << "mqtt://192.0.2.1:1883";
    QTest::newRow("IPv6 elsewhere") << "mqtts://[2001:db8::1]";
}

// The guard every test's channel carries: whatever address it is given, nothing but a
// loopback address written as such is contacted; the refusal comes at once. The channel goes
// before the event loop runs again, so even a broken guard would not reach the address.
void TstNetRelay::underTestOnlyALoopbackBrokerIsContacted() {
    QFETCH(QString, url);
    // An empty list would silently remove its rows from the table, and the test would pass without
    // having tried them.
    QVERIFY(!PublicBrokers().isEmpty());
    auto channel = Channel(Keys(Code), true);
    QSignalSpy failed(channel.get(), &TRelayChannel::Failed);
    QVERIFY(!channel->Open(url));
    QCOMPARE(channel->ErrorText(), text::RelayBadAddress(url));
    // A refused address is reported by Open's result and by ErrorText, not by the Failed signal.
    // brokersThatCannotServeAreNamed shows the other case, where Open succeeds and Failed comes
    // later.
    QCOMPARE(failed.count(), 0);
}

void TstNetRelay::sealedMessagesCrossBothWaysAndNothingIsInTheClear_data() {
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("TLS") << true;
}

void TstNetRelay::sealedMessagesCrossBothWaysAndNothingIsInTheClear() {
    QFETCH(bool, tls);
    TBroker broker(Certificates.path());
    QVERIFY(broker.Start());
    // Uses the plain port even in the TLS row. The broker takes TLS off before passing a message
    // on, so what the watcher sees is protected by the sealing alone. It subscribes before the
    // channels open and so misses nothing.
    TWatcher watcher(broker.PlainPort);
    QVERIFY(watcher.WaitSubscribed());
    const TInviteKeys keys = Keys(Code);
    auto host = Channel(keys, true);
    auto guest = Channel(keys, false);
    QSignalSpy hostReady(host.get(), &TRelayChannel::Ready);
    QSignalSpy guestReady(guest.get(), &TRelayChannel::Ready);
    QSignalSpy hostGot(host.get(), &TRelayChannel::Received);
    QSignalSpy guestGot(guest.get(), &TRelayChannel::Received);
    QSignalSpy hostFailed(host.get(), &TRelayChannel::Failed);
    const QString url = tls ? broker.TlsUrl() : broker.PlainUrl();
    QVERIFY(host->Open(url));
    QVERIFY(guest->Open(url));
    // Sending has to wait for both ends: a broker does not pass an ordinary message to a client
    // that subscribes after it was published.
    QTRY_COMPARE_WITH_TIMEOUT(hostReady.count() + guestReady.count(), 2, Wait);

    const QList<QByteArray> frames = MatchFrames();
    constexpr int Rounds = 10;
    for (int i = 0; i < Rounds; ++i)
        for (const QByteArray& frame : frames) {
            QVERIFY(host->Send(frame));
            // The guest adds the round's number, so the two directions differ and a message out of
            // order shows.
            QVERIFY(guest->Send(frame + QByteArray::number(i)));
        }
    // Ten rounds of three frames make 30 messages each way.
    const int each = Rounds * int(frames.size());
    QTRY_COMPARE_WITH_TIMEOUT(guestGot.count(), each, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(hostGot.count(), each, Wait);
    for (int i = 0; i < each; ++i) {
        const QByteArray frame = frames[i % frames.size()];
        QCOMPARE(guestGot[i][0].toByteArray(), frame);
        // Message 17, for example, is frame 17 % 3 = 2 of round 17 / 3 = 5, so the host expects
        // the third frame followed by "5". The guest's copy has no number.
        QCOMPARE(hostGot[i][0].toByteArray(), frame + QByteArray::number(i / frames.size()));
    }
    QCOMPARE(host->Dropped() + guest->Dropped(), 0u);

    // Everything the broker carried, seen by a client subscribed to all of it.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.SeenSoFar().size(), 2 * each, Wait);
    const QByteArray digits = TInvite{Code}.Digits().toLatin1();
    for (const auto& [topic, payload] : watcher.SeenSoFar()) {
        QVERIFY(topic == keys.Inbound(true) || topic == keys.Inbound(false));
        QVERIFY(!topic.contains(digits));
        QVERIFY(!payload.contains(SecretName));
        QVERIFY(!payload.contains(digits));
        // The header is cut off before the search. With it, a payload that held the readable
        // message without its length would go unnoticed.
        for (const QByteArray& frame : frames)
            QVERIFY(!payload.contains(frame.mid(FrameHeaderBytes)));
    }
    QCOMPARE(hostFailed.count(), 0);
}

// A guest with another code listens and publishes elsewhere; one who has the topic but not the
// key is dropped and counted. The host hears only the right guest.
void TstNetRelay::aWrongCodeNeverDelivers() {
    TBroker broker(Certificates.path());
    QVERIFY(broker.Start());
    const TInviteKeys keys = Keys(Code);
    // Another code's keys with the real topic put in: its messages reach the host but cannot be
    // opened there.
    TInviteKeys topicOnly = Keys(Code + 1);
    topicOnly.Topic = keys.Topic;
    auto host = Channel(keys, true);
    auto wrong = Channel(Keys(Code + 1), false);
    auto intruder = Channel(topicOnly, false);
    auto guest = Channel(keys, false);
    QSignalSpy hostGot(host.get(), &TRelayChannel::Received);
    QSignalSpy wrongGot(wrong.get(), &TRelayChannel::Received);
    int ready = 0;
    // All four are ready before anything is sent, so a message that does not arrive cannot be
    // blamed on a late subscription.
    for (TRelayChannel* c : {host.get(), wrong.get(), intruder.get(), guest.get()}) {
        connect(c, &TRelayChannel::Ready, [&ready] { ++ready; });
        QVERIFY(c->Open(broker.PlainUrl()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(ready, 4, Wait);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(wrong->Send("move " + QByteArray::number(i)));
        QVERIFY(intruder->Send("move " + QByteArray::number(i)));
    }
    // Only the intruder's five count. Those of the wrong guest go to another topic and do not
    // reach the host. Waiting here makes sure the five have been handled before the right guest
    // speaks.
    QTRY_COMPARE_WITH_TIMEOUT(host->Dropped(), 5u, Wait);
    // Gives the wrong guest something it could overhear; its spy must still be empty at the end.
    QVERIFY(host->Send("welcome"));
    QVERIFY(guest->Send("the right guest"));
    QTRY_COMPARE_WITH_TIMEOUT(hostGot.count(), 1, Wait);
    QCOMPARE(hostGot[0][0].toByteArray(), QByteArray("the right guest"));
    // Still five: the right guest's message was delivered and not counted as dropped.
    QCOMPARE(host->Dropped(), 5u);
    QCOMPARE(wrongGot.count(), 0);
}

// Whoever learns the topic may publish anything to it: garbage, a copy of a real message, the
// other direction's message reflected, a message too long, and a flood. All of it is dropped
// and counted, and the match's own messages still come through.
void TstNetRelay::garbageFloodsAndReplaysAreDroppedAndCounted() {
    TBroker broker(Certificates.path());
    QVERIFY(broker.Start());
    TWatcher stranger(broker.PlainPort);
    QVERIFY(stranger.WaitSubscribed());
    const TInviteKeys keys = Keys(Code);
    auto host = Channel(keys, true);
    auto guest = Channel(keys, false);
    QSignalSpy hostGot(host.get(), &TRelayChannel::Received);
    QSignalSpy guestGot(guest.get(), &TRelayChannel::Received);
    int ready = 0;
    for (TRelayChannel* c : {host.get(), guest.get()}) {
        connect(c, &TRelayChannel::Ready, [&ready] { ++ready; });
        QVERIFY(c->Open(broker.PlainUrl()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(ready, 2, Wait);
    // One real message each way, to give the stranger something to copy. Both must have arrived
    // first, so that the copy sent later is truly a repetition for the host.
    QVERIFY(guest->Send("first"));
    QVERIFY(host->Send("answer"));
    QTRY_COMPARE_WITH_TIMEOUT(hostGot.count() + guestGot.count(), 2, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(stranger.SeenSoFar().size(), 2, Wait);
    QByteArray toHost, toGuest;
    // The two may be seen in either order, so they are told apart by topic.
    for (const auto& [topic, payload] : stranger.SeenSoFar())
        (topic == keys.Inbound(true) ? toHost : toGuest) = payload;
    QVERIFY(!toHost.isEmpty() && !toGuest.isEmpty());

    const QByteArray hostTopic = keys.Inbound(true);
    stranger.Publish(hostTopic, toHost);  // a replay: dropped quietly
    stranger.Publish(hostTopic, toGuest); // the host's own message reflected
    stranger.Publish(hostTopic, QByteArray());
    stranger.Publish(hostTopic, "garbage");
    // A well-formed frame that was not sealed: being a valid message of the match does not get it
    // through.
    stranger.Publish(hostTopic, MatchFrames().first());
    stranger.Publish(hostTopic, QByteArray(64 * 1024, 'x'));
    constexpr int Flood = 2000;
    QByteArray noise(80, Qt::Uninitialized);
    for (int i = 0; i < Flood; ++i) {
        // The bytes follow from i and b, so each run sends the same noise: for i = 1 and b = 2 it
        // is 131 + 34 = 165. The pattern repeats after 256 messages, and the repeats must still
        // count as dropped, not as duplicates.
        for (qsizetype b = 0; b < noise.size(); ++b)
            noise[b] = char((i * 131 + b * 17) & 0xff);
        // Gives the noise a valid first byte, so that it cannot be refused for its version alone.
        noise[0] = char(SealVersion);
        stranger.Publish(hostTopic, noise);
    }
    // The five are the reflected message, the empty one, "garbage", the unsealed frame and the
    // long one. With the flood that makes 2005 dropped. The replay is counted apart as a
    // duplicate, so the wait below is for 2006.
    constexpr std::uint64_t Garbage = 5 + Flood;
    QTRY_COMPARE_WITH_TIMEOUT(host->Dropped() + host->Duplicates(), Garbage + 1, 30000);
    QCOMPARE(host->Duplicates(), 1u);
    QCOMPARE(host->Dropped(), Garbage);
    QVERIFY(guest->Send("still here"));
    // Two in all, "first" and this one, so nothing the stranger published was delivered.
    QTRY_COMPARE_WITH_TIMEOUT(hostGot.count(), 2, Wait);
    QCOMPARE(hostGot.last()[0].toByteArray(), QByteArray("still here"));
    // The guest has only "answer": the stranger published to the host's topic alone.
    QCOMPARE(guestGot.count(), 1);
}

void TstNetRelay::aBrokerStoppedMidwayIsReported() {
    TBroker broker(Certificates.path());
    QVERIFY(broker.Start());
    const TInviteKeys keys = Keys(Code);
    auto host = Channel(keys, true);
    auto guest = Channel(keys, false);
    QSignalSpy hostFailed(host.get(), &TRelayChannel::Failed);
    QSignalSpy guestFailed(guest.get(), &TRelayChannel::Failed);
    QSignalSpy guestGot(guest.get(), &TRelayChannel::Received);
    int ready = 0;
    connect(host.get(), &TRelayChannel::Ready, [&ready] { ++ready; });
    connect(guest.get(), &TRelayChannel::Ready, [&ready] { ++ready; });
    // One end uses TLS and the other does not, so a single stop covers the loss of both kinds of
    // connection.
    QVERIFY(host->Open(broker.TlsUrl()));
    QVERIFY(guest->Open(broker.PlainUrl()));
    QTRY_COMPARE_WITH_TIMEOUT(ready, 2, Wait);
    // A delivered message shows that the link worked, so the failure that follows is a loss and
    // not a connection that was never made.
    QVERIFY(host->Send("seed"));
    QTRY_COMPARE_WITH_TIMEOUT(guestGot.count(), 1, Wait);
    broker.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(hostFailed.count(), 1, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(guestFailed.count(), 1, Wait);
    // Each end names the server it was given itself; the two addresses differ in their port.
    QCOMPARE(hostFailed[0][0].toString(),
             text::RelayLost(ParseRelayUrl(broker.TlsUrl())->Server()));
    QCOMPARE(guestFailed[0][0].toString(),
             text::RelayLost(ParseRelayUrl(broker.PlainUrl())->Server()));
    QVERIFY(!host->IsReady());
    QVERIFY(!host->Send("after"));
    // Time for a second report to turn up. The sum must stay at 2, one from each end.
    QTest::qWait(100);
    QCOMPARE(hostFailed.count() + guestFailed.count(), 2);
}

void TstNetRelay::brokersThatCannotServeAreNamed_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("nothing listens") << "closed";
    QTest::newRow("another service answers") << "ssh";
    QTest::newRow("silent") << "silent";
    QTest::newRow("anonymous clients refused") << "refusing";
    QTest::newRow("certificate of another authority") << "stranger";
    QTest::newRow("certificate for another address") << "wrong address";
    QTest::newRow("TLS to a plain port") << "tls to plain";
    QTest::newRow("plain to a TLS port") << "plain to tls";
}

// Each ends with its own message, once, within a bounded time, and the channel is closed.
void TstNetRelay::brokersThatCannotServeAreNamed() {
    QFETCH(QString, kind);
    TBroker broker(Certificates.path());
    QTcpServer fake;
    // The accepted sockets, kept open until the end so that the silent server stays connected and
    // does not hang up.
    QList<QTcpSocket*> held;
    QString url;
    QString expected;
    if (kind == "closed") {
        // A port that was free a moment ago, so the connection is refused and no broker is needed.
        url = QStringLiteral("mqtt://127.0.0.1:%1").arg(FreeLoopbackPort());
        expected = text::RelayCannotConnect(ParseRelayUrl(url)->Server());
    } else if (kind == "ssh" || kind == "silent") {
        // With no port given the system picks one, which is read back through serverPort below.
        QVERIFY(fake.listen(QHostAddress::LocalHost));
        const bool talks = kind == "ssh";
        connect(&fake, &QTcpServer::newConnection, [&fake, &held, talks] {
            QTcpSocket* s = fake.nextPendingConnection();
            held.append(s);
            // An SSH server's greeting: its banner, then its key exchange offer at once.
            if (talks) s->write("SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n" + QByteArray(1000, '\x14'));
        });
        url = QStringLiteral("mqtt://127.0.0.1:%1").arg(fake.serverPort());
        const QString server = ParseRelayUrl(url)->Server();
        expected = talks ? text::RelayGarbage(server) : text::RelaySilent(server);
    } else {
        // The broker starts in every row of this branch; false makes it turn away clients without
        // a login.
        QVERIFY(broker.Start(kind != "refusing"));
        if (kind == "refusing" || kind == "tls to plain") {
            url = kind == "refusing" ? broker.PlainUrl()
                                     : QStringLiteral("mqtts://127.0.0.1:%1").arg(broker.PlainPort);
        } else if (kind == "plain to tls") {
            url = QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.TlsPort);
        } else if (kind == "stranger") {
            url = broker.TlsUrl();
            // Changed before the channel opens. The broker keeps its certificate, but this process
            // now trusts a different authority.
            qputenv("SSL_CERT_FILE", (Certificates.path() + "/other.pem").toUtf8());
        } else {
            // Also loopback, so the channel agrees to contact it and the same broker answers, but
            // its certificate is not for this address.
            url = QStringLiteral("mqtts://127.0.0.2:%1").arg(broker.TlsPort);
        }
        const QString server = ParseRelayUrl(url)->Server();
        // Three rows share the last message: another authority, another address, and TLS spoken to
        // a plain port. In each of them no trusted connection comes about.
        expected = kind == "refusing"       ? text::RelayRefused(server)
                   : kind == "plain to tls" ? text::RelayGarbage(server)
                                            : text::RelayNotTrusted(server);
    }
    auto channel = Channel(Keys(Code), false, TRelayTiming{1500, 30, 200});
    QSignalSpy failed(channel.get(), &TRelayChannel::Failed);
    QSignalSpy ready(channel.get(), &TRelayChannel::Ready);
    // Open succeeds in all rows, since the addresses are well formed and on loopback. What is
    // wrong shows only once the connection is tried.
    QVERIFY(channel->Open(url));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, Wait);
    // Put back before the comparisons, because a failed one leaves the method at once and the next
    // row would inherit the other authority.
    qputenv("SSL_CERT_FILE", (Certificates.path() + "/ca.pem").toUtf8());
    QCOMPARE(failed[0][0].toString(), expected);
    QCOMPARE(channel->ErrorText(), expected);
    QCOMPARE(ready.count(), 0);
    QVERIFY(!channel->Send("nothing"));
    // A late second report would show within this wait; the count must stay at one.
    QTest::qWait(300);
    QCOMPARE(failed.count(), 1);
    qDeleteAll(held);
}

QTEST_GUILESS_MAIN(TstNetRelay)
#include "tst_NetRelay.moc"
