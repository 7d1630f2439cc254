// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring tools' reading of this process's resident memory.
#pragma once

#include <QByteArray>
#include <QFile>

namespace zel::measure {

// Resident set size in kB, from /proc/self/status; -1 where it cannot be read.
inline long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').at(0).toLong();
    return -1;
}

} // namespace zel::measure
