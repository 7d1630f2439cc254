// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help: F1 and "Содержание" show the game's own rules window, built from Help/rules.html: the
// same Russian rules with the game's pictures on every desktop, whatever it would open a Windows
// help file with.

#include <QMargins>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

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

// The rules window's design size (its client area).
inline constexpr QSize RulesWindowSize{680, 620};

// Where the rules window's client area goes on a screen's free area with a window frame of
// these margins: its design size, or as much of it as fits with the frame, in the middle.
QRect RulesWindowPlace(const QRect& area, const QMargins& frame);

// The rules in the game's language: rules.LANGUAGE.html in the folder when there is one,
// rules.html (Russian) otherwise.
QString RulesFile(const QString& folder);

// The help command: opens the rules window on rules.html from the help file's folder (the
// data folder's Help/ when none is named) and brings it to the front.
void ShowHelp(const QUrl& helpFile);

// The rules window while it is open; null before the first ShowHelp and once it is closed.
THelpForm* HelpForm();

} // namespace zel::win
