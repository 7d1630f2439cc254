// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One whole game instance at one end of a network match, its own side played quickly through
// the match flow's calls (as the computer's seat plays, without its pauses): names typed and
// "Играть !", each handover, "ПУСК", "СТОП", greedy rips, and "Еще раз" after the winner window
// until MatchesToPlay matches have started. The tests run two of them, one per process.

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "core/Random.h"
#include "core/Side.h"
#include "windows/Seats.h"

namespace zel::win {
class TMatchFlow;
class TNetFlow;
struct TMatchRoom;
} // namespace zel::win

namespace zel::win::netplay {

// Plays its side at once, with a seeded source for the draw and the rips.
class TQuickSeat : public QObject, public ISeat {
    Q_OBJECT
  public:
    TQuickSeat(TMatchFlow& flow, TSide side, std::uint64_t seed);
    int Matches = 0; // matches started with this seat
    int Turns = 0;   // handovers shown in its side's turns
    int ThinkMs = 0; // before each "ПУСК", as a player looks at the field
    bool TakesLocalInput() const override { return false; }
    void MatchStarting() override { ++Matches; }
    void HandoverShown() override;
    void DrawAwaited() override;
    void DrawRunning() override;
    void RipsLeft(int ripsLeft) override;

  signals:
    void Clicked(int col, int row); // just before each rip is pressed

  private:
    bool OwnTurn(int phase) const;
    TMatchFlow& Flow;
    TSide Side;
    TSeededRandom Random;
};

// Drives one game instance through network matches.
class TNetPlayer : public QObject {
    Q_OBJECT
  public:
    TNetPlayer(TMatchRoom& room, TSide side, const QString& name, std::uint64_t seed);

    static constexpr int DrawMs = 10; // the draw's tick, shortened
    static constexpr int MarkMs = 5;  // a remote rip's frame, shortened
    int MatchesToPlay = 1;
    int MatchesOver = 0;
    QString Name;
    TQuickSeat Seat;

    TNetFlow& Net();

  signals:
    void MatchOver(quint64 digest);
    void RemoteRipStarted(int col, int row);

  private:
    void Poll();
    TMatchRoom& Room;
    TMatchFlow& Flow;
    TSide Side;
    QTimer Driver;
    bool SeatTuned = false;
};

// The network part of the program whose room this is, its module loaded.
TNetFlow& NetOf(TMatchRoom& room);

// Monotonic nanoseconds, comparable between processes on this machine.
qint64 Now();

// Another process of a test program, its standard output kept line by line; killed with it.
class TChildProcess {
  public:
    TChildProcess();
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    // The rest of each line printed as "HEAD rest".
    QStringList With(const QString& head) const;
    QProcess Process;
    QStringList Lines;
};

// A second game process. "--peer HOST:PORT CODE [MATCHES [exit|close]]" joins as the flies;
// "--host-peer PORT CODE [MATCHES]" hosts on every address as the roaches and prints "hosting
// PORT" once it listens. Either plays MATCHES matches (1) and prints "over DIGEST" as each ends,
// "click COL ROW NS" before each of its rips, "handover NAME|LABEL" and "winner TITLE|LINE" as
// those windows show, and "notice TEXT"; it runs until killed, or with exit|close leaves after
// its first turn ("leaving") through "Выход" in the menu or by closing the main window, and
// "Да". A join that fails ends it with exit code 1. ZELVARY_PEER_THINK_MS is its pause before
// each of its draws.
int RunPeer(int argc, char** argv);

} // namespace zel::win::netplay
