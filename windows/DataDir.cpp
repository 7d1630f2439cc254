// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Both come from the install layout the game is built for.
#if !defined(ZELVARY_DATADIR) || !defined(ZELVARY_DATADIR_FROM_PROGRAM)
#error "ZELVARY_DATADIR and ZELVARY_DATADIR_FROM_PROGRAM must be set by the build"
#endif

namespace zel::win {

QString FindDataDir(const QString& programDir, const QString& fromProgram,
                    const QString& installed) {
    const QString candidates[] = {programDir, QDir(programDir).filePath(fromProgram), installed};
    for (const QString& dir : candidates)
        if (!dir.isEmpty() && QFileInfo(QDir(dir).filePath(QStringLiteral("sndTrack"))).isDir())
            return QDir::cleanPath(QDir(dir).absolutePath());
    return QDir::cleanPath(installed);
}

QString DataDir() {
    // The program's folder comes from /proc/self/exe, so links to the program do not matter.
    static const QString dir =
        FindDataDir(QCoreApplication::applicationDirPath(),
                    QStringLiteral(ZELVARY_DATADIR_FROM_PROGRAM), QStringLiteral(ZELVARY_DATADIR));
    return dir;
}

QString DataPath(const QString& relative) {
    return QDir(DataDir()).filePath(relative);
}

} // namespace zel::win
