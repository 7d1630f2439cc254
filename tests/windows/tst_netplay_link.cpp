// SPDX-License-Identifier: GPL-3.0-or-later
// Network play over a slow, lossy wire: two whole game processes, each on a private machine of
// its own (tests/net/lossy_pair.sh: two network namespaces whose TUN devices are joined by a
// user-space link that delays and drops packets; 400 ms each way and 10% loss unless the
// environment says otherwise). The host hosts, the guest joins by address and code, and they
// play ZELVARY_LINK_MATCHES whole matches (1), each player thinking ThinkMs before his draws; a
// link that still delivers must end none of them as lost, and both machines must end each
// match alike. While a player thinks only heartbeats go; now and then the link loses one of
// them with every resending for six seconds: the seconds of nothing that TCP's resend timeouts
// make of it must not read as a dead link either. A link cut mid-match must.
// Bounded by turns; without the pair it skips, saying why, except in CI, where that is a
// failure.

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <array>
#include <csignal>
#include <cstring>
#include <memory>

#include "net/Texts.h"
#include "tests/windows/NetPlayer.h"

namespace {

const QString Code = QStringLiteral("135790");
constexpr quint16 Port = 47313;
constexpr int MaxTurns = 300;         // a match takes far fewer
constexpr int ThinkMs = 4000;         // as a player looks at the field before his draw
constexpr int SafetyMs = 30 * 60'000; // only if something hangs: a match takes about a minute

// A game process on its private machine; its lines as it printed them.
class TChild : public zel::win::netplay::TChildProcess {
  public:
    TChild(const char* namespaceVariable, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVARY_PEER_THINK_MS"), QString::number(ThinkMs));
        Process.setProcessEnvironment(environment);
        Process.start(QStringLiteral("ip"),
                      QStringList{QStringLiteral("netns"), QStringLiteral("exec"),
                                  qEnvironmentVariable(namespaceVariable),
                                  QCoreApplication::applicationFilePath()} +
                          args);
    }
    bool Gone() const { return Process.state() == QProcess::NotRunning; }
};

// Why the test cannot run here, if it cannot: a failure in CI, else a skip.
#define REQUIRE_LINK()                                                                             \
    do {                                                                                           \
        const QByteArray skip = qgetenv("ZELVARY_LINK_SKIP");                                      \
        if (!skip.isEmpty() && qgetenv("CI") == "true")                                            \
            QFAIL(("no private link in CI: " + skip).constData());                                 \
        if (!skip.isEmpty()) QSKIP(("no private link: " + skip).constData());                      \
        if (qEnvironmentVariableIsEmpty("ZELVARY_LINK_NETNS_GUEST"))                               \
            QSKIP("run through tests/net/lossy_pair.sh");                                          \
    } while (false)

// The host's game, hosting for the guest's, which joins it by address.
struct TPair {
    explicit TPair(int matches)
        : Matches(matches),
          Host("ZELVARY_LINK_NETNS_HOST", {QStringLiteral("--host-peer"), QString::number(Port),
                                           Code, QString::number(matches)}) {}
    bool Start() {
        const bool hosting = QTest::qWaitFor(
            [this] { return !Host.With(QStringLiteral("hosting")).isEmpty(); }, 60'000);
        if (!hosting) {
            qWarning("%s", qPrintable(Host.Lines.join(QLatin1Char('\n'))));
            return false;
        }
        Guest = std::make_unique<TChild>(
            "ZELVARY_LINK_NETNS_GUEST",
            QStringList{QStringLiteral("--peer"),
                        QStringLiteral("%1:%2")
                            .arg(qEnvironmentVariable("ZELVARY_LINK_HOST_ADDRESS"))
                            .arg(Port),
                        Code, QString::number(Matches)});
        return true;
    }
    QStringList Notices() const {
        return Host.With(QStringLiteral("notice")) + Guest->With(QStringLiteral("notice"));
    }
    int Matches;
    TChild Host;
    std::unique_ptr<TChild> Guest;
};

} // namespace

class TestNetPlayLink : public QObject {
    Q_OBJECT
  private slots:
    void wholeMatchesOverASlowLossyLink();
    void aCutLinkIsNoticedOnBothMachines();
};

void TestNetPlayLink::wholeMatchesOverASlowLossyLink() {
    REQUIRE_LINK();
    const int matches = qEnvironmentVariableIsSet("ZELVARY_LINK_MATCHES")
                            ? qEnvironmentVariableIntValue("ZELVARY_LINK_MATCHES")
                            : 1;
    TPair pair(matches);
    QVERIFY(pair.Start());
    TChild& host = pair.Host;
    TChild& guest = *pair.Guest;
    const auto done = [&] {
        return (host.With(QStringLiteral("over")).size() >= matches &&
                guest.With(QStringLiteral("over")).size() >= matches) ||
               !pair.Notices().isEmpty() || host.Gone() || guest.Gone() ||
               host.With(QStringLiteral("handover")).size() > matches * MaxTurns;
    };
    QTRY_VERIFY_WITH_TIMEOUT(done(), SafetyMs);
    const int turns = int(host.With(QStringLiteral("handover")).size());
    qInfo("%d of %d matches over on both machines, %d turns",
          int(std::min(host.With(QStringLiteral("over")).size(),
                       guest.With(QStringLiteral("over")).size())),
          matches, turns);
    QVERIFY2(pair.Notices().isEmpty(), qPrintable(pair.Notices().join(QLatin1Char('\n'))));
    QVERIFY(turns <= matches * MaxTurns);
    QCOMPARE(host.With(QStringLiteral("over")), guest.With(QStringLiteral("over")));
}

// A few turns in, the wire is cut: each machine finds the other lost by itself, and says so.
void TestNetPlayLink::aCutLinkIsNoticedOnBothMachines() {
    REQUIRE_LINK();
    const pid_t link = pid_t(qEnvironmentVariableIntValue("ZELVARY_LINK_PID"));
    QVERIFY(link > 0);
    TPair pair(1);
    QVERIFY(pair.Start());
    QTRY_VERIFY_WITH_TIMEOUT(pair.Host.With(QStringLiteral("handover")).size() >= 3 ||
                                 !pair.Notices().isEmpty() || pair.Guest->Gone(),
                             SafetyMs);
    QVERIFY2(pair.Notices().isEmpty(), qPrintable(pair.Notices().join(QLatin1Char('\n'))));
    QVERIFY(::kill(link, SIGUSR1) == 0);
    const qint64 cut = zel::win::netplay::Now();
    std::array<qint64, 2> noticed{-1, -1};
    const auto bothNoticed = [&] {
        const TChild* children[] = {&pair.Host, pair.Guest.get()};
        for (int i = 0; i < 2; ++i)
            if (noticed[i] < 0 && !children[i]->With(QStringLiteral("notice")).isEmpty())
                noticed[i] = zel::win::netplay::Now();
        return (noticed[0] >= 0 && noticed[1] >= 0) || pair.Host.Gone() || pair.Guest->Gone();
    };
    QTRY_VERIFY_WITH_TIMEOUT(bothNoticed(), SafetyMs);
    ::kill(link, SIGUSR2);
    qInfo("the cut noticed after %.1f s by the host, %.1f s by the guest",
          double(noticed[0] - cut) / 1e9, double(noticed[1] - cut) / 1e9);
    QCOMPARE(pair.Host.With(QStringLiteral("notice")), QStringList{zel::net::text::PeerLost()});
    QCOMPARE(pair.Guest->With(QStringLiteral("notice")), QStringList{zel::net::text::PeerLost()});
}

int main(int argc, char** argv) {
    if (argc >= 2 &&
        (std::strcmp(argv[1], "--peer") == 0 || std::strcmp(argv[1], "--host-peer") == 0))
        return zel::win::netplay::RunPeer(argc, argv);
    // Several matches over the slow link take longer than QTest's five minutes a function; the
    // test bounds itself by turns (and SafetyMs, should something hang).
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(SafetyMs + 60'000));
    QCoreApplication app(argc, argv);
    TestNetPlayLink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_netplay_link.moc"
