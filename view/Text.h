// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zel::view {

// A text the player sees, kept as its Russian source and the context of its translation, and
// translated each time it is read: a constant made before the language is chosen still shows in
// that language. Declared with ZEL_TEXT, which lupdate reads as QT_TRANSLATE_NOOP.
struct TText {
    const char* Context;
    const char* Source;

    QString Translated() const { return QCoreApplication::translate(Context, Source); }
    operator QString() const { return Translated(); } // NOLINT: reads as the QString it stands for
};

inline QString operator+(const TText& a, const QString& b) {
    return a.Translated() + b;
}
inline QString operator+(const QString& a, const TText& b) {
    return a + b.Translated();
}
inline QString operator+(const TText& a, QChar b) {
    return a.Translated() + b;
}
inline QString operator+(const TText& a, QLatin1Char b) {
    return a.Translated() + QChar(b);
}
inline bool operator==(const QString& a, const TText& b) {
    return a == b.Translated();
}
inline bool operator==(const TText& a, const QString& b) {
    return a.Translated() == b;
}
inline bool operator!=(const QString& a, const TText& b) {
    return a != b.Translated();
}

} // namespace zel::view

// lupdate runs with -tr-function-alias QT_TRANSLATE_NOOP+=ZEL_TEXT (translations/CMakeLists.txt).
#define ZEL_TEXT(context, source) (::zel::view::TText{context, source})
