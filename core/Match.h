// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MatchObserver.h"
#include "core/Random.h"
#include "core/Rip.h"
#include "core/Settle.h"
#include "core/Side.h"
#include "core/TileKind.h"

#include <array>
#include <cstdint>
#include <string>

namespace zel {

enum TTurnPhase : std::uint8_t {
    tpNamesEntry, // the names window is open
    tpHandover,   // the handover window names the player to move
    tpAwaitDraw,  // "ПУСК" waits to be pressed
    tpDrawing,    // the count runs until "СТОП"
    tpRipping,    // the field is open for the player's rips
    tpRipRunning, // a rip is being animated
    tpMatchOver,  // the winner window is up
};

struct TMatchState {
    std::array<std::string, SideCount> PlayerName; // UTF-8
    TSide CurrentSide = sdRoaches;
    std::array<int, SideCount> Energy{StartEnergy, StartEnergy};
    int RipsLeft = 1;
    TTileGrid Grid{};
    TTurnPhase Phase = tpNamesEntry;
};

// A match as it stood at the start of a turn, to go back to ("Отменить ход").
struct TMatchSnapshot {
    TMatchState State;
    std::uint64_t Match = 0; // which deal it belongs to
};

// Why a snapshot cannot be restored now.
enum TRestoreRefusal : std::uint8_t {
    rrNone,         // it can
    rrNoMatch,      // no match dealt yet
    rrOtherMatch,   // taken in an earlier match
    rrNotTurnStart, // the snapshot was not taken at a turn's start
    rrNamesEntry,   // the names window is open
    rrMatchOver,    // the match is decided
    rrMidAction,    // a draw or a rip is running
    rrRipsMade,     // the turn under way has torn a tile already
};

inline constexpr const char* DefaultPlayerName1 = "ИГРОК 1";
inline constexpr const char* DefaultPlayerName2 = "ИГРОК 2";

// One match at a time: its state, its rules and its turn cycle. Reports to one observer.
class TMatch {
  public:
    explicit TMatch(IRandomSource& random, IMatchObserver* observer = nullptr)
        : Rng(random), Observer(observer) {}

    void SetObserver(IMatchObserver* observer) { Observer = observer; }
    IRandomSource& Random() { return Rng; }

    const TMatchState& State() const { return S; }
    // Direct access for the replay tool and tests that set up a position.
    TMatchState& MutableState() { return S; }

    // An empty text gives the default name; anything else, blanks included, is kept unchanged.
    void SetPlayerNames(const std::string& text1, const std::string& text2);

    // Deals a fresh field and resets energies, rips and side; the names stay.
    void StartMatch() { StartMatch(Rng); }
    // The same, dealt from another source: a network match deals from the seed both machines
    // share, while the match's own source keeps serving the draw and the animation.
    void StartMatch(IRandomSource& deal);

    int DrawRipCount() { return 1 + Rng.Random(MaxRipsPerTurn); }

    // The turn cycle as the windows drive it.
    void EnterNamesEntry() { S.Phase = tpNamesEntry; }
    void AcknowledgeHandover();               // handover window closed: tpAwaitDraw
    void BeginDraw();                         // "ПУСК": tpDrawing
    void DrawTick();                          // RipsLeft := DrawRipCount
    void EndDraw();                           // "СТОП": tpRipping
    void EndDrawAt(int count);                // "СТОП" at a count drawn elsewhere (1..5)
    bool CanStartRip(int col, int row) const; // field open and the cell a plain tile
    bool BeginRip(int col, int row);          // tpRipRunning when CanStartRip
    void AbandonRip();                        // a rip that tore nothing: back to tpRipping

    // Charges one ripped cell by the kind it holds now.
    void ChargeCell(TTileKind kind);

    // Resolves the rip of (col, row) once its animation has finished: empty and charge the tile
    // and its targets, settle, exhausted-field test, rips, end test, then go on or pass the turn.
    void CompleteRip(int col, int row);

    // Settles the field and reports it changed.
    void SettleField();

    // The handover to the other player.
    void PassTurn();

    // Rips completed in the turn under way.
    int RipsThisTurn() const { return RipsMade; }

    // Going back: a snapshot taken at a turn's start (handover or before the draw) restores the
    // grid, energies, side, rips and phase exactly, between turns or in a turn that has torn
    // nothing yet, within the same match. Restore reports the field, the energies and the rips
    // left; it returns false, changing nothing, when refused.
    TMatchSnapshot Snapshot() const { return {S, Deals}; }
    TRestoreRefusal RestoreRefusal(const TMatchSnapshot& snapshot) const;
    bool Restore(const TMatchSnapshot& snapshot);

  private:
    void EnergyChanged() {
        if (Observer) Observer->OnEnergyChanged(S.Energy[sdRoaches], S.Energy[sdFlies]);
    }
    void RipsLeftChanged() {
        if (Observer) Observer->OnRipsLeftChanged(S.RipsLeft);
    }

    IRandomSource& Rng;
    IMatchObserver* Observer;
    TMatchState S;
    std::uint64_t Deals = 0; // matches dealt so far
    int RipsMade = 0;
};

} // namespace zel
