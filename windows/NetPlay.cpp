// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NetPlay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace zel::win {

namespace {

// The module's file beside the program (the build tree), then in the library folder as seen
// from the program's own folder (installed under any prefix), then at the configured place.
QStringList ModulePaths() {
    // A file named here is the only candidate: if it does not exist, the usual places are not
    // tried.
    const QByteArray named = qgetenv("ZELVARY_NETPLAY_MODULE");
    if (!named.isEmpty()) return {QString::fromLocal8Bit(named)};
    const QString file = QStringLiteral(ZELVARY_NETPLAY_FILE);
    QStringList paths;
    // applicationDirPath needs an application object; without one only the configured folder is
    // left.
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        paths << program.filePath(file)
              << QDir::cleanPath(program.filePath(QStringLiteral(ZELVARY_NETPLAY_FROM_PROGRAM)) +
                                 QLatin1Char('/') + file);
    }
    paths << QDir(QStringLiteral(ZELVARY_NETPLAY_DIR)).filePath(file);
    // The folder seen from the program and the configured one may be the same, and the "not found"
    // message lists every path.
    paths.removeDuplicates();
    return paths;
}

// The maker of a module already loaded; the module stays loaded for the rest of the run.
TNetPlayMaker LoadedMaker = nullptr;

// Returns the maker, or null with the reason in `error`. Only full success is remembered, so after
// a failure the next call searches and loads again.
TNetPlayMaker LoadMaker(QString& error) {
    if (LoadedMaker) return LoadedMaker;
    const QStringList paths = ModulePaths();
    QString path;
    for (const QString& candidate : paths) {
        // The first file that exists is taken; if it then fails to load or to match, the later
        // places are not tried.
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        error = NetPlayUnavailable(
            QCoreApplication::translate("zel::win::NetPlay", "не найден модуль сетевой игры (%1)")
                .arg(paths.join(QStringLiteral(", "))));
        return nullptr;
    }
    QLibrary module(path);
    // Set before loading: LoadedMaker and the objects it makes run the module's code, which must
    // stay mapped.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module.load()) {
        error = NetPlayUnavailable(
            QCoreApplication::translate("zel::win::NetPlay",
                                        "модуль сетевой игры %1 не загружается (%2)")
                .arg(path, module.errorString()));
        return nullptr;
    }
    const auto version = reinterpret_cast<TNetPlayVersion>(module.resolve(NetPlayVersionSymbol));
    const auto maker = reinterpret_cast<TNetPlayMaker>(module.resolve(NetPlayMakerSymbol));
    // resolve gives null for a symbol that is not there, so a library lacking either entry is
    // refused.
    if (!version || !maker) {
        error = NetPlayUnavailable(
            QCoreApplication::translate("zel::win::NetPlay",
                                        "файл %1 — не модуль сетевой игры этой программы")
                .arg(path));
        return nullptr;
    }
    // Compared before the maker is ever called, since both sides must be built with the same
    // interface classes. The texts must be equal: 1.2 and 1.2.0 do not match.
    if (qstrcmp(version(), ZELVARY_VERSION) != 0) {
        error = NetPlayUnavailable(
            QCoreApplication::translate("zel::win::NetPlay",
                                        "модуль сетевой игры %1 — версии %2, а игра — "
                                        "версии %3")
                .arg(path, QString::fromUtf8(version()), QStringLiteral(ZELVARY_VERSION)));
        return nullptr;
    }
    LoadedMaker = maker;
    return maker;
}

} // namespace

QString NetPlayUnavailable(const QString& reason) {
    return QCoreApplication::translate("zel::win::NetPlay", "Сетевая игра недоступна: %1.")
        .arg(reason);
}

std::unique_ptr<INetPlay> MakeNetPlay(INetTable& table, INetWindow& window, QString& error) {
    // Clears the reason left by an earlier failed try.
    error.clear();
    const TNetPlayMaker maker = LoadMaker(error);
    if (!maker) return nullptr;
    // The network play keeps a reference to the table, which must outlive it.
    return std::unique_ptr<INetPlay>(maker(table, window));
}

} // namespace zel::win
