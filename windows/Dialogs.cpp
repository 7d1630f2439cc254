// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Dialogs.h"

#include "windows/widgets/DialogParts.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

// Keeps the windows in the order they were added and answers which dialogs and modals exist or are
// on screen. Adding a dialog form also hands it this list, so the list must outlive the calls made
// through it. The form then uses the list to disable the windows behind it, find other open
// dialogs and activate the main window; with no list set, these calls do nothing or return an
// empty vector.
void TWindowList::Add(TForm* window, TWindowKind kind) {
    Rows.push_back({window, kind});
    if (auto* dialog = qobject_cast<TDialogForm*>(window)) dialog->SetWindowList(this);
}

void TWindowList::SetWindowsBehind(TForm* main, TForm* side) {
    Main = main;
    Side = side;
}

std::vector<TDialog> TWindowList::Dialogs() const {
    std::vector<TDialog> dialogs;
    // A destroyed window keeps its row with a null pointer, so callers test Window before using
    // it.
    for (const TRow& row : Rows)
        if (row.Kind == wkDialog || row.Kind == wkDialogInPlace)
            dialogs.push_back({row.Window.data(), row.Kind == wkDialog});
    return dialogs;
}

std::vector<TForm*> TWindowList::VisibleDialogs(const TForm* except) const {
    std::vector<TForm*> visible;
    for (const TDialog& dialog : Dialogs())
        if (dialog.Window && dialog.Window != except && dialog.Window->isVisible())
            visible.push_back(dialog.Window);
    return visible;
}

std::vector<TForm*> TWindowList::Modals() const {
    std::vector<TForm*> modals;
    for (const TRow& row : Rows)
        if (row.Kind == wkModal && row.Window) modals.push_back(row.Window);
    return modals;
}

bool TWindowList::ModalVisible() const {
    for (TForm* modal : Modals())
        if (modal->isVisible()) return true;
    return false;
}

void TWindowList::EnableWindowsBehind(bool enabled) const {
    // Tested one by one: either pointer is null before SetWindowsBehind and after its window is
    // destroyed.
    if (Main) Main->setEnabled(enabled);
    if (Side) Side->setEnabled(enabled);
}

void TDialogForm::EnableWindowsBehind(bool enabled) {
    if (Windows) Windows->EnableWindowsBehind(enabled);
}

std::vector<TForm*> TDialogForm::OtherVisibleDialogs() const {
    return Windows ? Windows->VisibleDialogs(this) : std::vector<TForm*>{};
}

void TDialogForm::ActivateMainWindow() {
    if (Windows && Windows->MainWindow()) Windows->MainWindow()->activateWindow();
}

} // namespace zel::win
