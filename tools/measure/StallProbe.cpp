// SPDX-License-Identifier: GPL-3.0-or-later
// How long the user-interface thread's event loop goes without turning, in any build of the game
// (an old one included), loaded beside it:
//
//   ZELVARY_STALL_SECONDS=90 ZELVARY_STALL_TRIGGER=Мастер \
//     LD_PRELOAD=build/tools/measure/libzelvary-stall-probe.so build/windows/zelvary --demo
//
// A precise 1 ms timer on the main thread notes the gap between its ticks; a gap well over 1 ms
// is time the loop spent inside one event (a handler, a paint), or time the thread was not given
// a core on a busy machine: the thread's own CPU time over the gap tells the two apart, and the
// longest gaps are listed by both. After ZELVARY_STALL_SECONDS (or at
// the exit) it prints the longest gaps with when they fell, and quits the program.
// ZELVARY_STALL_TRIGGER names a menu command (QAction, by object name or text) to trigger as soon
// as it exists, so the demonstration can be run at a strength other than the one the program starts
// with.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct TGap {
    double Ms;    // wall-clock
    double CpuMs; // the main thread's own CPU time within it
    double AtSeconds;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Keep(std::vector<TGap>& gaps, const TGap& gap, double TGap::*by) {
    gaps.push_back(gap);
    if (gaps.size() > 64) {
        std::sort(gaps.begin(), gaps.end(),
                  [by](const TGap& a, const TGap& b) { return a.*by > b.*by; });
        gaps.resize(16);
    }
}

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
        // exit, not quit: the game's main window answers a quit with its exit dialog.
        if (ok && seconds > 0)
            QTimer::singleShot(seconds * 1000, this, [this] {
                Report();
                QCoreApplication::exit(0);
            });
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Report(); });
    }

  private:
    void Ticked() {
        const qint64 now = Clock.nsecsElapsed();
        const double cpu = ThreadCpuMs();
        if (Last > 0) {
            const TGap gap{(now - Last) / 1e6, cpu - LastCpu, now / 1e9};
            ++Ticks;
            Sum += gap.Ms;
            if (gap.Ms > 16.0) ++Over16;
            if (gap.CpuMs > 16.0) ++BusyOver16;
            Keep(Gaps, gap, &TGap::Ms);
            Keep(BusyGaps, gap, &TGap::CpuMs);
        }
        Last = Clock.nsecsElapsed();
        LastCpu = ThreadCpuMs();
        if (!Trigger.isEmpty()) TryTrigger();
    }

    void TryTrigger() {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QAction* action : w->findChildren<QAction*>())
                if (action->objectName() == Trigger || action->text() == Trigger) {
                    action->trigger();
                    std::fprintf(stderr, "stall probe: %s triggered at %.2f s\n",
                                 qPrintable(Trigger), Clock.nsecsElapsed() / 1e9);
                    Trigger.clear();
                    return;
                }
    }

    void Report() {
        if (Reported) return;
        Reported = true;
        std::printf("stall probe: %.1f s, %ld ticks, mean gap %.2f ms, gaps over 16 ms: %d, "
                    "of them with over 16 ms of the thread's own CPU time: %d\n",
                    Clock.nsecsElapsed() / 1e9, Ticks, Ticks ? Sum / Ticks : 0.0, Over16,
                    BusyOver16);
        const auto list = [](const char* what, std::vector<TGap> gaps, double TGap::*by) {
            std::sort(gaps.begin(), gaps.end(),
                      [by](const TGap& a, const TGap& b) { return a.*by > b.*by; });
            std::printf("stall probe: longest %s (wall ms / thread CPU ms @ s):", what);
            for (std::size_t i = 0; i < std::min<std::size_t>(8, gaps.size()); ++i)
                std::printf(" %.1f/%.1f@%.1f", gaps[i].Ms, gaps[i].CpuMs, gaps[i].AtSeconds);
            std::printf("\n");
        };
        list("gaps", Gaps, &TGap::Ms);
        list("busy gaps", BusyGaps, &TGap::CpuMs);
        std::fflush(stdout);
    }

    QTimer Tick;
    QElapsedTimer Clock;
    qint64 Last = 0;
    double LastCpu = 0;
    long Ticks = 0;
    double Sum = 0;
    int Over16 = 0;
    int BusyOver16 = 0;
    std::vector<TGap> Gaps;
    std::vector<TGap> BusyGaps;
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
