// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a hosted game through Avahi: without the daemon the browser says it cannot search;
// with two real daemons on two private machines (tests/net/avahi_pair.sh) the guest's browser
// finds, resolves and loses the game the host publishes.
#include "net/Avahi.h"
#include "net/Protocol.h"
#include "net/Texts.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace zel::net;

// Drives a browser and a publisher through the D-Bus connections handed to them. One test gives
// them buses where nothing can answer and expects a refusal; the other publishes on one bus and
// listens on another, with both bus addresses read from the environment. Qt keeps connections
// under process-wide names, so each test uses names of its own.
class TstNetAvahi : public QObject {
    Q_OBJECT
  private slots:
    void withoutAvahiTheBrowserSaysItCannotSearch();
    void guestFindsResolvesAndLosesTheHostedGame();
};

void TstNetAvahi::withoutAvahiTheBrowserSaysItCannotSearch() {
    // No bus at all, and a bus where no Avahi daemon runs.
    std::vector<QDBusConnection> buses = {QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/zelvary-bus"), QStringLiteral("zel-none"))};
    QProcess daemon;
    if (!QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
        // --nofork keeps the daemon as this process's child, so the kill at the end reaches it.
        // The printed address is the line read below; without the program or its output, only the
        // dead bus is tried.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (daemon.waitForReadyRead(5000)) {
            const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
            buses.push_back(QDBusConnection::connectToBus(address, QStringLiteral("zel-empty")));
            QVERIFY(buses.back().isConnected());
        }
    }
    for (const QDBusConnection& bus : buses) {
        TAvahiBrowser browser(bus);
        QSignalSpy unavailable(&browser, &TAvahiBrowser::Unavailable);
        QVERIFY(!browser.Start());
        // Read without a wait: the signal must already be out when Start returns.
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(unavailable.at(0).at(0).toString(), text::CannotSearch());
        QVERIFY(!browser.Searching());
        TAvahiPublisher publisher(bus);
        QVERIFY(!publisher.Publish(QStringLiteral("ИГОРЬ"), QStringLiteral("kitchen"), 47000));
        QVERIFY(!publisher.Published());
    }
    // Frees the names, as connectToBus hands back the existing connection while a name is taken.
    QDBusConnection::disconnectFromBus(QStringLiteral("zel-none"));
    QDBusConnection::disconnectFromBus(QStringLiteral("zel-empty"));
    daemon.kill();
    daemon.waitForFinished(5000);
}

void TstNetAvahi::guestFindsResolvesAndLosesTheHostedGame() {
    const QByteArray skip = qgetenv("ZELVARY_AVAHI_SKIP");
    // The variable's text is the reason shown for the skip.
    if (!skip.isEmpty()) QSKIP(("no private Avahi pair: " + skip).constData());
    const QString hostBus = qEnvironmentVariable("ZELVARY_AVAHI_BUS_HOST");
    const QString guestBus = qEnvironmentVariable("ZELVARY_AVAHI_BUS_GUEST");
    if (hostBus.isEmpty() || guestBus.isEmpty()) QSKIP("run through tests/net/avahi_pair.sh");
    QDBusConnection host = QDBusConnection::connectToBus(hostBus, QStringLiteral("zel-host"));
    QDBusConnection guest = QDBusConnection::connectToBus(guestBus, QStringLiteral("zel-guest"));
    QVERIFY(host.isConnected() && guest.isConnected());

    TAvahiBrowser browser(guest);
    QSignalSpy found(&browser, &TAvahiBrowser::GameFound);
    QSignalSpy lost(&browser, &TAvahiBrowser::GameLost);
    // The spies exist and the browser listens before anything is published, so no signal can slip
    // by uncounted.
    QVERIFY(browser.Start());
    TAvahiPublisher publisher(host);
    QVERIFY2(publisher.Publish(QStringLiteral("ИГОРЬ"), QStringLiteral("kitchen"), 47123),
             qPrintable(publisher.ErrorText()));

    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 15000);
    // Copied out of the signal's argument, because the name is compared again after the browser
    // has dropped the game.
    const TFoundGame game = found.at(0).at(0).value<TFoundGame>();
    QCOMPARE(game.Player, QStringLiteral("ИГОРЬ"));
    QCOMPARE(game.Machine, QStringLiteral("kitchen"));
    QCOMPARE(game.ServiceName, text::ServiceName("ИГОРЬ", "kitchen"));
    QCOMPARE(game.Address, QStringLiteral("10.213.0.1"));
    QCOMPARE(game.Port, quint16(47123));
    QCOMPARE(game.Protocol, ProtocolVersion);
    QCOMPARE(browser.Games().size(), 1);

    publisher.Withdraw();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 15000);
    // The loss signal carries just the service name, which must match the one reported when the
    // game was found.
    QCOMPARE(lost.at(0).at(0).toString(), game.ServiceName);
    QVERIFY(browser.Games().isEmpty());
}

QTEST_GUILESS_MAIN(TstNetAvahi)
#include "tst_NetAvahi.moc"
