// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-net-measure: network play on the loopback interface.
//
//   zelvary-net-measure [MATCHES] [GARBAGE]
//
// Plays MATCHES whole matches (5) between a host and a guest session in this process, both
// sides' actions chosen by the greedy computer player from the referee's state, and prints
// the time from each action's sending to its arrival at the other session's signal (the
// handler a seat would run), and the bytes each match sent both ways. Then it makes GARBAGE
// connections (1000) from a child process, each sending junk that the host must refuse, and
// prints the host's resident memory before, during and after.
#include "core/Computer.h"
#include "net/Host.h"
#include "net/Session.h"
#include "tools/measure/Resident.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

using namespace zel;
using namespace zel::net;
using zel::measure::ResidentKb;

namespace {

const QString Code = QStringLiteral("424242");

// A steady clock, so an adjustment of the system time cannot distort a latency. Both sessions live
// in this process, so their readings can be subtracted directly.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sending times of the actions in flight from one side, matched in order at the other.
struct TFlight {
    // A queue is enough because the connection delivers in order: the oldest unmatched sending
    // belongs to the next arrival.
    std::deque<std::int64_t> Sent;
    std::vector<double> Micros;
    // An arrival with nothing in flight is ignored. The difference is in nanoseconds, and Micros
    // keeps it in microseconds.
    void Arrived() {
        if (Sent.empty()) return;
        Micros.push_back((NowNs() - Sent.front()) / 1000.0);
        Sent.pop_front();
    }
};

// Plays one side from the referee's state, one action per event-loop pass.
class TDriver : public QObject {
  public:
    // `out` takes this side's sendings and `in` holds the peer's, so the two drivers get the same
    // pair of flights crossed over. The handlers keep a reference to `in`, which must outlive the
    // driver.
    TDriver(TNetSession& session, TFlight& out, TFlight& in, std::uint64_t seed)
        : Session(session), Out(out), Random(seed) {
        for (auto signal : {&TNetSession::RemoteAcknowledge, &TNetSession::RemoteDrawStart,
                            &TNetSession::RemoteAgain})
            connect(&Session, signal, this, [this, &in] {
                // The arrival is recorded before anything else is done, so this side's answer is
                // not counted in the peer's latency.
                in.Arrived();
                Schedule();
            });
        connect(&Session, &TNetSession::RemoteDrawStop, this, [this, &in] {
            in.Arrived();
            Schedule();
        });
        connect(&Session, &TNetSession::RemoteRip, this, [this, &in] {
            in.Arrived();
            Schedule();
        });
        // Sets the play going at the start of a match, when no action of the peer has come yet to
        // wake this driver.
        connect(&Session, &TNetSession::MatchStarting, this, [this] { Schedule(); });
    }
    // Step asks for another match only while MatchesStarted is below this. PlayMatches raises it
    // once it has read the finished match's counters, so a rematch cannot slip into them.
    int MatchesWanted = 1;
    // Raised by the MatchStarting handlers in PlayMatches, not by the driver itself.
    int MatchesStarted = 0;

    // The zero timer puts Step off to a later pass of the event loop, so it never runs inside a
    // signal handler or a send. Surplus calls do no harm, as Step looks at the state afresh each
    // time.
    void Schedule() {
        QTimer::singleShot(0, this, [this] { Step(); });
    }

  private:
    // The stamp goes in before the send, so the cost of sending is measured too. A refused send
    // takes its stamp back, or every later arrival would be matched with the wrong one. The new
    // Schedule is needed because one side often acts several times running, and no signal from the
    // peer comes in between.
    template <typename F> void Timed(F send) {
        Out.Sent.push_back(NowNs());
        if (!send()) Out.Sent.pop_back();
        Schedule();
    }
    void Step() {
        const TMatchState& s = Session.State();
        if (Session.Stage() == ssOver) {
            if (MatchesStarted < MatchesWanted && Session.SendAgain()) Out.Sent.push_back(NowNs());
            return;
        }
        // Out of turn the driver simply stops; the peer's next action wakes it through the
        // constructor's handlers.
        if (Session.Stage() != ssPlaying || s.CurrentSide != Session.LocalSide()) return;
        switch (s.Phase) {
        case tpHandover:
            return Timed([this] { return Session.SendAcknowledge(); });
        case tpAwaitDraw:
            return Timed([this] { return Session.SendDrawStart(); });
        case tpDrawing:
            return Timed(
                [this] { return Session.SendDrawStop(1 + Random.Random(MaxRipsPerTurn)); });
        case tpRipping: {
            const auto cell = ChooseRip(pkGreedy, s, Random);
            // Ends this driver's chain of steps; PlayMatches then reports the match as not ended
            // when its wait runs out.
            if (!cell) return;
            return Timed([this, cell] { return Session.SendRip(cell->Col, cell->Row); });
        }
        default:
            return;
        }
    }

