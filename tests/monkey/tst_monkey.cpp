// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's windows under random input for thousands of events, with the rules of
// the game and of the windows checked after every one.
//
//   ZELVARY_MONKEY_SEED     the seed of the events and of the game (default 20261216)
//   ZELVARY_MONKEY_EVENTS   how many events (default 3000; long runs take more)
//   ZELVARY_MONKEY_EVENT_MS the longest an event may take before it counts as hung (2000)
//   ZELVARY_MONKEY_TRACE    1: print every event with the dialogs' state after it
//   ZELVARY_MONKEY_WM_MS    how long the windows' checks wait for a window manager to answer a
//                           minimise or a restore (3000; by hand both came back within about a
//                           second); 0 checks at once
// A failure names the seed and the event; the same seed replays the same events (offscreen:
// under a window manager, `under_wm.sh`, its answers come in their own time).

#include <QApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "core/Match.h"
#include "tests/monkey/Monkey.h"
#include "tests/monkey/MonkeyChecks.h"
#include "tests/windows/WindowFixture.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/Startup.h"

using namespace zel::win;
using zel::sdFlies;
using zel::sdRoaches;

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const qulonglong n = v.toULongLong(&ok);
    return ok ? n : fallback;
}

// Aborts the process when one event has not returned for `seconds`: a hang inside a handler
// never comes back to the test to fail it.
class TWatchdog {
  public:
    TWatchdog(std::uint64_t seed, int seconds)
        : Seed(seed), Seconds(seconds), Thread([this] { Run(); }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Mutex);
            Stop = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    void Beat(int index, const QString& what) {
        std::lock_guard lock(Mutex);
        Index = index;
        What = what.toStdString();
        Since = std::chrono::steady_clock::now();
    }

  private:
    void Run() {
        std::unique_lock lock(Mutex);
        while (!Stop) {
            Wake.wait_for(lock, std::chrono::milliseconds(250));
            if (Stop) break;
            if (std::chrono::steady_clock::now() - Since > std::chrono::seconds(Seconds)) {
                std::fprintf(stderr,
                             "monkey: event %d has not returned after %d s (seed %llu): %s\n",
                             Index, Seconds, static_cast<unsigned long long>(Seed), What.c_str());
                std::abort();
            }
        }
    }

    std::uint64_t Seed;
    int Seconds;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Stop = false;
    int Index = -1;
    std::string What;
    std::chrono::steady_clock::time_point Since = std::chrono::steady_clock::now();
    std::thread Thread;
};

} // namespace

class TstMonkey : public QObject {
    Q_OBJECT
  private slots:
    void randomEvents();
};

void TstMonkey::randomEvents() {
    const std::uint64_t seed = EnvNumber("ZELVARY_MONKEY_SEED", 20261216);
    const int events = static_cast<int>(EnvNumber("ZELVARY_MONKEY_EVENTS", 3000));
    const qint64 limitMs = static_cast<qint64>(EnvNumber("ZELVARY_MONKEY_EVENT_MS", 2000));
    const bool trace = EnvNumber("ZELVARY_MONKEY_TRACE", 0) != 0;
    const int wmSettleMs = static_cast<int>(EnvNumber("ZELVARY_MONKEY_WM_MS", 3000));

    int helpRequests = 0;
    TMainForm::HelpViewer = [&helpRequests](const QUrl&) { ++helpRequests; };
    zel::win::testing::TTestProgram program(seed, zel::win::testing::noRunning);
    QVERIFY(program.Created);

    zel::monkey::TMonkey monkey(seed);
    TWatchdog watchdog(seed, static_cast<int>(std::max<qint64>(10, 5 * limitMs / 1000)));
    std::deque<QString> recent;
    int rips = 0, matches = 0, wins = 0;
    // Under a window manager: how often the windows' checks waited for it, and the longest wait.
    int wmWaits = 0, longestWmWait = 0;
    for (int i = 0; i < events; ++i) {
        const zel::TTurnPhase before = Game().State().Phase;
        watchdog.Beat(i, QStringLiteral("event %1").arg(i));
        QElapsedTimer clock;
        clock.start();
        const QString what = monkey.Step();
        const qint64 ms = clock.elapsed();
        recent.push_back(QStringLiteral("#%1 %2").arg(i).arg(what));
        if (recent.size() > 40) recent.pop_front();
        if (trace)
            std::fprintf(stderr, "#%d %s | phase %d | %s\n", i, qPrintable(what),
                         int(Game().State().Phase), qPrintable(zel::win::testing::Snapshot()));

        const zel::TTurnPhase after = Game().State().Phase;
        const bool ripStarted = after == zel::tpRipRunning && before != zel::tpRipRunning;
        rips += before == zel::tpRipRunning && after != zel::tpRipRunning;
        if (before == zel::tpNamesEntry && after == zel::tpHandover) {
            // Short matches, so that winner windows come up too: low energies after the deal.
            ++matches;
            Game().MutableState().Energy[sdRoaches] = 5 + static_cast<int>((seed + matches) % 40);
            Game().MutableState().Energy[sdFlies] = 5 + static_cast<int>((seed * 7 + matches) % 40);
        }
        wins += after == zel::tpMatchOver && before != zel::tpMatchOver;
        QString broken = monkey.PilotFailure;
        const int ripFrom = monkey.TypedRipFrom >= 0 ? monkey.TypedRipFrom
                            : ripStarted             ? int(before)
                                                     : -1;
        if (broken.isEmpty()) broken = zel::monkey::BrokenInvariant(ripFrom);
        if (!broken.isEmpty() && wmSettleMs > 0 && !zel::monkey::BrokenWindows().isEmpty()) {
            const int waited = zel::monkey::WaitForWindowManager(wmSettleMs);
            if (waited >= 0) {
                ++wmWaits;
                longestWmWait = std::max(longestWmWait, waited);
                broken = zel::monkey::BrokenInvariant(ripFrom);
            }
        }
        if (broken.isEmpty() && ms > limitMs)
            broken = QStringLiteral("the event took %1 ms").arg(ms);
        if (!broken.isEmpty()) {
            QStringList log(recent.begin(), recent.end());
            const QString message = QStringLiteral("seed %1, event %2 (%3): %4\nlast events:\n  %5")
                                        .arg(seed)
                                        .arg(i)
                                        .arg(what, broken, log.join(QStringLiteral("\n  ")));
            QFAIL(qPrintable(message));
        }
    }

    QStringList counts;
    for (const auto& [kind, n] : monkey.Counts)
        counts << QStringLiteral("%1 %2").arg(kind).arg(n);
    qInfo("seed %llu: %d events; %d matches started, %d rips, %d won; %d exit confirmations "
          "held back, %d help requests, %d modal loops driven; %d waits for the window manager, "
          "the longest %d ms\n  %s",
          static_cast<unsigned long long>(seed), events, matches, rips, wins,
          monkey.HeldExitConfirmations, helpRequests, monkey.PilotSessions, wmWaits, longestWmWait,
          qPrintable(counts.join(QStringLiteral(", "))));
}

QTEST_MAIN(TstMonkey)
#include "tst_monkey.moc"
