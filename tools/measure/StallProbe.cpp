// SPDX-License-Identifier: GPL-3.0-or-later
// How long the user-interface thread's event loop goes without turning, in any build of the game
// (an old one included), loaded beside it:
//
//   ZELVARY_STALL_SECONDS=90 ZELVARY_STALL_TRIGGER=btMaster \
//     LD_PRELOAD=build/tools/measure/libzelvary-stall-probe.so build/windows/zelvary --demo
//
// A precise 1 ms timer on the main thread notes the gap between its ticks; a gap well over 1 ms
// is time the loop spent inside one event (a handler, a paint). After ZELVARY_STALL_SECONDS (or at
// the exit) it prints the longest gaps with when they fell, and quits the program.
// ZELVARY_STALL_TRIGGER names a menu command (QAction) to trigger as soon as it exists, so the
// demonstration can be run at a strength other than the one the program starts with.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct TGap {
    double Ms;
    double AtSeconds;
};

class TStallProbe : public QObject {
  public:
    TStallProbe() {
        Trigger = qEnvironmentVariable("ZELVARY_STALL_TRIGGER");
        Clock.start();
        Tick.setTimerType(Qt::PreciseTimer);
        Tick.setInterval(1);
        connect(&Tick, &QTimer::timeout, this, [this] { Ticked(); });
        Tick.start();
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("ZELVARY_STALL_SECONDS", &ok);
        if (ok && seconds > 0) QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Report(); });
    }

  private:
    void Ticked() {
        const qint64 now = Clock.nsecsElapsed();
        if (Last > 0) {
            const double gap = (now - Last) / 1e6;
            ++Ticks;
            Sum += gap;
            if (gap > 16.0) ++Over16;
            if (gap > 50.0) ++Over50;
            Gaps.push_back({gap, now / 1e9});
            // Keep the longest few only.
            if (Gaps.size() > 64) {
                std::sort(Gaps.begin(), Gaps.end(),
                          [](const TGap& a, const TGap& b) { return a.Ms > b.Ms; });
                Gaps.resize(16);
            }
        }
        Last = Clock.nsecsElapsed();
        if (!Trigger.isEmpty()) TryTrigger();
    }

    void TryTrigger() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* action = w->findChild<QAction*>(Trigger)) {
                action->trigger();
                std::fprintf(stderr, "stall probe: %s triggered at %.2f s\n", qPrintable(Trigger),
                             Clock.nsecsElapsed() / 1e9);
                Trigger.clear();
                return;
            }
    }

    void Report() {
        if (Reported) return;
        Reported = true;
        std::sort(Gaps.begin(), Gaps.end(),
                  [](const TGap& a, const TGap& b) { return a.Ms > b.Ms; });
        std::printf("stall probe: %.1f s, %ld ticks, mean gap %.2f ms, gaps over 16 ms: %d, "
                    "over 50 ms: %d\n",
                    Clock.nsecsElapsed() / 1e9, Ticks, Ticks ? Sum / Ticks : 0.0, Over16, Over50);
        std::printf("stall probe: longest gaps (ms @ s):");
        for (std::size_t i = 0; i < std::min<std::size_t>(10, Gaps.size()); ++i)
            std::printf(" %.1f@%.1f", Gaps[i].Ms, Gaps[i].AtSeconds);
        std::printf("\n");
        std::fflush(stdout);
    }

    QTimer Tick;
    QElapsedTimer Clock;
    qint64 Last = 0;
    long Ticks = 0;
    double Sum = 0;
    int Over16 = 0;
    int Over50 = 0;
    std::vector<TGap> Gaps;
    QString Trigger;
    bool Reported = false;
};

void StartProbe() {
    // Only in a program with windows, on its main thread.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    new TStallProbe; // lives as long as the program
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
