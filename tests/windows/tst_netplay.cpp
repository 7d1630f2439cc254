// SPDX-License-Identifier: GPL-3.0-or-later
// Network play between two whole game instances on the loopback interface: this program hosts
// and plays the roaches, a second process of it joins and plays the flies (NetPlayer.h). The
// deals come from fixed seeds and both sides from seeded sources; the matches are bounded by
// their turns.

#include <QElapsedTimer>
#include <QGroupBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cstring>
#include <functional>
#include <utility>

#include "net/Host.h"
#include "net/MatchSync.h"
#include "net/Protocol.h"
#include "net/Texts.h"
#include "tests/windows/NetPlayer.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldInput.h"
#include "windows/NamesUnit.h"
#include "windows/NetFlow.h"
#include "windows/NetSeat.h"
#include "windows/NetUnit.h"

using namespace zel::win;
using namespace zel::win::testing;
using zel::win::netplay::NetOf;
using zel::win::netplay::TNetPlayer;

namespace {

constexpr std::uint64_t DealSeed = 20261217;
const QString Code = QStringLiteral("246813");
constexpr int MaxTurns = 300;     // a match takes far fewer
constexpr int SafetyMs = 120'000; // only if the match hangs: one takes about ten seconds

// The other game instance, joined as the flies; its lines as it printed them.
class TPeer : public zel::win::netplay::TChildProcess {
  public:
    TPeer(quint16 port, int matches, const QString& leave = {}) {
        QStringList args{QStringLiteral("--peer"), QStringLiteral("127.0.0.1:%1").arg(port), Code,
                         QString::number(matches)};
        if (!leave.isEmpty()) args << leave;
        Process.start(QCoreApplication::applicationFilePath(), args);
    }
};

// The hosting game instance.
struct THost {
    THost() : Player(*Room(), zel::sdRoaches, QStringLiteral("ХОЗЯИН"), 11) {
        TNetFlow& net = Player.Net();
        net.ListenAddress = QHostAddress::LocalHost;
        net.SeedSource = [seed = DealSeed]() mutable { return seed++; };
        net.ShowNotice = [this](const QString& text, std::function<void()> answered) {
            Notices << text;
            Answer = std::move(answered);
        };
        connect();
        // What this machine says in the other machine's turns, and in its own.
        QObject::connect(&Sampler, &QTimer::timeout, [this] {
            const auto& s = Flow()->Match().State();
            const bool theirs = s.CurrentSide == zel::sdFlies;
            if (theirs && (s.Phase == zel::tpAwaitDraw || s.Phase == zel::tpDrawing)) {
                if (Parts().oPanel->isVisible()) TheirPrompts << Parts().oPanel->text();
                TheirPrompts << Parts().StatusBar1->PanelText(zel::view::spMessage);
            }
        });
        QObject::connect(fmAnno.get(), &TfmAnno::Shown, [this] {
            Handovers << fmAnno->PlName->text() + QLatin1Char('|') + fmAnno->Label1->text();
        });
        QObject::connect(fmWinner.get(), &TfmWinner::Shown, [this] {
            Winners << fmWinner->windowTitle() + QLatin1Char('|') + fmWinner->pob->text();
        });
        Sampler.start(5);
    }
    // The message is read before anything covers it: the names window neither up nor on its
    // way until it is answered.
    bool NoticeInCharge() const {
        return !NamesForm->isVisible() && !Flow()->namestimer->isActive();
    }
    void AnswerNotice() {
        if (auto answer = std::exchange(Answer, {})) answer();
    }
    void connect() {
        QObject::connect(&Player, &TNetPlayer::MatchOver, [this](quint64 digest) {
            Digests << QString::number(digest);
            const auto* session = Player.Net().Session();
            Referee << (session ? QString::number(zel::net::StateDigest(session->State()))
                                : QString());
        });
    }
    bool Host() { return Player.Net().Host(0, Code); }
    quint16 Port() { return Player.Net().Hosting()->Port(); }
    bool Playing() const {
        return Flow()->Match().State().Phase >= zel::tpAwaitDraw &&
               Flow()->Match().State().Phase != zel::tpMatchOver;
    }

