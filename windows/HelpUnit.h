// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help: F1 and "Содержание". The help file goes to the desktop's viewer when the desktop has
// one for it; otherwise the game shows its own rules window, built from Help/rules.html.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QTextBrowser;

namespace zel::win {

// The rules document, in the folder of the help file.
inline constexpr const char* RulesFileName = "rules.html";

// The rules of the game in a window of its own: a browser over the rules document, whose
// pictures ("tile_up.png", "roach.png", ...) are the game's own tile pictures.
class THelpForm : public QWidget {
    Q_OBJECT
  public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Shows the document at path; when it cannot be read the window says which file is
    // missing. Returns whether the document was read.
    bool LoadRules(const QString& path);
    QTextBrowser* Browser() const { return Text; }

  private:
    QTextBrowser* Text;
};

// Whether an application of this desktop is registered for the type of the file (the
// mimeapps.list defaults and associations and the mimeinfo.cache of the XDG folders).
bool DesktopHasViewerFor(const QString& filePath);

// Hands a file to the desktop; true when the desktop took it. Replaceable for tests.
extern std::function<bool(const QUrl&)> DesktopOpen;

// The help command: hands helpFile to the desktop when it exists and the desktop has a viewer
// for it; otherwise opens the rules window on rules.html from the help file's folder and
// brings it to the front.
void ShowHelp(const QUrl& helpFile);

// The rules window while it is open; null before the first ShowHelp and once it is closed.
THelpForm* HelpForm();

} // namespace zel::win
