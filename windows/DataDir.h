// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zel::win {

// The folder that holds the game's sndTrack/ and Help/: the program's own folder when they lie
// beside it (the build tree), else the data folder of the installed game, found from the
// program's folder first so that any install prefix works, then at the place it was built for.
QString DataDir();
// A path such as "Help/Zelvar.hlp" under DataDir().
QString DataPath(const QString& relative);

// The lookup itself. programDir: the program's folder; fromProgram: the data folder relative to
// it once installed; installed: the data folder's absolute path once installed. The first that
// holds a sndTrack folder wins; when none does, `installed`, so that failures name the place
// where the files belong.
QString FindDataDir(const QString& programDir, const QString& fromProgram,
                    const QString& installed);

} // namespace zel::win
