// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TileKind.h"

#include <array>
#include <cstddef>

namespace zel {

// The ordered cells a rip takes along with the clicked one: one for an arrow, four for tkAll.
class TTargetList {
  public:
    void Add(TCell cell) { Cells[Count++] = cell; }
    std::size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    const TCell* begin() const { return Cells.data(); }
    const TCell* end() const { return Cells.data() + Count; }
    const TCell& operator[](std::size_t i) const { return Cells[i]; }

  private:
    std::array<TCell, 4> Cells{};
    std::size_t Count = 0;
};

// Targets of the cell (col, row) from its kind; the field wraps round its edges like a torus.
// An interior tkAll gives left, up, right, down; an edge tkAll gives up, right, down, left.
TTargetList RipTargets(const TTileGrid& grid, int col, int row);

} // namespace zel
