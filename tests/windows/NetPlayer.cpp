// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/NetPlayer.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Computer.h"
#include "core/Match.h"
#include "net/Host.h"
#include "net/MatchSync.h"
#include "sound/SystemAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows/AnnoUnit.h"
#include "windows/DataDir.h"
#include "windows/ExUnit.h"
#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"
#include "windows/NamesUnit.h"
#include "windows/NetFlow.h"
#include "windows/NetSeat.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/Wiring.h"
#include "windows/XUnit.h"

namespace zel::win::netplay {

namespace {
// Finds hidden windows too, so callers that press buttons check isVisible first. The result is
// null when no such window exists.
template <class TWindow> TWindow* Find() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TWindow*>(widget)) return window;
    return nullptr;
}
} // namespace

qint64 Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The seconds are widened before multiplying, so the product is computed in 64 bits: 3 s and 5
    // ns give 3000000005.
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TQuickSeat::TQuickSeat(TMatchFlow& flow, TSide side, std::uint64_t seed)
    : Flow(flow), Side(side), Random(seed) {}

// Each handler asks this right before it acts. For the delayed presses it matters most: by the
// time a timer fires, the turn or the phase may have changed, and the press is then dropped.
bool TQuickSeat::OwnTurn(int phase) const {
    const auto& s = Flow.Match().State();
    return s.CurrentSide == Side && s.Phase == phase;
}

void TQuickSeat::HandoverShown() {
    ++Turns;
    if (OwnTurn(tpHandover)) Flow.AcknowledgeHandover();
}

void TQuickSeat::DrawAwaited() {
    if (ThinkMs == 0) {
        if (OwnTurn(tpAwaitDraw)) Flow.PressDraw();
        return;
    }
    // With the seat as context object, the timer's call is dropped if the seat is destroyed first.
    QTimer::singleShot(ThinkMs, this, [this] {
        if (OwnTurn(tpAwaitDraw)) Flow.PressDraw();
    });
}

void TQuickSeat::DrawRunning() {
    const int ticks = 1 + Random.Random(4);
    // Stops after 1 to 4 draw ticks and a half, so the press falls between two ticks instead of
    // racing one. With an interval of 10 ms and ticks = 3 it comes after 35 ms.
    QTimer::singleShot(ticks * Flow.DrawInterval() + Flow.DrawInterval() / 2, this, [this] {
        if (OwnTurn(tpDrawing)) Flow.PressDraw();
    });
}

// Makes at most one rip per call, chosen from the current state and not from the count passed in;
// the next rip needs another call. When there is nothing to choose, the seat does nothing.
void TQuickSeat::RipsLeft(int) {
    if (!OwnTurn(tpRipping)) return;
    const auto cell = ChooseRip(pkGreedy, Flow.Match().State(), Random);
    if (!cell) return;
    // Emitted before the rip, so the time a listener takes precedes all that the rip sets off.
    emit Clicked(cell->Col, cell->Row);
    Flow.Rip(cell->Col, cell->Row);
}

TNetPlayer::TNetPlayer(TMatchRoom& room, TSide side, const QString& name, std::uint64_t seed)
    : Name(name), Seat(room.Flow, side, seed), Room(room), Flow(room.Flow), Side(side) {
    Flow.SetFixedSeat(side, &Seat);
    Net().UseAvahi = false;
    // Polled because the remote seat and the names window can appear at any time, and again for a
    // later match.
    connect(&Driver, &QTimer::timeout, this, &TNetPlayer::Poll);
    Driver.start(10);
    if (auto* winner = Find<TfmWinner>())
        connect(winner, &TfmWinner::Shown, this, [this] {
            ++MatchesOver;
            emit MatchOver(zel::net::StateDigest(Flow.Match().State()));
            // Seat.Matches counts matches started. With MatchesToPlay = 2 the first winner window
            // sees 1 and asks for a new game, the second sees 2 and stops.
            if (Seat.Matches < MatchesToPlay)
                QTimer::singleShot(0, this, [] {
                    if (auto* w = Find<TfmWinner>(); w && w->isVisible()) w->btNewGame->click();
                });
        });
}

TNetFlow& TNetPlayer::Net() {
    return NetOf(Room);
}

// Ends the process with the room's error when there is no network part, so callers get a valid
// reference. The cast is unchecked: the room's INetPlay must be a TNetFlow.
TNetFlow& NetOf(TMatchRoom& room) {
    INetPlay* net = room.Network.Net();
    if (!net) qFatal("%s", qPrintable(room.Network.Error()));
    return static_cast<TNetFlow&>(*net);
}

// Whatever waits for this player: the names window's "Играть !", a fresh remote seat's pace.
void TNetPlayer::Poll() {
    // Set only when it differs, because setting the interval of a running QTimer restarts it;
    // doing so on every poll could keep the timer from ever firing.
    if (auto* side = Find<TXForm>(); side && side->RandTimer->interval() != DrawMs)
        side->RandTimer->setInterval(DrawMs);
    TRemoteSeat* remote = Net().Seat();
    // MarkMs also marks a seat as handled. Without this test each poll would connect the signal
    // once more, and one remote rip would be reported many times.
    if (remote && remote->MarkMs != MarkMs) {
        remote->MarkMs = MarkMs;
        connect(remote, &TRemoteSeat::RemoteRipStarted, this, &TNetPlayer::RemoteRipStarted);
    }
    auto* names = Find<TNamesForm>();
    if (remote && names && names->isVisible() && names->btPlay->isEnabled()) {
        (Side == sdRoaches ? names->Edit1 : names->Edit2)->setText(Name);
        names->btPlay->click();
    }
}

