// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-netplay-measure: two whole game instances on the loopback interface.
//
//   zelvary-netplay-measure [MATCHES]
//
// This process hosts and plays the roaches, a second process of it joins and plays the flies,
// each its own side at once through the match flow's calls (tests/windows/NetPlayer.h). For each
// of the guest's rips it prints, from the guest's click (its monotonic clock, the same on both
// processes of this machine): the arrival of the rip at the host's session and the start of the
// host's rip with its marking pause taken off. The first rip of a turn finds the host idle; a
// later one may wait for the host's animation of the one before, as it would for a person only
// if he clicked faster than a tile tears. Then the bytes the host's session sent and received.

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "core/Match.h"
#include "net/Host.h"
#include "net/Session.h"
#include "sound/SystemAudio.h"
#include "tests/windows/NetPlayer.h"
#include "windows/DataDir.h"
#include "windows/MainUnit.h"
#include "windows/NetFlow.h"
#include "windows/NetSeat.h"
#include "windows/Startup.h"
#include "windows/Wiring.h"

using namespace zel::win;
using zel::win::netplay::Now;
using zel::win::netplay::TNetPlayer;

namespace {

const QString Code = QStringLiteral("135790");

void Report(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-42s n=%zu  median %.2f ms  p90 %.2f ms  max %.2f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--peer") == 0) return netplay::RunPeer(argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;

    zel::TScriptedRandom random(7);
    TProgram program(random, [] { return zel::snd::OpenSystemAudio(DataDir().toStdString()); });
    if (!program.CreateWindows()) return 2;
    program.MainWindow()->show();
    TNetPlayer host(*program.Room(), zel::sdRoaches, QStringLiteral("ХОЗЯИН"), 11);
    host.MatchesToPlay = matches;
    TNetFlow& net = host.Net();
    net.ListenAddress = QHostAddress::LocalHost;
    net.SeedSource = [seed = std::uint64_t(20261217)]() mutable { return seed++; };
    net.ShowNotice = [](const QString& text, std::function<void()>) {
        std::fprintf(stderr, "notice: %s\n", qPrintable(text));
        QCoreApplication::exit(1);
    };
    if (!net.Host(0, Code)) return 2;

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::map<std::pair<int, int>, std::vector<qint64>> clicks; // by cell, in order
    std::vector<double> arrival, startFirst, startLater;
    std::map<std::pair<int, int>, qint64> arrived;
    bool firstOfTurn = true;
    QObject::connect(&peer, &QProcess::readyReadStandardOutput, [&] {
        while (peer.canReadLine()) {
            const QList<QByteArray> w = peer.readLine().trimmed().split(' ');
            if (w.size() == 4 && w[0] == "click")
                clicks[{w[1].toInt(), w[2].toInt()}].push_back(w[3].toLongLong());
        }
    });
    bool sessionSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        zel::net::TNetSession* session = net.Session();
        if (!session || sessionSeen) return;
        sessionSeen = true;
        QObject::connect(session, &zel::net::TNetSession::RemoteRip, [&](int col, int row) {
            arrived[{col, row}] = Now();
        });
        QObject::connect(session, &zel::net::TNetSession::RemoteDrawStop,
                         [&] { firstOfTurn = true; });
    });
    watch.start(5);
    QObject::connect(&host, &TNetPlayer::RemoteRipStarted, [&](int col, int row) {
        const qint64 now = Now();
        auto& list = clicks[{col, row}];
        if (list.empty()) return;
        const qint64 click = list.front();
        list.erase(list.begin());
        arrival.push_back((arrived[{col, row}] - click) / 1e6);
        const double start = (now - click) / 1e6 - TNetPlayer::MarkMs;
        (firstOfTurn ? startFirst : startLater).push_back(start);
        firstOfTurn = false;
    });
    QObject::connect(&host, &TNetPlayer::MatchOver, [&] {
        if (host.MatchesOver >= matches) QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    });
    peer.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--peer"), QStringLiteral("127.0.0.1:%1").arg(net.Hosting()->Port()),
                Code, QString::number(matches)});
    const int rc = QApplication::exec();
    const qint64 sent = net.Session() ? net.Session()->BytesSent() : 0;
    const qint64 received = net.Session() ? net.Session()->BytesReceived() : 0;
    peer.kill();
    peer.waitForFinished(5000);
    if (rc != 0) return rc;
    std::printf("%d matches, %d turns of the host\n", matches, host.Seat.Turns);
    Report("click -> arrival at the host's session", arrival);
    Report("click -> rip starts (first of a turn)", startFirst);
    Report("click -> rip starts (later rips)", startLater);
    std::printf("bytes of the host's session: sent %lld, received %lld (%d matches)\n",
                static_cast<long long>(sent), static_cast<long long>(received), matches);
    return 0;
}
