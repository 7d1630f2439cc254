// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace zel::win {

// The language of the game's texts, as a translation's name ("ru", "en"): the first language of
// the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads them) when the game has a
// translation into it, Russian otherwise (the C locale included). Russian is the texts' own
// language; its translation holds only the plural forms.
QString ChosenLanguage(const QLocale& locale = QLocale::system());

// Where the translations are: built into the program.
inline constexpr const char* TranslationsFolder = ":/i18n";

// Installs the game's texts and Qt's own (the edit fields' context menu, stock buttons) in the
// language, replacing those installed before; false when the game's translation is missing. The
// application object must exist. Every application object of a program with the windows gets
// the chosen language as it is made; nothing is saved.
bool InstallLanguage(const QString& language);

// The language installed last ("ru" before any).
QString InstalledLanguage();

// Qt's own texts in the language from the system's Qt translations; false when they are not
// installed.
bool LoadQtTexts(QTranslator& translator, const QString& language = QStringLiteral("ru"));

} // namespace zel::win
