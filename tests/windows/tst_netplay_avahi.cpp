// SPDX-License-Identifier: GPL-3.0-or-later
// Two game instances on two private machines (tests/net/avahi_pair.sh: two network namespaces on
// a private wire, a real Avahi daemon on a private system bus in each) find each other through
// the network window: the host's game shows in the guest's list, and choosing it there with the
// code joins it. This program runs each instance as a child process in its namespace; without
// the pair it skips, saying why.

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "core/Random.h"
#include "net/Host.h"
#include "net/Session.h"
#include "sound/SystemAudio.h"
#include "tests/windows/NetPlayer.h"
#include "tests/windows/WindowFixture.h"
#include "windows/DataDir.h"
#include "windows/MatchFlow.h"
#include "windows/NamesUnit.h"
#include "windows/NetFlow.h"
#include "windows/NetUnit.h"
#include "windows/Startup.h"
#include "windows/Wiring.h"

using namespace zel::win;
using namespace zel::win::testing;
using zel::win::netplay::NetOf;

namespace {

const QString HostName = QStringLiteral("ХОЗЯИН");
const QString GuestName = QStringLiteral("ГОСТЬ");
constexpr quint16 Port = 47311;
constexpr int SafetyMs = 30'000; // only if something hangs: it takes a few seconds

void Say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// One instance: "--child host" hosts from the network window and prints "hosting CODE";
// "--child guest CODE" opens it, waits for a game with an address in its list, prints "game
// TEXT ADDRESS", chooses it, types the code and joins. Each prints "joined NAME" once the other
// is in, "names NAME" once its names window shows the other's name, and "notice TEXT".
int RunChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QuietRaiseWarnings();
    const bool host = argc > 2 && std::strcmp(argv[2], "host") == 0;
    const QString code = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
    zel::TScriptedRandom random(5);
    TProgram program(random, [] { return zel::snd::OpenSystemAudio(DataDir().toStdString()); });
    if (!program.CreateWindows()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.ErrorMessage()));
        return 2;
    }
    TNetFlow& net = NetOf(*program.Room());
    net.ShowNotice = [](const QString& text, std::function<void()>) { Say("notice " + text); };
    program.MainWindow()->show();
    if (NamesForm->isVisible() || program.Flow()->namestimer->isActive())
        NamesForm->btNetwork->click(); // as a player opens it right after the start-up
    QTimer poll;
    bool joined = false, named = false, chosen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fmNet->isVisible() && !net.Session() && !chosen) {
            NamesForm->btNetwork->click();
            return;
        }
        if (host && !chosen) {
            chosen = true;
            fmNet->edName->setText(HostName);
            fmNet->edPort->setText(QString::number(Port));
            fmNet->btHost->click();
            if (net.Hosting()) Say("hosting " + net.Hosting()->Code());
        }
        for (int i = 0; !host && !chosen && i < fmNet->lsGames->count(); ++i) {
            QListWidgetItem* item = fmNet->lsGames->item(i);
            const QVariant address = item->data(Qt::UserRole);
            if (!address.isValid()) continue;
            Say("game " + item->text() + ' ' + address.toString());
            chosen = true;
            fmNet->edName->setText(GuestName);
            fmNet->lsGames->setCurrentItem(item);
            fmNet->edCode->setText(code);
            fmNet->btJoin->click();
        }
        if (!joined && net.Session() && net.Session()->Stage() >= zel::net::ssNames) {
            joined = true;
            Say("joined " + net.Session()->PeerName());
        }
        TNameEdit* other = host ? NamesForm->Edit2 : NamesForm->Edit1;
        if (joined && !named && NamesForm->isVisible() && !other->isEnabled()) {
            named = true;
            Say("names " + other->text());
        }
    });
    poll.start(20);
    return QApplication::exec();
}

// A child in its namespace, on its machine's private system bus; its lines as it printed them.
class TChild : public zel::win::netplay::TChildProcess {
  public:
    explicit TChild(const QString& side, const QString& code = {}) {
        const QString ns =
            qEnvironmentVariable(side == QLatin1String("host") ? "ZELVARY_AVAHI_NETNS_HOST"
                                                               : "ZELVARY_AVAHI_NETNS_GUEST");
        const QString bus = qEnvironmentVariable(
            side == QLatin1String("host") ? "ZELVARY_AVAHI_BUS_HOST" : "ZELVARY_AVAHI_BUS_GUEST");
        Process.start(QStringLiteral("ip"),
                      {QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("env"),
                       QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + bus,
                       QCoreApplication::applicationFilePath(), QStringLiteral("--child"), side,
                       code});
    }
};

} // namespace

class TestNetPlayAvahi : public QObject {
    Q_OBJECT
  private slots:
    void theGuestFindsTheHostInItsListAndJoinsFromIt();
};

void TestNetPlayAvahi::theGuestFindsTheHostInItsListAndJoinsFromIt() {
    const QByteArray skip = qgetenv("ZELVARY_AVAHI_SKIP");
    if (!skip.isEmpty()) QSKIP(("no private Avahi pair: " + skip).constData());
    if (qEnvironmentVariableIsEmpty("ZELVARY_AVAHI_NETNS_GUEST"))
        QSKIP("run through tests/net/avahi_pair.sh");
    TChild host(QStringLiteral("host"));
    QTRY_VERIFY_WITH_TIMEOUT(!host.With(QStringLiteral("hosting")).isEmpty() ||
                                 host.Process.state() == QProcess::NotRunning,
                             SafetyMs);
    QVERIFY2(!host.With(QStringLiteral("hosting")).isEmpty(), qPrintable(host.Lines.join('\n')));
    TChild guest(QStringLiteral("guest"), host.With(QStringLiteral("hosting")).front());
    QTRY_VERIFY_WITH_TIMEOUT(!guest.With(QStringLiteral("game")).isEmpty() ||
                                 guest.Process.state() == QProcess::NotRunning,
                             SafetyMs);
    const QString game = guest.With(QStringLiteral("game")).value(0);
    QVERIFY2(game.startsWith(HostName), qPrintable(game));
    QVERIFY2(game.endsWith(QStringLiteral(" 10.213.0.1:%1").arg(Port)), qPrintable(game));

    QTRY_VERIFY_WITH_TIMEOUT((!host.With(QStringLiteral("names")).isEmpty() &&
                              !guest.With(QStringLiteral("names")).isEmpty()) ||
                                 !host.With(QStringLiteral("notice")).isEmpty() ||
                                 !guest.With(QStringLiteral("notice")).isEmpty(),
                             SafetyMs);
    QCOMPARE(host.With(QStringLiteral("notice")), QStringList{});
    QCOMPARE(guest.With(QStringLiteral("notice")), QStringList{});
    QCOMPARE(host.With(QStringLiteral("joined")), QStringList{GuestName});
    QCOMPARE(guest.With(QStringLiteral("joined")), QStringList{HostName});
    QCOMPARE(host.With(QStringLiteral("names")), QStringList{GuestName});
    QCOMPARE(guest.With(QStringLiteral("names")), QStringList{HostName});
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestNetPlayAvahi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_netplay_avahi.moc"
