// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Startup.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
#include <xcb/xcb.h>
#endif

#include "assets/Pictures.h"
#include "core/Match.h"
#include "net/Protocol.h"
#include "net/Texts.h"
#include "sound/SystemAudio.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/DataDir.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/LoadUnit.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/NetUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/Wiring.h"
#include "windows/XUnit.h"
#include "windows/widgets/GameStyle.h"

namespace zel::win {

namespace {
// A window is created, then attached to the match flow and wired (Wiring.h).
template <class TWindow> std::unique_ptr<QObject> Make(TMatchRoom& room, TWindowKind kind) {
    // The window must exist before AttachWindow can wire it to the room. Handing it back as a
    // QObject lets windows of different classes share one owning list.
    auto window = std::make_unique<TWindow>();
    AttachWindow(room, *window, kind);
    return window;
}

// The program's windows in the order of creation: the one list of them. Each row has the
// loading bar's step after it and what the window is to the others (a dialog takes charge).
struct TWindowMaker {
    // Filled with an instance of Make for one window class, so the creation loop needs no
    // knowledge of the classes.
    std::unique_ptr<QObject> (*Create)(TMatchRoom& room, TWindowKind kind);
    // How far the loading bar moves once the window is made; the rows add up to 4 + 8 × 1 + 0 =
    // 12.
    int ProgressStep;
    TWindowKind Kind;
};
// TMainForm has to stay in the first row: MainWindow() casts the first window made to that class
// without a check.
constexpr TWindowMaker WindowMakers[] = {
    {Make<TMainForm>, 4, wkWindow},  {Make<TfmGfx>, 1, wkWindow},
    {Make<TNamesForm>, 1, wkDialog}, {Make<TXForm>, 1, wkWindow},
    {Make<TfmAnno>, 1, wkDialog},    {Make<TfmRestart>, 1, wkDialogInPlace},
    {Make<TfmExit>, 1, wkDialog},    {Make<TfmWinner>, 1, wkDialog},
    {Make<TfmAbout>, 1, wkModal},    {Make<TfmNet>, 0, wkDialog},
};
} // namespace

const int TProgram::WindowCount = static_cast<int>(std::size(WindowMakers));

TProgram::TProgram(zel::IRandomSource& random, TAudioOpener openAudio)
    : Random(random), OpenAudio(std::move(openAudio)) {}

// No opener is set here, and CreateWindows finds AudioSystem already filled in, so it opens
// nothing and the caller keeps ownership.
TProgram::TProgram(zel::IRandomSource& random, zel::snd::IAudioSystem& audio)
    : Random(random), AudioSystem(&audio) {}

TProgram::~TProgram() {
    DestroyWindows();
}

TMatchFlow* TProgram::Flow() const {
    return MatchRoom ? &MatchRoom->Flow : nullptr;
}

// Null before the windows are created and again after DestroyWindows; the cast relies on the first
// row of WindowMakers.
TMainForm* TProgram::MainWindow() const {
    return Windows.empty() ? nullptr : static_cast<TMainForm*>(Windows.front().get());
}

void TProgram::DestroyWindows() {
    // Popping from the back destroys the windows in the reverse of their creation, an order that
    // clearing the vector would not promise.
    while (!Windows.empty())
        Windows.pop_back();
    // The room was built on a reference to the match and the windows are attached to the room, so
    // it goes after them and before the match.
    MatchRoom.reset();
    SetAudio(nullptr);
    if (Match) {
        // SetGame was given a bare pointer to this match, so it is taken back before the match is
        // destroyed.
        SetGame(nullptr);
        Match.reset();
    }
}

bool TProgram::CreateWindows() {
    Error.clear();
    Match = std::make_unique<zel::TMatch>(Random);
    // The match and the room come before any window, since each maker attaches its window to the
    // room at once.
    SetGame(Match.get());
    MatchRoom = std::make_unique<TMatchRoom>(*Match);

    auto loading = std::make_unique<TForm5>();
    LoadingWindow = loading.get();
    loading->ShowAndPaint();
    bool created = true;
    try {
        // An audio system from the caller, or one opened by an earlier call, is used as it is. The
        // opener runs inside the try, so an exception from it ends in Error like a failed window.
        if (!AudioSystem && OpenAudio) {
            OwnedAudio = OpenAudio();
            AudioSystem = OwnedAudio.get();
        }
        SetAudio(AudioSystem);
        int window = 0;
        for (const TWindowMaker& maker : WindowMakers) {
            ++window;
            // Called within the try and counted from 1, so throwing at window 3 leaves two windows
            // made, which DestroyWindows then removes.
            if (BeforeWindowCreated) BeforeWindowCreated(window);
            Windows.push_back(maker.Create(*MatchRoom, maker.Kind));
            loading->StepBy(maker.ProgressStep);
            if (AfterWindowCreated) AfterWindowCreated(window);
        }
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        created = false;
    }
    // The loading window goes on success and failure alike, before any windows already made are
    // taken down.
    loading.reset();
    if (!created) DestroyWindows();
    return created;
}

int TProgram::Run() {
    const auto fail = [this](const QString& message) {
        if (ShowError)
            ShowError(message);
        else
            QMessageBox::critical(nullptr, QString(ApplicationTitle), message);
        return 1;
    };
    // CreateWindows has already destroyed what it made when it returns false, so only the message
    // is left to show.
    if (!CreateWindows()) return fail(Error);
    // Network play's module is loaded only when the command line asks for it.
    INetPlay* net = Network.Kind == TNetCommand::nkNone ? nullptr : MatchRoom->Network.Net();
    // As a failed join: the reason, then exit code 1.
    if (Network.Kind == TNetCommand::nkJoin && !net) return fail(MatchRoom->Network.Error());
    if (Demonstration) MatchRoom->Demonstration.Start();
    MainWindow()->show();
    if (Network.Kind == TNetCommand::nkHost) {
        // Hosting without the network module is no reason to quit: the game goes on with its
        // network window open, while a join in the same state has already returned 1 above.
        if (net)
            net->Host(Network.Port ? Network.Port : zel::net::DefaultPort, Network.Code);
        else
            MatchRoom->Network.Open(); // the window says why there is no network play
    }
    if (net && Network.Kind == TNetCommand::nkJoin) {
        // Set before Join, so that the setting is in force for a failure at any point of the
        // attempt.
        net->SetExitOnFailure(true);
        net->Join(Network.Address, Network.Code);
    }
    return QApplication::exec();
}

const char* ProgramVersion() {
    return ZELVARY_VERSION;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out) {
    // Network options are checked before the others, so "--host 70000 --help" prints the port
    // error and gives 2 instead of the help.
    if (const TNetCommand net = NetworkAsked(argc, argv); !net.Error.isEmpty()) {
        std::fprintf(out, "zelvary: %s\n", qPrintable(net.Error));
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "%s %s\n", qPrintable(QString(ApplicationTitle)), ProgramVersion());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fprintf(out, "%s",
                         qPrintable(QCoreApplication::translate("zel::win::Startup", UsageText)));
            return 0;
        }
    }
    // Options not known here are passed over without an error, and the game starts.
    return std::nullopt;
}

