// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dialogs that take charge of the program one at a time. While one is up, the main window
// and the side panel wait disabled behind it. Adding a dialog means adding it to DialogList()
// (and to the start-up routine's table of windows).

#include <vector>

namespace zel::win {

class TForm;

struct TDialog {
    TForm* Window;  // null when that window does not exist (yet)
    bool Recentred; // brought forward and centred after a layout switch
};

// Every dialog, in the order a layout switch brings them forward.
std::vector<TDialog> DialogList();

// The existing dialogs other than `except` that are on screen now.
std::vector<TForm*> VisibleDialogs(const TForm* except = nullptr);

// Disables (a dialog opens) or enables again (it closes) the main window and the side panel.
void EnableWindowsBehind(bool enabled);

} // namespace zel::win