    TTestProgram Program{7, noRunning};
    TNetPlayer Player;
    QStringList Notices;
    std::function<void()> Answer; // the last message's
    QStringList Digests;          // the game's match as each ended
    QStringList Referee;          // the session's referee then
    QTimer Sampler;
    QSet<QString> Handovers;    // "NAME|LABEL" as the handover window showed them
    QSet<QString> TheirPrompts; // the prompt and the status bar before the other's rips
    QStringList Winners;        // "TITLE|LINE" of each winner window
};

} // namespace

class TestNetPlay : public QObject {
    Q_OBJECT
  private slots:
    void wholeMatchesOnBothMachinesEndAlike();
    void peerLostMidMatchBringsTheNamesWindowBack();
    void leavingEndsTheMatchForBoth();
    void leavingTheProgramEndsTheMatchForBoth_data();
    void leavingTheProgramEndsTheMatchForBoth();
    void networkWindowInChargeUntilTheGuestIsIn_data();
    void networkWindowInChargeUntilTheGuestIsIn();
    void networkWindowFromTheNamesWindowAndBack();
    void networkWindowHostsShowsTheLockoutAndCancels();
    void programUnderTestJoinsLoopbackOnly_data();
    void programUnderTestJoinsLoopbackOnly();
    void joinFromTheCommandLineThatFailsEndsWithOne_data();
    void joinFromTheCommandLineThatFailsEndsWithOne();
    void joinFromTheCommandLineEndsOnlyItsOwnFailure();
    void aLateAnswerToTheJoinsFailureEndsNoMatch();
    void joiningIsShownWhereTheJoinIs();
};