    TNetSession& Session;
    TFlight& Out;
    TSeededRandom Random;
};

// Takes a copy because it sorts. An empty list prints nothing, which keeps front() and back()
// valid.
void Percentiles(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    // The value at position q * n, counted from zero and held to the last element: with 200
    // samples p95 is v[190], the 191st smallest.
    const auto at = [&v](double q) { return v[std::min(v.size() - 1, std::size_t(q * v.size()))]; };
    std::printf("%-34s n=%zu  min %.0f  median %.0f  p95 %.0f  p99 %.0f  max %.0f us\n", what,
                v.size(), v.front(), at(0.5), at(0.95), at(0.99), v.back());
}

// Runs the event loop while it waits, which is what moves the sockets and timers of both sessions.
// The condition is tested once more at the end, so success on the last pass still counts.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Plays all the matches over one connection and returns 0, or 1 if listening fails or a match does
// not end in time. The moves are made by the two drivers while WaitFor runs the event loop.
int PlayMatches(int matches) {
    TNetHost host;
    std::uint64_t seed = 1;
    host.SetSeedSource([&seed] { return seed++; });
    // Port 0 lets the system pick a free one; the guest reads it back from host.Port().
    if (!host.Listen(0, Code, QStringLiteral("ХОЗЯИН"), QHostAddress::LocalHost)) {
        std::fprintf(stderr, "%s\n", qPrintable(host.ErrorText()));
        return 1;
    }
    TNetSession guest;
    TFlight hostToGuest, guestToHost;
    // The drivers are declared after the sessions and flights they refer to, so they are destroyed
    // before them.
    TDriver guestDriver(guest, guestToHost, hostToGuest, 22);
    std::unique_ptr<TDriver> hostDriver;
    guestDriver.MatchesWanted = 1; // one more each time a match has been counted
    QObject::connect(&guest, &TNetSession::MatchStarting, [&] { ++guestDriver.MatchesStarted; });
    QObject::connect(&guest, &TNetSession::Joined,
                     [&] { guest.SendNamesReady(QStringLiteral("ГОСТЬ")); });
    QObject::connect(&host, &TNetHost::GuestJoined, [&](TNetSession* s) {
        // The host's side has a session to drive only once a guest has joined, so its driver is
        // made here.
        hostDriver = std::make_unique<TDriver>(*s, hostToGuest, guestToHost, 11);
        hostDriver->MatchesWanted = 1;
        // The driver connected its own handler first, but that one only schedules Step, so the
        // count is already raised when Step reads it.
        QObject::connect(s, &TNetSession::MatchStarting, [&] { ++hostDriver->MatchesStarted; });
        s->SendNamesReady(QStringLiteral("ХОЗЯИН"));
    });
    guest.Join({QStringLiteral("127.0.0.1"), host.Port()}, Code, QStringLiteral("ГОСТЬ"));

    std::vector<qint64> bytesPerMatch;
    std::vector<int> turnsPerMatch;
    qint64 bytesBefore = 0;
    for (int m = 1; m <= matches; ++m) {
        // The count of started matches matters: right after match 1 both sides are still at
        // ssOver, and without it the wait for match 2 would succeed at once.
        const bool over = WaitFor(
            [&] {
                return host.Guest() && guestDriver.MatchesStarted == m && guest.Stage() == ssOver &&
                       host.Guest()->Stage() == ssOver;
            },
            60000);
        if (!over) {
            std::fprintf(stderr, "match %d did not end: guest stage %d phase %d side %d, host %d\n",
                         m, guest.Stage(), guest.State().Phase, guest.State().CurrentSide,
                         host.Guest() ? host.Guest()->Stage() : -1);
            return 1;
        }
        WaitFor([&] { return guestToHost.Sent.empty() && hostToGuest.Sent.empty(); }, 2000);
        // BytesSent is a running total for the connection, so a match's share is the difference
        // from the last reading. The first share also holds what was sent before play began.
        const qint64 total = guest.BytesSent() + host.Guest()->BytesSent();
        bytesPerMatch.push_back(total - bytesBefore);
        turnsPerMatch.push_back(guest.TurnsDone());
        bytesBefore = total;
        guestDriver.MatchesWanted = hostDriver->MatchesWanted = m + 1;
        // Both drivers stopped when the match was over and no signal is due, so they have to be
        // woken by hand.
        if (m < matches) {
            guestDriver.Schedule();
            hostDriver->Schedule();
        }
    }
    std::vector<double> all = hostToGuest.Micros;
    all.insert(all.end(), guestToHost.Micros.begin(), guestToHost.Micros.end());
    std::printf("loopback, %d whole matches, greedy against greedy\n", matches);
    Percentiles("action sent -> peer's signal", all);
    for (std::size_t i = 0; i < bytesPerMatch.size(); ++i)
        std::printf("match %zu: %d turns, %lld bytes sent both ways (%.1f per turn)\n", i + 1,
                    turnsPerMatch[i], static_cast<long long>(bytesPerMatch[i]),
                    double(bytesPerMatch[i]) / std::max(1, turnsPerMatch[i]));
    const qint64 beat = EncodeFrame(TMessage{}).size();
    std::printf("a heartbeat is %lld bytes, each side sends one every %d ms\n",
                static_cast<long long>(beat), TNetTiming{}.HeartbeatMs);
    return 0;
}

// The child: COUNT connections, eight at a time, each sending junk until the host closes it.
int GarbageClient(quint16 port, int count) {
    // A fixed seed: each child process sends the same sequence of junk.
    std::mt19937 rng(7);
    int done = 0;
    int closedByHost = 0;
    while (done < count) {
        std::vector<std::unique_ptr<QTcpSocket>> batch;
        // The connections of a batch are all started before the first is waited for. The last
        // batch may be smaller: 100 connections make twelve batches of eight and one of four.
        for (int i = 0; i < 8 && done + int(batch.size()) < count; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, port);
            batch.push_back(std::move(s));
        }
        for (auto& s : batch) {
            // A failed connection still counts towards `done` below, so the outer loop always
            // comes to its end.
            if (!s->waitForConnected(2000)) continue;
            QByteArray junk(1 + int(rng() % 3000), '\0');
            for (char& c : junk)
                c = char(rng());
            if (rng() % 4 == 0) junk.prepend("\xff\xff", 2); // an oversized frame
            s->write(junk);
            // The child runs no event loop; flush and the waiting calls do the socket's work
            // instead.
            s->flush();
        }
        for (auto& s : batch) {
            if (s->state() == QAbstractSocket::ConnectedState)
                s->waitForDisconnected(3000); // the host's handshake limit ends the rest
            if (s->state() == QAbstractSocket::UnconnectedState) ++closedByHost;
            s->abort();
        }
        done += int(batch.size());
    }
    std::printf("%d garbage connections, %d closed by the host\n", count, closedByHost);
    return 0;
}

