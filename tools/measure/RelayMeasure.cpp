// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-relay-measure: internet play's relay against a mosquitto this tool starts on a
// loopback port (plain MQTT; nothing else is contacted).
//
//   zelvary-relay-measure [PINGS] [FLOOD]
//
// Prints the round trip of a message from the host's channel to the guest's and back through
// the broker, over PINGS (200) pings one at a time; then the host's resident memory before and
// after each of three floods of FLOOD (20000) junk messages of 1 to 4123 bytes on its topic,
// every one of which it must drop and count. The floods come from a child process (this tool
// with --flood), so that their sender's buffers are not counted with the host's.
#include "net/Relay.h"
#include "tests/net/Broker.h"
#include "tools/measure/Resident.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace zel::net;
using zel::measure::ResidentKb;
using namespace zel::net::test;

namespace {

// Runs the event loop until `done` or the deadline; false on the deadline.
template <typename Done> bool RunUntil(Done done, int ms) {
    QDeadlineTimer until(ms);
    while (!done()) {
        if (until.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

int Fail(const char* what) {
    std::fprintf(stderr, "zelvary-relay-measure: %s\n", what);
    return 1;
}

} // namespace

// The child: COUNT junk messages of 1 to 4123 bytes on TOPIC, each acknowledged by the broker.
int Flood(quint16 port, const QByteArray& topic, int count, unsigned seed) {
    TWatcher stranger(port, false);
    if (!stranger.WaitSubscribed()) return Fail("the flooding client did not connect");
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        QByteArray junk(1 + int(rng() % MaxSealedBytes), '\0');
        for (char& c : junk)
            c = char(rng());
        stranger.Publish(topic, junk);
    }
    return RunUntil([&] { return stranger.Acknowledged() == count; }, 120000) ? 0 : 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 6 && QByteArray(argv[1]) == "--flood")
        return Flood(quint16(atoi(argv[2])), argv[3], atoi(argv[4]), unsigned(atoi(argv[5])));
    const int pings = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int flood = argc > 2 ? std::max(1, atoi(argv[2])) : 20000;

    TBroker broker;
    if (!broker.Start()) return Fail("mosquitto did not start");
    // A cheap derivation: the keys' cost is bench/invite_bench's business.
    const auto keys = DeriveInviteKeys(TInvite{482917305}, TKdfCost{1, 8192});
    TRelayChannel host(*keys, true);
    TRelayChannel guest(*keys, false);
    for (TRelayChannel* c : {&host, &guest}) {
        c->KeepToLoopback();
        if (!c->Open(broker.PlainUrl())) return Fail("the channel did not open");
    }
    if (!RunUntil([&] { return host.IsReady() && guest.IsReady(); }, 10000))
        return Fail("the channels are not ready");

    QObject::connect(&guest, &TRelayChannel::Received, &guest,
                     [&guest](const QByteArray& m) { guest.Send(m); });
    int back = 0;
    QObject::connect(&host, &TRelayChannel::Received, &host, [&back] { ++back; });
    std::vector<double> micros;
    QElapsedTimer clock;
    for (int i = 0; i < pings; ++i) {
        clock.start();
        host.Send(QByteArray(40, char('a' + i % 26)));
        if (!RunUntil([&] { return back == i + 1; }, 5000)) return Fail("a ping was lost");
        micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("relay round trip over %d pings (host -> broker -> guest -> broker -> host): "
                "median %.0f us, 90th %.0f us, max %.0f us\n",
                pings, micros[micros.size() / 2], micros[micros.size() * 9 / 10], micros.back());

    std::printf("host resident memory: %ld kB before the floods\n", ResidentKb());
    for (int round = 1; round <= 3; ++round) {
        const std::uint64_t before = host.Dropped();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--flood", QString::number(broker.PlainPort),
                     QString::fromLatin1(keys->Inbound(true)), QString::number(flood),
                     QString::number(round)});
        if (!RunUntil([&] { return host.Dropped() - before == std::uint64_t(flood); }, 120000))
            return Fail("the flood did not all arrive");
        child.waitForFinished(10000);
        std::printf("host resident memory: %ld kB after flood %d (%d junk messages dropped)\n",
                    ResidentKb(), round, flood);
    }
    return 0;
}
