// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's windows as the start-up table lists them, and the dialogs among them that take
// charge of the program one at a time. While a dialog is up, the main window and the side panel
// wait disabled behind it. A new dialog is one row of the start-up table (windows/Startup.cpp)
// with the kind wkDialog; nothing else lists it.

#include <QPointer>

#include "windows/widgets/FormBase.h"

#include <vector>

namespace zel::win {

class TForm;

// The start-up table's column that says what a window is to the others.
enum TWindowKind {
    wkWindow,        // the main window, the side panel, the pictures' holder
    wkDialog,        // takes charge; brought forward and centred after a layout switch
    wkDialogInPlace, // takes charge; stays where it is after a layout switch
    wkModal,         // shown modally (About): holds the resolution check while it is up
};

struct TDialog {
    TForm* Window;  // null once that window is gone
    bool Recentred; // brought forward and centred after a layout switch
};

class TWindowList {
  public:
    void Add(TForm* window, TWindowKind kind);
    // The two windows every dialog holds disabled while it is up.
    void SetWindowsBehind(TForm* main, TForm* side);
    TForm* MainWindow() const { return Main; }
    // The first window listed: the start-up table's main window.
    TForm* First() const { return Rows.empty() ? nullptr : Rows.front().Window.data(); }
    // The existing window of that class, or null.
    template <class TWindow> TWindow* Find() const {
        for (const TRow& row : Rows)
            if (auto* window = qobject_cast<TWindow*>(row.Window.data())) return window;
        return nullptr;
    }

    // Every dialog, in the table's order.
    std::vector<TDialog> Dialogs() const;
    // The existing dialogs other than `except` that are on screen now.
    std::vector<TForm*> VisibleDialogs(const TForm* except = nullptr) const;
    // The windows shown modally.
    std::vector<TForm*> Modals() const;
    bool ModalVisible() const;

    // Disables (a dialog opens) or enables again (it closes) the main window and the side panel.
    void EnableWindowsBehind(bool enabled) const;

  private:
    struct TRow {
        QPointer<TForm> Window;
        TWindowKind Kind;
    };
    std::vector<TRow> Rows;
    QPointer<TForm> Main;
    QPointer<TForm> Side;
};

} // namespace zel::win
