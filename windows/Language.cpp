// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <array>

namespace zel::win {

namespace {
// Picks the language of the texts and installs two translators for it, the game's and Qt's. The
// startup hook runs whenever an application object is constructed and passes ChosenLanguage's
// answer to InstallLanguage, which can be called again later to switch. The existence test and the
// load take their path from the same function, so a language accepted from the locale is one whose
// file was found.
QString GameTranslation(const QString& language) {
    return QStringLiteral("%1/zelvary_%2.qm").arg(QLatin1String(TranslationsFolder), language);
}

// The translators installed last, owned by the application object, and their language.
std::array<QPointer<QTranslator>, 2> Installed;
QString InstalledName = QStringLiteral("ru");

void InstallChosenLanguage() {
    InstallLanguage(ChosenLanguage());
}
Q_COREAPP_STARTUP_FUNCTION(InstallChosenLanguage)
} // namespace

QString ChosenLanguage(const QLocale& locale) {
    const QStringList wanted = locale.uiLanguages();
    if (!wanted.isEmpty()) {
        // The locale lists "en-US"; QLocale's name makes it "en_US", and the cut at the underscore
        // leaves "en".
        const QString language = QLocale(wanted.first()).name().section(QLatin1Char('_'), 0, 0);
        if (language != QLatin1String("C") && QFileInfo::exists(GameTranslation(language)))
            return language;
    }
    return QStringLiteral("ru");
}

QString InstalledLanguage() {
    return InstalledName;
}

bool LoadQtTexts(QTranslator& translator, const QString& language) {
    return translator.load(QStringLiteral("qtbase_") + language,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallLanguage(const QString& language) {
    // A pointer is null on the first call, and again once an application object has been destroyed
    // with its children, so the deletion is never repeated.
    for (QPointer<QTranslator>& old : Installed) {
        if (old) QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto* game = new QTranslator(QCoreApplication::instance());
    auto* qt = new QTranslator(QCoreApplication::instance());
    Installed = {game, qt};
    const bool loaded = game->load(GameTranslation(language));
    InstalledName = language;
    if (loaded) QCoreApplication::installTranslator(game);
    if (LoadQtTexts(*qt, language)) QCoreApplication::installTranslator(qt);
    return loaded;
}

} // namespace zel::win