// Two matches: the first played to its end on both machines, which must end in the same state;
// "Еще раз" on both starts the second on the next deal.
void TestNetPlay::wholeMatchesOnBothMachinesEndAlike() {
    THost host;
    host.Player.MatchesToPlay = 2;
    QVERIFY(host.Host());
    QVERIFY(fmNet->isVisible());
    QVERIFY(fmNet->lbHosting->text().contains(Code));
    TPeer peer(host.Port(), 2);

    QTRY_VERIFY_WITH_TIMEOUT(host.Player.Net().Session(), 20000);
    QCOMPARE(host.Player.Net().Session()->PeerName(), QStringLiteral("ГОСТЬ"));
    QVERIFY(!fmNet->isVisible());
    // Each types his own name; the other's is shown and cannot be typed.
    QTRY_COMPARE(NamesForm->Edit2->text(), QStringLiteral("ГОСТЬ"));
    QVERIFY(!NamesForm->Edit2->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(host.Digests.size() == 1 || !host.Notices.isEmpty() ||
                                 host.Player.Seat.Turns > MaxTurns,
                             SafetyMs);
    QVERIFY2(host.Notices.isEmpty(), qPrintable(host.Notices.join(QLatin1Char('\n'))));
    QVERIFY(host.Player.Seat.Turns <= MaxTurns);
    QCOMPARE(QString::fromStdString(Flow()->Match().State().PlayerName[zel::sdFlies]),
             QStringLiteral("ГОСТЬ"));
    QTRY_COMPARE_WITH_TIMEOUT(peer.With(QStringLiteral("over")).size(), 1, 20000);
    QCOMPARE(peer.With(QStringLiteral("over")).front(), host.Digests.front());
    // The game's match went where the session's referee did.
    QCOMPARE(host.Referee.front(), host.Digests.front());

    QTRY_VERIFY_WITH_TIMEOUT(host.Player.Seat.Matches == 2 && host.Playing(), 20000);
    QCOMPARE(host.Player.Net().Session()->Seed(), DealSeed + 1);
    QVERIFY(host.Notices.isEmpty());

    // Each machine speaks to its own player: the other's turn is his, not "yours", and waits
    // for nothing to be pressed here; of the first match's win (the same on both machines), the
    // loser is told he lost.
    const auto sorted = [](const QStringList& lines) {
        QStringList set(QSet<QString>(lines.begin(), lines.end()).values());
        set.sort();
        return set.join(QStringLiteral(", "));
    };
    const QString yours = TfmAnno::TextYourTurn, theirs = zel::net::text::TheirTurnLabel();
    const QString said =
        QStringLiteral("handovers here: %1; there: %2; before his draw here: %3; ends: %4")
            .arg(sorted(host.Handovers.values()), sorted(peer.With(QStringLiteral("handover"))),
                 sorted(host.TheirPrompts.values()),
                 sorted({host.Winners.value(0), peer.With(QStringLiteral("winner")).value(0)}));
    const QString right =
        QStringLiteral("handovers here: %1; there: %2; before his draw here: %3; ends: %4")
            .arg(sorted({QStringLiteral("ГОСТЬ|") + theirs, QStringLiteral("ХОЗЯИН|") + yours}),
                 sorted({QStringLiteral("ГОСТЬ|") + yours, QStringLiteral("ХОЗЯИН|") + theirs}),
                 zel::net::text::TheirTurn(),
                 sorted(
                     {TfmWinner::Caption + QLatin1Char('|') + TfmWinner::TextWon,
                      TfmWinner::CaptionLost + QLatin1Char('|') + TfmWinner::LinesComputerWon[0]}));
    QVERIFY2(said == right,
             qPrintable(QStringLiteral("\nsaid:     %1\nexpected: %2").arg(said, right)));
}

// The other machine goes away mid-match: this one says so and gives the names window back for
// two players here, both names typed again.
void TestNetPlay::peerLostMidMatchBringsTheNamesWindowBack() {
    THost host;
    QVERIFY(host.Host());
    TPeer peer(host.Port(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(host.Player.Seat.Turns >= 2 && host.Playing() &&
                                 Flow()->Match().State().CurrentSide == zel::sdFlies,
                             60000);
    peer.Process.kill();
    QTRY_COMPARE_WITH_TIMEOUT(host.Notices.size(), 1, 15000);
    QVERIFY(host.Notices.front() == zel::net::text::PeerLost() ||
            host.Notices.front() == zel::net::text::PeerLeft());
    QVERIFY(host.NoticeInCharge());
    host.AnswerNotice();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!host.Player.Net().Session());
    QVERIFY(NamesForm->Edit1->isEnabled());
    QVERIFY(NamesForm->Edit2->isEnabled());
    QCOMPARE(Flow()->Match().State().Phase, zel::tpNamesEntry);
}

// F2 and "Да" here: the other machine is told in Russian and gets its names window back.
void TestNetPlay::leavingEndsTheMatchForBoth() {
    THost host;
    QVERIFY(host.Host());
    TPeer peer(host.Port(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(host.Player.Seat.Turns >= 1 && host.Playing(), 60000);
    Flow()->ShowStatus({});
    fmRestart->show();
    QTRY_VERIFY(fmRestart->isVisible());
    fmRestart->btDa->click();
    QTRY_VERIFY_WITH_TIMEOUT(!peer.With(QStringLiteral("notice")).isEmpty(), 15000);
    QCOMPARE(peer.With(QStringLiteral("notice")).front(), zel::net::text::PeerLeft());
    QVERIFY(!host.Player.Net().Session());
    QVERIFY(host.Notices.isEmpty()); // who leaves is told nothing
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(NamesForm->Edit2->isEnabled());
}

// "Выход" from the menu or the main window closed, and "Да", at the other machine: the
// program there ends, and this one is told that the other player left, not that he was lost,
// and gets the names window back for two players here.
void TestNetPlay::leavingTheProgramEndsTheMatchForBoth_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Выход") << QStringLiteral("exit");
    QTest::newRow("the main window closed") << QStringLiteral("close");
}

void TestNetPlay::leavingTheProgramEndsTheMatchForBoth() {
    QFETCH(QString, how);
    THost host;
    QVERIFY(host.Host());
    TPeer peer(host.Port(), 1, how);
    QTRY_VERIFY_WITH_TIMEOUT(peer.Lines.contains(QStringLiteral("leaving")), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.Process.state() == QProcess::NotRunning, 15000);
    QCOMPARE(peer.Process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(peer.Process.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(host.Notices.size(), 1, 15000);
    QCOMPARE(host.Notices.front(), zel::net::text::PeerLeft());
    QVERIFY(!host.Player.Net().Session());
    QVERIFY(host.NoticeInCharge());
    host.AnswerNotice();
    QTRY_VERIFY(NamesForm->isVisible());
    QCOMPARE(Flow()->Match().State().Phase, zel::tpNamesEntry);
    QVERIFY(NamesForm->Edit2->isEnabled());
    QVERIFY(NamesForm->cbOpponent->isEnabled());
}

// Until the other player is in, the network window is in charge: nothing covers its code and
// addresses, whether it hosts from the command line (the names window on its way) or from the
// names window's "Сетевая игра…". Once he is in, the names window: his name, and the row that
// shows the other machine's player, neither to be changed; when he leaves, the row and the
// name typed here as the person left them.
void TestNetPlay::networkWindowInChargeUntilTheGuestIsIn_data() {
    QTest::addColumn<bool>("fromNamesWindow");
    QTest::newRow("--host") << false;
    QTest::newRow("the names window's button") << true;
}

void TestNetPlay::networkWindowInChargeUntilTheGuestIsIn() {
    QFETCH(bool, fromNamesWindow);
    TTestProgram program(7, noRunning);
    TNetFlow& net = NetOf(*Room());
    net.UseAvahi = false;
    net.ListenAddress = QHostAddress::LocalHost;
    QStringList notices;
    net.ShowNotice = [&](const QString& text, std::function<void()> answered) {
        notices << text;
        QTimer::singleShot(0, answered);
    };
    TOpponentChoice row; // as the person leaves it before the network match
    if (fromNamesWindow) {
        QTRY_VERIFY(NamesForm->isVisible());
        NamesForm->cbOpponent->setCurrentIndex(3);
        NamesForm->cbSide->setCurrentIndex(1);
        NamesForm->Edit2->setText(QStringLiteral("ОЛЯ"));
        row = NamesForm->Opponent();
        QVERIFY(row.Computer);
        NamesForm->btNetwork->click();
        QVERIFY(fmNet->isVisible());
        QVERIFY(!NamesForm->isVisible());
        QVERIFY(!MainForm->isEnabled());
        fmNet->edPort->setText(QStringLiteral("0"));
        fmNet->edName->setText(QStringLiteral("ПЕТЯ")); // this player's name for the match
        fmNet->btHost->click();
    } else {
        QVERIFY(net.Host(0, Code)); // as the start-up does, the names window not yet shown
    }
    QVERIFY(net.Hosting());

    zel::net::TNetSession guest;
    guest.Join({QStringLiteral("127.0.0.1"), net.Hosting()->Port()}, net.Hosting()->Code(),
               QStringLiteral("ГОСТЬ"));
    QElapsedTimer waited;
    waited.start();
    while (!net.Session() && waited.elapsed() < 20000) {
        QVERIFY(fmNet->isVisible());
        QVERIFY(fmNet->isEnabled());
        QVERIFY(!NamesForm->isVisible());
        QTest::qWait(5);
    }
    QVERIFY(net.Session());
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!fmNet->isVisible());
    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("ГОСТЬ"));
    QVERIFY(!NamesForm->Edit2->isEnabled());
    QVERIFY(NamesForm->Edit1->isEnabled());
    // The name typed in the network window is the one the match starts with.
    QCOMPARE(NamesForm->Edit1->text(), fromNamesWindow ? QStringLiteral("ПЕТЯ") : QString());
    QCOMPARE(NamesForm->Label2->text(), TNamesForm::RemoteLabel(zel::sdFlies));
    QVERIFY(!NamesForm->cbOpponent->isEnabled());
    QCOMPARE(NamesForm->cbOpponent->currentIndex(), -1);
    QCOMPARE(NamesForm->cbOpponent->placeholderText(), TNamesForm::RemotePlayer);
    QVERIFY(!NamesForm->cbSide->isEnabled());
    QCOMPARE(NamesForm->cbSide->currentIndex(), 0); // the host plays the roaches
    QVERIFY(!NamesForm->btNetwork->isEnabled());
    if (fromNamesWindow) {
        QVERIFY(guest.SendNamesReady(QStringLiteral("ГОСТЬ")));
        NamesForm->btPlay->click();
        QTRY_COMPARE(Flow()->Match().State().Phase, zel::tpHandover);
        QCOMPARE(QString::fromStdString(Flow()->Match().State().PlayerName[zel::sdRoaches]),
                 QStringLiteral("ПЕТЯ"));
    }

    guest.Leave();
    QTRY_COMPARE(notices, QStringList{zel::net::text::PeerLeft()});
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(NamesForm->cbOpponent->isEnabled());
    QVERIFY(NamesForm->btNetwork->isEnabled());
    QCOMPARE(NamesForm->Opponent(), row);
    QCOMPARE(NamesForm->cbSide->isEnabled(), row.Computer);
    if (fromNamesWindow) {
        QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("ОЛЯ"));
        QVERIFY(NamesForm->Edit2->isEnabled());
        QCOMPARE(NamesForm->Edit1->text(), TNamesForm::ComputerName);
        QVERIFY(!NamesForm->Edit1->isEnabled());
    } else {
        QVERIFY(NamesForm->Edit1->isEnabled());
        QVERIFY(NamesForm->Edit2->isEnabled());
        QVERIFY(NamesForm->Edit2->text().isEmpty());
    }
}

// Right after the start-up the names window is in charge and the menu out of reach: its
// "Сетевая игра…" opens the network window, and closing that gives the names window back as
// it was, for the plain game at one table.
void TestNetPlay::networkWindowFromTheNamesWindowAndBack() {
    TTestProgram program(7, noRunning);
    NetOf(*Room()).UseAvahi = false;
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QCOMPARE(NamesForm->btNetwork->text(), Parts(*MainForm).btNetwork->text());
    NamesForm->Edit1->setText(QStringLiteral("ПЕТЯ"));
    NamesForm->btNetwork->click();
    QVERIFY(fmNet->isVisible());
    QVERIFY(!NamesForm->isVisible());
    fmNet->btClose->click();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!fmNet->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(NamesForm->isEnabled());
    QCOMPARE(NamesForm->Edit1->text(), QStringLiteral("ПЕТЯ"));
    QCOMPARE(NamesForm->Opponent(), TOpponentChoice{});
    NamesForm->btPlay->click();
    QCOMPARE(QString::fromStdString(Flow()->Match().State().PlayerName[zel::sdRoaches]),
             QStringLiteral("ПЕТЯ"));
    QVERIFY(!NetOf(*Room()).Session());
}

void TestNetPlay::programUnderTestJoinsLoopbackOnly_data() {
    QTest::addColumn<QString>("address");
    // Addresses whose connection, were it tried, would stay on this machine.
    QTest::newRow("0.0.0.1") << QStringLiteral("0.0.0.1:47122");
    QTest::newRow("unspecified v6") << QStringLiteral("[::]:47122");
}

// Whatever the monkey types into the network window, a program under test joins only a
// loopback address: any other is refused at once, before a connection or a lookup.
void TestNetPlay::programUnderTestJoinsLoopbackOnly() {
    QFETCH(QString, address);
    TTestProgram program;
    Parts(*MainForm).btNetwork->trigger();
    QTRY_VERIFY(fmNet->isVisible());
    fmNet->edAddress->setText(address);
    fmNet->edCode->setText(Code);
    fmNet->btJoin->click();
    QCOMPARE(fmNet->lbError->text(), zel::net::text::BadAddress(address));
    QVERIFY(fmNet->btJoin->isEnabled());
}

// "Игра" → "Сетевая игра…": without Avahi the list says it cannot search; a wrong address is
// named; hosting shows the port and code and waits; five wrong codes lock the door, and the
// window says so; "Отмена" stops listening.
void TestNetPlay::networkWindowHostsShowsTheLockoutAndCancels() {
    TTestProgram program;
    TNetFlow& net = NetOf(*Room());
    net.UseAvahi = false;
    net.ListenAddress = QHostAddress::LocalHost;
    Parts(*MainForm).btNetwork->trigger();
    QTRY_VERIFY(fmNet->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QCOMPARE(fmNet->lsGames->count(), 1);
    QCOMPARE(fmNet->lsGames->item(0)->text(), zel::net::text::CannotSearch());

    fmNet->edAddress->setText(QStringLiteral("[::1"));
    fmNet->edCode->setText(Code);
    fmNet->btJoin->click();
    QVERIFY(!fmNet->lbError->text().isEmpty());
    QCOMPARE(fmNet->lbError->text(), zel::net::ReadJoinForm(QStringLiteral("[::1"), Code).Error);

    fmNet->edPort->setText(QStringLiteral("0"));
    fmNet->btHost->click();
    QVERIFY(net.Hosting() && net.Hosting()->Listening());
    const QString code = net.Hosting()->Code();
    QVERIFY(zel::net::IsJoinCode(code));
    QVERIFY(fmNet->lbHosting->text().contains(code));
    QVERIFY(fmNet->lbHosting->text().contains(QString::number(net.Hosting()->Port())));
    QCOMPARE(fmNet->lbWaiting->text(), zel::net::text::WaitingForGuest());
    QVERIFY(fmNet->lbLock->isHidden());

    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < zel::net::WrongCodesBeforeLock; ++i) {
        zel::net::TNetSession guest;
        QSignalSpy refused(&guest, &zel::net::TNetSession::Refused);
        guest.Join({QStringLiteral("127.0.0.1"), net.Hosting()->Port()}, wrong,
                   QStringLiteral("ГОСТЬ"));
        QTRY_COMPARE(refused.size(), 1);
    }
    QTRY_VERIFY(fmNet->lbLock->isVisible());
    QCOMPARE(fmNet->lbLock->text(), zel::net::text::HostLockedOut(QStringLiteral("127.0.0.1")));

    fmNet->btCancel->click();
    QVERIFY(!net.Hosting());
    QVERIFY(fmNet->btHost->isEnabled());
    fmNet->btClose->click();
    QTRY_VERIFY(!fmNet->isVisible());
    QVERIFY(MainForm->isEnabled());
}

// "--join": the reason is shown, and once it is answered the program ends with exit code 1.
void TestNetPlay::joinFromTheCommandLineThatFailsEndsWithOne_data() {
    QTest::addColumn<bool>("hostThere");
    QTest::newRow("nobody hosts") << false;
    QTest::newRow("a wrong code") << true;
}

void TestNetPlay::joinFromTheCommandLineThatFailsEndsWithOne() {
    QFETCH(bool, hostThere);
    zel::net::TNetHost host;
    QVERIFY(host.Listen(0, QStringLiteral("111111"), QStringLiteral("ХОЗЯИН"),
                        QHostAddress::LocalHost));
    const quint16 port = host.Port();
    if (!hostThere) host.Stop();
    const QString reason = hostThere ? zel::net::text::WrongCode()
                                     : zel::net::text::CannotReach(QStringLiteral("127.0.0.1"),
                                                                   port, zel::net::urRefused);

    QByteArray address = QStringLiteral("127.0.0.1:%1").arg(port).toUtf8();
    QByteArray args[] = {"zelvary", "--join", address, "--code", "222222"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    zel::TScriptedRandom random(1);
    zel::snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    program.Network = NetworkAsked(5, argv);
    QVERIFY(program.Network.Error.isEmpty());
    QStringList notices;
    bool namesShown = false, netShown = true;
    program.AfterWindowCreated = [&](int window) {
        if (window != TProgram::WindowCount) return;
        TNetFlow& net = NetOf(*program.Room());
        net.UseAvahi = false;
        net.ShowNotice = [&](const QString& text, std::function<void()> answered) {
            notices << text;
            // The reason is read in the network window; no names window over it.
            namesShown = namesShown || NamesForm->isVisible();
            netShown = netShown && fmNet->isVisible() &&
                       fmNet->edAddress->text() == QString::fromUtf8(argv[2]);
            QTimer::singleShot(0, answered);
        };
    };
    QCOMPARE(program.Run(), 1);
    QCOMPARE(notices, QStringList{reason});
    QVERIFY(!namesShown);
    QVERIFY(netShown);
}

// The exit is the failed "--join"'s alone. Joined, then left by the host, the player tries
// again from the network window and fails: he reads why there and plays on; nothing ends the
// program. The code that let him in is spent (the host shows a new one for his next game), so
// the form keeps the address and not the code.
void TestNetPlay::joinFromTheCommandLineEndsOnlyItsOwnFailure() {
    zel::net::TNetHost host;
    QVERIFY(host.Listen(0, Code, QStringLiteral("ХОЗЯИН"), QHostAddress::LocalHost));
    QObject::connect(&host, &zel::net::TNetHost::GuestJoined, [](zel::net::TNetSession* s) {
        QTimer::singleShot(100, s, [s] { s->Leave(); });
    });
    QTcpServer probe; // a port nobody listens on
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    QByteArray address = QStringLiteral("127.0.0.1:%1").arg(host.Port()).toUtf8();
    QByteArray code = Code.toUtf8();
    QByteArray args[] = {"zelvary", "--join", address, "--code", code};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    zel::TScriptedRandom random(1);
    zel::snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    program.Network = NetworkAsked(5, argv);
    QStringList notices;
    program.AfterWindowCreated = [&](int window) {
        if (window != TProgram::WindowCount) return;
        TNetFlow& net = NetOf(*program.Room());
        net.UseAvahi = false;
        net.ShowNotice = [&](const QString& text, std::function<void()> answered) {
            notices << text;
            QTimer::singleShot(0, answered);
        };
    };
    QString codeLeft, addressLeft, error;
    QTimer script;
    int step = 0;
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (step == 0 && notices == QStringList{zel::net::text::PeerLeft()} &&
            NamesForm->isVisible()) {
            step = 1;
            codeLeft = fmNet->edCode->text();
            addressLeft = fmNet->edAddress->text();
            NamesForm->btNetwork->click();
            fmNet->edAddress->setText(nobody);
            fmNet->edCode->setText(QStringLiteral("222222"));
            fmNet->btJoin->click();
        } else if (step == 1 && !fmNet->lbError->text().isEmpty()) {
            step = 2;
            error = fmNet->lbError->text();
            // Time enough for a message to be shown and answered, and the program to end.
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        }
    });
    script.start(10);
    QTimer::singleShot(SafetyMs, [] { QCoreApplication::exit(2); }); // only if it hangs
    QCOMPARE(program.Run(), 0);
    QCOMPARE(step, 2);
    QCOMPARE(notices, QStringList{zel::net::text::PeerLeft()});
    QCOMPARE(error, zel::net::text::CannotReach(QStringLiteral("127.0.0.1"),
                                                nobody.section(QLatin1Char(':'), 1).toInt(),
                                                zel::net::urRefused));
    QCOMPARE(addressLeft, QString::fromUtf8(address));
    QCOMPARE(codeLeft, QString());
}

// The failed "--join"'s message left unanswered (behind the main window) while the player joins
// again from the network window and gets in: answered then, it ends nothing.
void TestNetPlay::aLateAnswerToTheJoinsFailureEndsNoMatch() {
    zel::net::TNetHost host;
    QVERIFY(host.Listen(0, Code, QStringLiteral("ХОЗЯИН"), QHostAddress::LocalHost));
    QTcpServer probe; // a port nobody listens on
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    QByteArray nobody = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort()).toUtf8();
    probe.close();

    QByteArray code = Code.toUtf8();
    QByteArray args[] = {"zelvary", "--join", nobody, "--code", code};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    zel::TScriptedRandom random(1);
    zel::snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    program.Network = NetworkAsked(5, argv);
    QStringList notices;
    std::function<void()> late;
    program.AfterWindowCreated = [&](int window) {
        if (window != TProgram::WindowCount) return;
        TNetFlow& net = NetOf(*program.Room());
        net.UseAvahi = false;
        net.ShowNotice = [&](const QString& text, std::function<void()> answered) {
            notices << text;
            late = std::move(answered); // not answered yet
        };
    };
    QTimer script;
    int step = 0;
    QObject::connect(&script, &QTimer::timeout, [&] {
        TNetFlow& net = NetOf(*program.Room());
        if (step == 0 && notices.size() == 1 && late) {
            step = 1;
            fmNet->edAddress->setText(QStringLiteral("127.0.0.1:%1").arg(host.Port()));
            fmNet->edCode->setText(Code);
            fmNet->btJoin->click();
        } else if (step == 1 && net.Session() && net.Session()->Stage() >= zel::net::ssNames) {
            step = 2;
            std::exchange(late, {})();
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        }
    });
    script.start(10);
    QTimer::singleShot(SafetyMs, [] { QCoreApplication::exit(2); }); // only if it hangs
    QCOMPARE(program.Run(), 0);
    QCOMPARE(step, 2);
    QCOMPARE(notices.size(), 1);
}

