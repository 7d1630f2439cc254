// SPDX-License-Identifier: GPL-3.0-or-later
// Rips on arbitrary positions, checked step by step against GridModel and the rules of a rip.
//
// Input layout:
//   byte 0       bit 0: the side to move; (byte >> 1) % 5 + 1: rips left
//   bytes 1..4   Energy1, Energy2 as little-endian int16
//   bytes 5..204 the grid, column-major, each byte & 7 (missing bytes: tkEmpty)
//   then pairs   (cell, draw): cell % 200 is the grid index to rip; draw feeds the rip-count
//                draw of the next turn when the turn has passed
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntries.h"
#include "fuzz/RipModel.h"

#include "core/Match.h"
#include "core/Random.h"

namespace zel::fuzz {

namespace {

std::int16_t Int16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

int FuzzRipSettle(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t HeaderSize = 5;
    if (size < HeaderSize) return 0;
    TTileGrid grid;
    grid.fill(tkEmpty);
    for (std::size_t i = 0; i < FieldCells && HeaderSize + i < size; ++i)
        grid[i] = static_cast<TTileKind>(data[HeaderSize + i] & 7);
    CheckSettlingAlone(grid);

    TScriptedRandom random;
    TRecorder recorder;
    TMatch match(random, &recorder);
    TMatchState& s = match.MutableState();
    s.CurrentSide = TSide(data[0] & 1);
    s.RipsLeft = 1 + (data[0] >> 1) % MaxRipsPerTurn;
    s.Energy[sdRoaches] = Int16(data + 1);
    s.Energy[sdFlies] = Int16(data + 3);
    s.Grid = grid;
    s.Phase = tpRipping;

    for (std::size_t at = HeaderSize + FieldCells; at + 1 < size; at += 2) {
        if (s.Phase == tpMatchOver) break;
        if (s.Phase == tpHandover) {
            match.AcknowledgeHandover();
            ZEL_FUZZ_CHECK(s.Phase == tpAwaitDraw && s.RipsLeft == 1, "handover closed");
            match.BeginDraw();
            random.Push(data[at + 1]);
            match.DrawTick();
            ZEL_FUZZ_CHECK(s.RipsLeft == 1 + data[at + 1] % MaxRipsPerTurn, "drawn count");
            match.EndDraw();
            ZEL_FUZZ_CHECK(s.Phase == tpRipping, "draw ended");
        }
        const int index = data[at] % FieldCells;
        const int col = index / FieldRows;
        const int row = index % FieldRows;
        const bool plain = IsPlain(s.Grid[index]);
        ZEL_FUZZ_CHECK(match.CanStartRip(col, row) == plain, "only plain tiles start a rip");
        if (!plain) continue;
        ZEL_FUZZ_CHECK(match.BeginRip(col, row) && s.Phase == tpRipRunning, "rip begins");
        const TMatchState before = s;
        recorder.Events.clear();
        match.CompleteRip(col, row);
        CheckState(s);
        CheckRip(before, s, col, row, recorder.Events);
    }
    return 0;
}

} // namespace zel::fuzz
