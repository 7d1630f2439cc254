#include "windows/Startup.h"

#include <QApplication>
#include <QMessageBox>

#include <iterator>

#include "assets/Pictures.h"
#include "core/Match.h"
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
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

namespace {
template <class TWindow> std::unique_ptr<QObject> Make() {
    return std::make_unique<TWindow>();
}

// The program's windows in the order of creation, each with the loading bar's step after it.
// A window created later finds the earlier ones through their variables (Forms.h).
struct TWindowMaker {
    std::unique_ptr<QObject> (*Create)();
    int ProgressStep;
};
constexpr TWindowMaker WindowMakers[] = {
    {Make<TMainForm>, 4}, {Make<TfmGfx>, 1},    {Make<TNamesForm>, 1},
    {Make<TXForm>, 1},    {Make<TfmAnno>, 1},   {Make<TfmRestart>, 1},
    {Make<TfmExit>, 1},   {Make<TfmWinner>, 1}, {Make<TfmAbout>, 1},
};
} // namespace

const int TProgram::WindowCount = static_cast<int>(std::size(WindowMakers));

TProgram::TProgram(zel::IRandomSource& random, TAudioOpener openAudio)
    : Random(random), OpenAudio(std::move(openAudio)) {}

TProgram::TProgram(zel::IRandomSource& random, zel::snd::IAudioSystem& audio)
    : Random(random), AudioSystem(&audio) {}

TProgram::~TProgram() {
    DestroyWindows();
}

void TProgram::DestroyWindows() {
    while (!Windows.empty())
        Windows.pop_back();
    SetAudio(nullptr);
    if (Match) {
        SetGame(nullptr);
        Match.reset();
    }
}

bool TProgram::CreateWindows() {
    Error.clear();
    Match = std::make_unique<zel::TMatch>(Random);
    SetGame(Match.get());

    auto loading = std::make_unique<TForm5>();
    LoadingWindow = loading.get();
    loading->ShowAndPaint();
    bool created = true;
    try {
        if (!AudioSystem && OpenAudio) {
            OwnedAudio = OpenAudio();
            AudioSystem = OwnedAudio.get();
        }
        SetAudio(AudioSystem);
        int window = 0;
        for (const TWindowMaker& maker : WindowMakers) {
            ++window;
            if (BeforeWindowCreated) BeforeWindowCreated(window);
            Windows.push_back(maker.Create());
            loading->StepBy(maker.ProgressStep);
            if (AfterWindowCreated) AfterWindowCreated(window);
        }
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        created = false;
    }
    loading.reset();
    if (!created) DestroyWindows();
    return created;
}

int TProgram::Run() {
    if (!CreateWindows()) {
        if (ShowError)
            ShowError(Error);
        else
            QMessageBox::critical(nullptr, QString::fromUtf8(ApplicationTitle), Error);
        return 1;
    }
    MainForm->show();
    return QApplication::exec();
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelvary"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
    QApplication::setWindowIcon(zel::art::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // The help file is named here and opened by the help command: HelpFile, under DataDir() as
    // the sound files are.

    zel::TSeededRandom random(zel::TSeededRandom::ClockSeed());
    TProgram program(random, [] { return zel::snd::OpenSystemAudio(DataDir().toStdString()); });
    return program.Run();
}

} // namespace zel::win
