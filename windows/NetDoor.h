// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's way into network play: the module is loaded the first time network play is
// asked for ("Сетевая игра…" in the menu or the names window, --host, --join) and kept; when it
// cannot be, the network window says why. The match flow is the network play's table.

#include <QString>

#include <functional>
#include <memory>

#include "windows/NetPlay.h"

namespace zel::win {

class TWindowList;

class TNetworkDoor {
  public:
    TNetworkDoor(INetTable& table, const TWindowList& windows);
    // Leaves a network match before the windows go.
    ~TNetworkDoor();

    // The network play, its module loaded the first time it is asked for; null when the module
    // cannot be loaded (Error() says why) or before the network window is attached.
    INetPlay* Net();
    bool Loaded() const { return Play != nullptr; }
    const QString& Error() const { return ErrorNow; }
    // Runs once the module's network play is made, before it does anything (tests).
    std::function<void(INetPlay& net)> PlayLoaded;
    // "Сетевая игра…": the network window, or in it why network play is not available.
    void Open();

  private:
    INetTable& Table;
    const TWindowList& Windows;
    std::unique_ptr<INetPlay> Play;
    QString ErrorNow;
};

} // namespace zel::win