// "Подключаемся…" is told in the box of the join, with its own "Отмена", and nothing of it in
// the box of hosting.
void TestNetPlay::joiningIsShownWhereTheJoinIs() {
    TTestProgram program;
    NetOf(*Room()).UseAvahi = false;
    QTcpServer silent; // takes the connection and never answers: the join stays on its way
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    Parts(*MainForm).btNetwork->trigger();
    QTRY_VERIFY(fmNet->isVisible());
    fmNet->edAddress->setText(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    fmNet->edCode->setText(Code);
    fmNet->btJoin->click();
    const auto box = [](QWidget* w) {
        while (w && !qobject_cast<QGroupBox*>(w))
            w = w->parentWidget();
        return w ? static_cast<QGroupBox*>(w)->title() : QString();
    };
    QStringList saying, cancelIn;
    QPushButton* cancel = nullptr;
    for (QLabel* label : fmNet->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == zel::net::text::Connecting())
            saying << box(label);
    for (QPushButton* button : fmNet->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == QStringLiteral("Отмена")) {
            cancelIn << box(button);
            cancel = button;
        }
    QCOMPARE(saying, QStringList{TfmNet::TextJoin});
    QCOMPARE(cancelIn, QStringList{TfmNet::TextJoin});
    QVERIFY(!fmNet->btJoin->isEnabled());
    cancel->click();
    QVERIFY(fmNet->btJoin->isEnabled());
    QVERIFY(!NetOf(*Room()).Session());
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--peer") == 0)
        return zel::win::netplay::RunPeer(argc, argv);
    QApplication app(argc, argv);
    TestNetPlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_netplay.moc"
