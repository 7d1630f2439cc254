// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows/Language.h"

namespace zel {
class IRandomSource;
class TMatch;
} // namespace zel

namespace zel::snd {
class IAudioSystem;
} // namespace zel::snd

namespace zel::win {

class TForm5;

// What the command line asks of network play: "--host [PORT] [--code NNNNNN]" or
// "--join HOST[:PORT] --code NNNNNN"; Error says what is wrong with it.
struct TNetCommand {
    enum TKind : std::uint8_t { nkNone, nkHost, nkJoin };
    TKind Kind = nkNone;
    quint16 Port = 0; // --host: 0 for the default port
    QString Address;  // --join
    QString Code;     // --host: empty for a fresh one
    QString Error;
};
TNetCommand NetworkAsked(int argc, char** argv);
class TMainForm;
class TMatchFlow;
struct TMatchRoom;

// The start-up routine: the match, the loading window and the nine windows in their order.
class TProgram {
  public:
    using TAudioOpener = std::function<std::unique_ptr<zel::snd::IAudioSystem>()>;

    // The audio system is opened (and may fail) as the first step of creating the windows.
    TProgram(zel::IRandomSource& random, TAudioOpener openAudio);
    // An audio system the caller owns (tests).
    TProgram(zel::IRandomSource& random, zel::snd::IAudioSystem& audio);
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Shows the loading window, creates the windows in order advancing its bar, and destroys
    // it in every case. False when a creation failed; ErrorMessage() then says why.
    bool CreateWindows();
    const QString& ErrorMessage() const { return Error; }

    // The whole run: CreateWindows, then the main window and the message loop; on failure the
    // error box and exit code 1.
    int Run();

    // For tests, around the creation of window N (1..WindowCount, in the order of creation): an
    // exception thrown before it fails the start-up there. The loading window while it exists.
    std::function<void(int window)> BeforeWindowCreated;
    std::function<void(int window)> AfterWindowCreated;
    QPointer<TForm5> LoadingWindow;
    // The error box; QMessageBox::critical by default.
    std::function<void(const QString& message)> ShowError;

    static const int WindowCount;

    // The match flow, its assistants and the main window while the windows exist.
    TMatchFlow* Flow() const;
    TMatchRoom* Room() const { return MatchRoom.get(); }
    TMainForm* MainWindow() const;
    // Runs a demonstration instead of opening the names window first ("--demo").
    bool Demonstration = false;
    // Hosts or joins a network game once the windows are up ("--host", "--join").
    TNetCommand Network;

  private:
    void DestroyWindows();

    zel::IRandomSource& Random;
    TAudioOpener OpenAudio;
    zel::snd::IAudioSystem* AudioSystem = nullptr;
    std::unique_ptr<zel::snd::IAudioSystem> OwnedAudio;
    std::unique_ptr<zel::TMatch> Match;
    std::unique_ptr<TMatchRoom> MatchRoom;
    std::vector<std::unique_ptr<QObject>> Windows;
    QString Error;
};

// The version the build was made as (the project's).
const char* ProgramVersion();

// "--version" and "--help" print their answer to out; the exit code then, nothing otherwise
// (the game itself takes "--demo" only).
std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out);
// Whether the command line asks for a demonstration.
bool DemonstrationAsked(int argc, char** argv);
// The Russian source of --help's answer, which prints it translated.
inline constexpr const char* UsageText = QT_TRANSLATE_NOOP(
    "zel::win::Startup",
    "Использование: zelvary [--demo] [--host [ПОРТ] [--code КОД]]\n"
    "               [--join КОМПЬЮТЕР[:ПОРТ] --code КОД] [--help] [--version]\n"
    "Зельвары Pro: игра для двоих за одним компьютером или на двух по сети.\n"
    "Игра запускается без параметров.\n"
    "  --demo     сразу показать демонстрацию: компьютер играет за обе стороны\n"
    "  --host [ПОРТ] [--code КОД]\n"
    "             сразу создать сетевую игру (порт по умолчанию 47122; код из шести\n"
    "             цифр, если не задан, выбирается сам) и ждать соперника\n"
    "  --join КОМПЬЮТЕР[:ПОРТ] --code КОД\n"
    "             сразу подключиться к сетевой игре: имя или адрес компьютера (IPv4,\n"
    "             IPv6 в [скобках] с портом), код из шести цифр; если подключиться\n"
    "             не удалось, игра называет причину и завершается с кодом 1\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n");

// Why the game cannot open its windows on an X display (one line), or empty when it can or
// when another window system is chosen.
std::string MissingDisplay();

// The program: the application object, its title and help file, then TProgram with the
// program's random source and the system's audio.
int RunProgram(int argc, char** argv);

} // namespace zel::win
