// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NetDoor.h"

#include "windows/Dialogs.h"
#include "windows/NetUnit.h"

namespace zel::win {

// Makes the network play on first demand and keeps it: Open goes through Net, which tries again on
// each call until the window is attached and the making succeeds, and shows ErrorNow in that
// window when there is no network play.
TNetworkDoor::TNetworkDoor(INetTable& table, const TWindowList& windows)
    : Table(table), Windows(windows) {}

TNetworkDoor::~TNetworkDoor() {
    Play.reset();
}

INetPlay* TNetworkDoor::Net() {
    auto* window = Windows.Find<TfmNet>();
    if (!Play && window) {
        Play = MakeNetPlay(Table, *window, ErrorNow);
        if (Play && PlayLoaded) PlayLoaded(*Play);
    }
    return Play.get();
}

void TNetworkDoor::Open() {
    if (INetPlay* net = Net()) {
        net->OpenWindow();
        return;
    }
    auto* window = Windows.Find<TfmNet>();
    if (!window) return;
    window->ShowUnavailable(ErrorNow);
    if (!window->isVisible()) window->show();
}

} // namespace zel::win