TNetCommand NetworkAsked(int argc, char** argv) {
    TNetCommand net;
    bool codeGiven = false;
    for (int i = 1; i < argc; ++i) {
        // The next argument is a value unless it begins with "--": in "--host --code 123456" the
        // port stays 0, meaning the default, and "--code" is read as an option of its own.
        const bool hasValue = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0;
        if (std::strcmp(argv[i], "--host") == 0) {
            net.Kind = TNetCommand::nkHost;
            if (!hasValue) continue;
            bool number = false;
            const uint port = QString::fromLocal8Bit(argv[++i]).toUInt(&number);
            // Zero is refused although it parses, because Port uses 0 for "not given"; the upper
            // bound keeps the cast to 16 bits exact.
            if (!number || port == 0 || port > 65535)
                net.Error = QCoreApplication::translate("zel::win::Startup",
                                                        "порт — это число от 1 до 65535, а не «%1»")
                                .arg(QString::fromLocal8Bit(argv[i]));
            else
                net.Port = quint16(port);
        } else if (std::strcmp(argv[i], "--join") == 0) {
            net.Kind = TNetCommand::nkJoin;
            net.Address = hasValue ? QString::fromLocal8Bit(argv[++i]) : QString();
            if (!zel::net::ParseHostPort(net.Address))
                net.Error = zel::net::text::BadAddress(net.Address);
        } else if (std::strcmp(argv[i], "--code") == 0) {
            codeGiven = true;
            net.Code = hasValue ? QString::fromLocal8Bit(argv[++i]) : QString();
        }
    }
    // An error from the loop is returned first, so the checks on the code below cannot replace it.
    if (!net.Error.isEmpty()) return net;
    // A join must have a code. A host may leave it out, but one that is given has to be well
    // formed.
    if ((codeGiven || net.Kind == TNetCommand::nkJoin) && !zel::net::IsJoinCode(net.Code))
        net.Error = zel::net::text::BadCode();
    // Comes last so that its message wins: a lone "--code 12" is told that the option needs --host
    // or --join, not that the code is bad.
    if (codeGiven && net.Kind == TNetCommand::nkNone)
        net.Error = QCoreApplication::translate("zel::win::Startup",
                                                "--code нужен вместе с --host или --join");
    return net;
}