int RefuseGarbage(int count) {
    TNetHost host;
    TNetTiming timing;
    // Shorter than the child's wait of 3000 ms, so the host's limit runs out first when the junk
    // looks like an unfinished frame.
    timing.HandshakeMs = 1000;
    host.SetTiming(timing);
    if (!host.Listen(0, Code, QStringLiteral("ХОЗЯИН"), QHostAddress::LocalHost)) return 1;
    // Warm up: the first connections allocate what every later one reuses.
    const auto run = [&](int n) {
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        // The same program is started again in its child mode, so that the client's sockets and
        // buffers stay out of the memory measured here.
        client.start(QCoreApplication::applicationFilePath(),
                     {"--garbage-client", QString::number(host.Port()), QString::number(n)});
        client.waitForStarted();
        // A blocking wait for the process would also stop the host, which needs this thread's
        // event loop to accept and refuse connections.
        WaitFor([&] { return client.state() == QProcess::NotRunning; }, 600000);
        WaitFor([&] { return host.PendingGuests() == 0; }, 5000);
        // processEvents alone does not carry out deleteLater when no event loop is running, so
        // objects waiting for it would be counted as memory in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const long start = ResidentKb();
    run(100);
    const long after100 = ResidentKb();
    // Two readings after the warm-up tell steady growth, which shows in both halves, from memory
    // that has levelled off. The second half takes the remainder: 1001 splits into 500 and 501.
    run(count / 2);
    const long half = ResidentKb();
    run(count - count / 2);
    const long after = ResidentKb();
    std::printf("host resident memory: %ld kB listening, %ld kB after 100 junk connections, "
                "%ld kB after %d more, %ld kB after %d more; still listening: %s, pending %d\n",
                start, after100, half, count / 2, after, count - count / 2,
                host.Listening() ? "yes" : "no", host.PendingGuests());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Tested first, since otherwise the option's name would be read as a number of matches.
    if (args.size() == 4 && args[1] == "--garbage-client")
        return GarbageClient(quint16(args[2].toUInt()), args[3].toInt());
    // Text that is not a number converts to 0 and is raised to the minimum. The garbage count is
    // at least 2, so that each half has a connection.
    const int matches = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
    const int garbage = args.size() > 2 ? std::max(2, args[2].toInt()) : 1000;
    if (const int rc = PlayMatches(matches)) return rc;
    return RefuseGarbage(garbage);
}
