// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Dialogs.h"

#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

std::vector<TDialog> DialogList() {
    // The restart window stays where it is: it is small and opened from the menu only.
    return {
        {NamesForm, true}, {fmAnno, true}, {fmWinner, true}, {fmExit, true}, {fmRestart, false},
    };
}

std::vector<TForm*> VisibleDialogs(const TForm* except) {
    std::vector<TForm*> visible;
    for (const TDialog& dialog : DialogList())
        if (dialog.Window && dialog.Window != except && dialog.Window->isVisible())
            visible.push_back(dialog.Window);
    return visible;
}

void EnableWindowsBehind(bool enabled) {
    if (MainForm) MainForm->setEnabled(enabled);
    if (XForm) XForm->setEnabled(enabled);
}

} // namespace zel::win
