#pragma once

// The whole program's windows over a fake audio system and a fixed random source, for the
// dialog tests. The names-window opener is stopped so that each test fires it when it wants.

#include <QApplication>
#include <QTest>

#include <memory>

#include "core/Match.h"
#include "sound/FakeAudio.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win::testing {

// The offscreen platform cannot raise windows and says so each time; nothing else is hidden.
inline void QuietRaiseWarnings() {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("This plugin does not support"))) return;
            if (previous) previous(type, context, message);
        });
}

class TTestProgram {
  public:
    explicit TTestProgram(std::uint64_t seed = 7) : Random(seed), Program(Random, Audio) {
        QuietRaiseWarnings();
        Program.ShowError = [](const QString&) {};
        Created = Program.CreateWindows();
        if (!Created) return;
        MainForm->namestimer->stop();
        MainForm->show();
    }
    bool Created = false;
    zel::TScriptedRandom Random;
    zel::snd::TFakeAudioSystem Audio;
    TProgram Program;
};

// The window's own enabled flag (a child of a disabled window keeps its own).
inline bool OwnEnabled(const QWidget* w) {
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// "main+ side- names- winner+ scroll- | anno,winner": which windows take input, and which of
// the dialogs are visible.
inline QString Snapshot() {
    QStringList parts;
    const auto flag = [&](const char* name, const QWidget* w) {
        parts << QString::fromLatin1(name) + (OwnEnabled(w) ? QLatin1Char('+') : QLatin1Char('-'));
    };
    flag("main", MainForm);
    flag("side", XForm);
    flag("names", NamesForm);
    flag("anno", fmAnno);
    flag("restart", fmRestart);
    flag("winner", fmWinner);
    flag("scroll", MainForm->ScrollBox);
    QStringList shown;
    const std::pair<const char*, const QWidget*> dialogs[] = {
        {"names", NamesForm}, {"anno", fmAnno},     {"restart", fmRestart},
        {"exit", fmExit},     {"winner", fmWinner}, {"about", fmAbout}};
    for (const auto& [name, w] : dialogs)
        if (w->isVisible()) shown << QString::fromLatin1(name);
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") + shown.join(QLatin1Char(','));
}

// Types any text, one character (code point) per key, as a keyboard with that layout would.
// QTest::keyClicks takes Latin-1 only.
inline void TypeText(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const int len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len - 1;
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

inline QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace zel::win::testing
