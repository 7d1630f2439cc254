#include "windows/Startup.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

#include "assets/Pictures.h"
#include "core/Match.h"
#include "sound/SdlAudio.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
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
// The bar's step after each window, in the order of creation.
constexpr int ProgressSteps[TProgram::WindowCount] = {4, 1, 1, 1, 1, 1, 1, 1, 1};
} // namespace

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

void TProgram::CreateWindow(int index) {
    if (index == FailingWindow)
        throw std::runtime_error("Window " + std::to_string(index) + " cannot be created");
    switch (index) {
    case 1:
        Windows.emplace_back(new TMainForm);
        break;
    case 2:
        Windows.emplace_back(new TfmGfx);
        break;
    case 3:
        Windows.emplace_back(new TNamesForm);
        break;
    case 4:
        Windows.emplace_back(new TXForm);
        break;
    case 5:
        Windows.emplace_back(new TfmAnno);
        break;
    case 6:
        Windows.emplace_back(new TfmRestart);
        break;
    case 7:
        Windows.emplace_back(new TfmExit);
        break;
    case 8:
        Windows.emplace_back(new TfmWinner);
        break;
    case 9:
        Windows.emplace_back(new TfmAbout);
        break;
    default:
        break;
    }
}

bool TProgram::CreateWindows() {
    Error.clear();
    ProgressTrail.clear();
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
        for (int i = 1; i <= WindowCount; ++i) {
            CreateWindow(i);
            loading->StepBy(ProgressSteps[i - 1]);
            ProgressTrail.push_back(loading->ProgressBar1->value());
            if (AfterWindowCreated) AfterWindowCreated(i);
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
    // The help file is named here and opened by the help command: HelpFile.

    zel::TSeededRandom random(zel::TSeededRandom::ClockSeed());
    TProgram program(random, [] { return std::make_unique<zel::snd::TSdlAudioSystem>(); });
    return program.Run();
}

} // namespace zel::win