namespace {

// Flushed line by line, because standard output to a pipe is buffered and the reading process
// would otherwise wait for lines already printed.
void Say(const QByteArray& line) {
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

// What a child prints of its match, for the test in the other process to read.
void Report(TNetPlayer& player) {
    QObject::connect(&player, &TNetPlayer::MatchOver,
                     [](quint64 digest) { Say("over " + QByteArray::number(digest)); });
    QObject::connect(&player.Seat, &TQuickSeat::Clicked, [](int col, int row) {
        Say("click " + QByteArray::number(col) + ' ' + QByteArray::number(row) + ' ' +
            QByteArray::number(Now()));
    });
    player.Net().ShowNotice = [](const QString& text, std::function<void()>) {
        Say("notice " + text.toUtf8());
    };
    if (auto* anno = Find<TfmAnno>())
        QObject::connect(anno, &TfmAnno::Shown, [anno] {
            Say("handover " +
                (anno->PlName->text() + QLatin1Char('|') + anno->Label1->text()).toUtf8());
        });
    if (auto* winner = Find<TfmWinner>())
        QObject::connect(winner, &TfmWinner::Shown, [winner] {
            Say("winner " +
                (winner->windowTitle() + QLatin1Char('|') + winner->pob->text()).toUtf8());
        });
}

} // namespace

int RunPeer(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // as the program: the loading window goes
    // Read after QApplication is built, since that removes Qt's own options from argc and argv;
    // what is left starts with the mode at argv[1].
    if (argc < 4) return 2;
    zel::TScriptedRandom random(5);
    TProgram program(random, [] { return zel::snd::OpenSystemAudio(DataDir().toStdString()); });
    if (!program.CreateWindows()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.ErrorMessage()));
        return 2;
    }
    TMatchFlow& flow = *program.Flow();
    const bool hosting = std::strcmp(argv[1], "--host-peer") == 0;
    TNetPlayer player(*program.Room(), hosting ? sdRoaches : sdFlies,
                      hosting ? QStringLiteral("ХОЗЯИН") : QStringLiteral("ГОСТЬ"),
                      hosting ? 11 : 22);
    player.MatchesToPlay = argc > 4 ? std::atoi(argv[4]) : 1;
    player.Seat.ThinkMs = qEnvironmentVariableIntValue("ZELVARY_PEER_THINK_MS");
    // Connected before hosting or joining starts, so that no line is missed.
    Report(player);
    // Leaving once its side has played a turn: "Выход" from the menu, or the main window
    // closed; either asks, and "Да" ends the program.
    const QByteArray leave = argc > 5 ? QByteArray(argv[5]) : QByteArray();
    QTimer leaver;
    bool asked = false;
    QObject::connect(&leaver, &QTimer::timeout, [&] {
        const auto& state = flow.Match().State();
        if (!asked && player.Seat.Turns >= 1 && state.Phase >= tpAwaitDraw &&
            state.Phase != tpMatchOver && player.Net().Session()) {
            // Set before the exit is asked for, as further ticks come while the exit window is
            // open and would ask again. Those ticks press its button instead.
            asked = true;
            Say("leaving");
            if (leave == "exit")
                testing::Parts(*program.MainWindow()).mmExit->trigger();
            else
                program.MainWindow()->close();
        }
        if (auto* exit = Find<TfmExit>(); asked && exit && exit->isVisible() && exit->isEnabled())
            exit->yes->click();
    });
    if (leave == "exit" || leave == "close") leaver.start(10);
    program.MainWindow()->show();
    if (hosting) {
        if (!player.Net().Host(quint16(std::atoi(argv[2])), QString::fromLocal8Bit(argv[3])))
            return 3;
        // The port is read back from the host, not echoed from the argument.
        Say("hosting " + QByteArray::number(player.Net().Hosting()->Port()));
    } else {
        // Has to precede Join, so that it already holds if joining fails.
        player.Net().SetExitOnFailure(true);
        player.Net().Join(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          player.Name);
    }
    return QApplication::exec();
}

TChildProcess::TChildProcess() {
    // The child's error output goes straight to this process's own, which keeps Lines to what the
    // child printed on standard output.
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&Process, &QProcess::readyReadStandardOutput, [this] {
        // One signal may bring several lines or part of one; an unfinished line stays in the
        // process's buffer until its end arrives.
        while (Process.canReadLine())
            Lines << QString::fromUtf8(Process.readLine()).trimmed();
    });
}

TChildProcess::~TChildProcess() {
    Process.kill();
    // Waits up to 5 s for the killed child, so that the QProcess is not destroyed while it still
    // runs.
    Process.waitForFinished(5000);
}

// The space is part of the match: "over" finds "over 123" and gives "123", but does not match
// "overall 1". A line without a rest, such as "leaving", is not found this way and must be sought
// in Lines.
QStringList TChildProcess::With(const QString& head) const {
    QStringList found;
    for (const QString& line : Lines)
        if (line.startsWith(head + QLatin1Char(' '))) found << line.mid(head.size() + 1);
    return found;
}

} // namespace zel::win::netplay