bool DemonstrationAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0) return true;
    return false;
}

std::string MissingDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // QT_QPA_PLATFORM decides when it is set and not empty; "xcb" is matched as a prefix.
    // Otherwise X11 is assumed unless WAYLAND_DISPLAY exists.
    const bool x11 = platform && *platform ? std::strncmp(platform, "xcb", 3) == 0
                                           : !std::getenv("WAYLAND_DISPLAY");
    if (!x11) return {};
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return QCoreApplication::translate("zel::win::Startup",
                                           "zelvary: нет графического дисплея (DISPLAY не задан); "
                                           "игра запускается на рабочем столе")
            .toStdString();
#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
    // With a null name xcb takes the display from DISPLAY. It returns a connection object even on
    // failure, so the error is asked for separately and the disconnect is needed either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QCoreApplication::translate(
                   "zel::win::Startup", "zelvary: не удаётся подключиться к дисплею \"%1\"; игра "
                                        "запускается на рабочем столе")
            .arg(QString::fromLocal8Bit(display))
            .toStdString();
#endif
    return {};
}

namespace {
// Should the window system still fail while the application object is made, the player gets
// one line and exit code 1 instead of an abort.
bool ConstructingApplication = false;
// The handler that was in place before; messages other than a fatal one during construction are
// passed on to it.
QtMessageHandler QtDefaultHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && ConstructingApplication) {
        // simplified() folds line breaks into spaces, which keeps the message to one line.
        std::fprintf(stderr, "zelvary: %s\n", qPrintable(text.simplified()));
        std::fflush(stderr);
        // Qt aborts once a handler returns from a fatal message, so the process has to end here.
        // _Exit runs no destructors or exit handlers, which matters with the application object
        // half built.
        std::_Exit(1);
    }
    if (QtDefaultHandler) QtDefaultHandler(type, context, text);
}
} // namespace

int RunProgram(int argc, char** argv) {
    {
        // An application object without a window system, for the language of the answers.
        const QCoreApplication texts(argc, argv);
        // The core application lives only in this block, as Qt allows one application object at a
        // time and QApplication is built below.
        if (const auto answered = AnswerCommandLine(argc, argv, stdout)) return *answered;
        if (const std::string missing = MissingDisplay(); !missing.empty()) {
            std::fprintf(stderr, "%s\n", missing.c_str());
            return 1;
        }
    }
    // Installed before QApplication is constructed, since its constructor is where a failing
    // window system reports the fatal message.
    QtDefaultHandler = qInstallMessageHandler(StartupMessageHandler);
    ConstructingApplication = true;
    QApplication app(argc, argv);
    ConstructingApplication = false;
    QApplication::setStyle(new TGameStyle);
    QApplication::setApplicationName(QStringLiteral("zelvary"));
    // No display name: Qt would append it to every window title.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));
    QApplication::setWindowIcon(zel::art::ProgramIcon());
    // Closing the last window does not end the message loop; it runs until the application is told
    // to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // The help file is named here and opened by the help command: HelpFile, under DataDir() as
    // the sound files are.

    zel::TSeededRandom random(zel::TSeededRandom::ClockSeed());
    // Declared after app and random, so the program and its windows are destroyed before both. The
    // opener is only stored here and runs in CreateWindows.
    TProgram program(random, [] { return zel::snd::OpenSystemAudio(DataDir().toStdString()); });
    program.Demonstration = DemonstrationAsked(argc, argv);
    program.Network = NetworkAsked(argc, argv);
    return program.Run();
}

} // namespace zel::win
