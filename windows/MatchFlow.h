// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The match flow: the one place that knows the order of a turn and of a match (names entered,
// deal, handover acknowledged, draw started and stopped, rips, turn passed or match over,
// winner window, new match or exit). It is the match's only observer. The windows tell it what
// the person did through their signals, as their start-up rows wire them (Wiring.h); it tells
// each window what to show through that window's own narrow calls. The seats play the sides
// through the same calls as a person's clicks (Seats.h). The assistants stand beside it
// (Assistant.h) and hear where the turn stands.

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

#include "core/Match.h"
#include "core/MatchObserver.h"
#include "core/Random.h"
#include "core/Side.h"
#include "windows/Assistant.h"
#include "windows/Dialogs.h"
#include "windows/NetPlay.h"
#include "windows/Seats.h"

namespace zel::snd {
class TSoundEvents;
} // namespace zel::snd

namespace zel::win {

class TMatchFlow : public QObject, public zel::IMatchObserver, public INetTable {
    Q_OBJECT
  public:
    // The sound events hear the match's kills and starts.
    TMatchFlow(zel::TMatch& match, zel::snd::TSoundEvents& sounds, QObject* parent = nullptr);
    ~TMatchFlow() override;

    zel::TMatch& Match() override { return Game; }
    TWindowList& Windows() { return List; }
    TSeating& Seats() { return *Seating; }

    // The assistants, who hear where the turn stands.
    TAssistants& Assistants() { return Helpers; }

    // Opens the names window once the resolution check allows (5 ms, started when the side
    // panel is attached, and again for every new match).
    QTimer* namestimer = nullptr;
    void namestimerTimer();

    // What the windows report, as their start-up rows wire them.
    void PlayClicked(const QString& name1, const QString& name2); // the names are in
    void DealMatch();                                             // btStartGame
    void HandoverClosed();
    void RipStarted(int col, int row);
    void RipFinished(int col, int row);
    // A dialog asked for from the menu opens once the rip is over, and not at all when it ends
    // in its own dialog; once the names window is due, nothing opens.
    void ShowWhenFree(std::function<void()> show);

    // What a seat may ask of the table (ISeatTable): a person's clicks and keys come here
    // through the windows, a seat calls them itself.
    void AcknowledgeHandover() override; // the handover window's "OK"
    void PressDraw() override;           // "ПУСК", then "СТОП"
    void Rip(int col, int row) override; // a left press on the tile at that cell
    void StopDrawAt(int count) override; // network play: a count drawn at the other machine
    bool HeldUp(bool needMain) const override;
    void MarkCell(int col, int row) override;
    // The computer's rip about to be torn: its tile and the cells it tears along with it.
    void MarkRip(int col, int row) override;
    void HideMark() override;
    int DrawInterval() const override;

    // Network play (NetFlow), whose "Играть !", "Еще раз" and restart handlers are INetTable's.
    // Each match is dealt from this source (null: the match's own).
    void SetDealSource(zel::IRandomSource* deal) override { Deal = deal; }
    // A seat of the caller's for the side from the next match on, whatever the menu says (a
    // player at another machine); null gives the side back to the menu's choice.
    void SetFixedSeat(TSide side, ISeat* seat) override { Seating->SetFixed(side, seat); }
    // Starts a match with these names, as "Играть !" does.
    void StartMatchWithNames(const QString& name1, const QString& name2) override;
    // The names window: the side whose name comes from the other machine, and that name.
    void SetRemotePlayer(std::optional<TSide> side, const QString& name = {}) override;
    // The names window: this machine's player's name, as typed in the network window.
    void ShowOwnName(TSide side, const QString& name) override;
    bool NetworkMatch() const { return RemoteSide.has_value(); }
    // "Играть !" was pressed and the other machine is awaited: the names window waits.
    void ShowNamesWaiting(bool waiting) override;
    // Whatever the match left open goes, and the names window comes back.
    void BackToNames() override;
    // The names window, up or on its way, waits hidden while the network window or a message
    // is in charge, and comes back when released.
    void HoldNames(bool held) override;
    // A line in the main window's status bar.
    void ShowStatus(const QString& text) override;

    // The computer in both seats for one match ("Демонстрация"): the names are due now, or
    // already, and the match starts with these names instead of the names window.
    void PlayComputersNext(const QString& name1, const QString& name2);
    bool ComputersMatch() const { return ComputersOn; }
    // The computers' match left as it stands: what it left open goes, the names window next.
    void LeaveComputersMatch();
    // The match back at a turn's start (TMatch::Restore): whatever runs stops and the windows
    // show the turn as it began, the draw awaited. False when the match refuses.
    bool BackToTurn(const zel::TMatchSnapshot& turn);

    // IMatchObserver
    void OnEnergyChanged(int energy1, int energy2) override;
    void OnInsectKilled(bool ownKill) override;
    void OnFieldChanged() override;
    void OnRipsLeftChanged(int ripsLeft) override;
    void OnMatchStarted() override;
    void OnTurnPassed(TSide newSide) override;
    void OnMatchOver(zel::TMatchOutcome outcome) override;

  private:
    void DrawStopped(bool local);
    void EndComputerTurn();

    zel::TMatch& Game;
    TWindowList List;
    zel::snd::TSoundEvents& SoundEvents;
    TSeating* Seating = nullptr;
    TAssistants Helpers;
    // The computer's turn under way against the person.
    TComputerTurn ComputerTurn;
    // The names of the computers' match asked for, and whether one is under way.
    std::optional<std::pair<QString, QString>> ComputersNext;
    bool ComputersOn = false;
    zel::IRandomSource* Deal = nullptr;
    std::optional<TSide> RemoteSide;
    QString RemoteName;
    bool NamesHeld = false; // the names window waits for the network window
};

} // namespace zel::win
