// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up routine: the loading window, the order of the windows, and failures.
#include <QtTest>

#include <QMessageBox>

#include <stdexcept>
#include <string>

#include "core/Match.h"
#include "sound/SoundEvents.h"
#include "tests/sound/FakeAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows//AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/LoadUnit.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/RestartUnit.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Which of the designed windows exist, in their order of creation (a window added later comes
// after them).
std::vector<bool> Existing() {
    // The position in this list is the window's creation number less one. The tests below depend
    // on that: windowsInOrder compares position with creation step, so a new window belongs at the
    // end.
    return {MainForm != nullptr, fmGfx != nullptr,     NamesForm != nullptr, XForm != nullptr,
            fmAnno != nullptr,   fmRestart != nullptr, fmExit != nullptr,    fmWinner != nullptr,
            fmAbout != nullptr,  fmNet != nullptr};
}

// Whether any of the program's windows is left.
bool AnyWindowLeft() {
    // Qt lists hidden top-level widgets too, so a window that was made but not yet shown is also
    // found.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TForm*>(widget)) return true;
    return false;
}

} // namespace

// The window pointers are globals shared by the tests, while each test that starts the program
// builds its own TProgram on scripted randomness and a fake audio system.
class TstStartup : public QObject {
    Q_OBJECT
  private slots:
    void loadingWindow();
    void windowsInOrder();
    void loadingIsPaintedAndNoTimerTicks();
    void creationFailure_data();
    void creationFailure();
    void missingSoundFile();
    void runShowsErrorBoxAndEndsWithOne();
};

void TstStartup::loadingWindow() {
    TForm5 w;
    QCOMPARE(w.size(), QSize(249, 81));
    QCOMPARE(w.windowTitle(), QStringLiteral("Зельвары Pro"));
    QVERIFY(w.windowFlags() & Qt::Tool);
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w.cursor().shape(), Qt::WaitCursor);
    QCOMPARE(w.Label1->text(), QStringLiteral("Игра загружается. Подождите, пожалуйста..."));
    QCOMPARE(w.Label1->geometry(), QRect(8, 8, 231, 13));
    QCOMPARE(w.ProgressBar1->geometry(), QRect(16, 48, 217, 16));
    QCOMPARE(w.ProgressBar1->minimum(), 0);
    QCOMPARE(w.ProgressBar1->maximum(), 11);
    QCOMPARE(w.ProgressBar1->value(), 0);
    w.StepBy(4);
    QCOMPARE(w.ProgressBar1->value(), 4);
    // 4 + 9 would be 13, so this step must stop at the maximum of 11 and not leave the bar at 4.
    w.StepBy(9);
    QCOMPARE(w.ProgressBar1->value(), 11);
}

void TstStartup::windowsInOrder() {
    TScriptedRandom random{1};
    snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    std::vector<std::vector<bool>> existing;
    std::vector<int> loadingBar; // the bar's position after each creation
    bool sideBeforeMain = false;
    // The hook gets the window's number counted from 1 and runs inside CreateWindows, while the
    // loading window still exists. A QVERIFY that fails here leaves only the lambda; the test is
    // marked as failed but creation goes on.
    program.AfterWindowCreated = [&](int window) {
        existing.push_back(Existing());
        QVERIFY(program.LoadingWindow);
        QVERIFY(program.LoadingWindow->isVisible());
        loadingBar.push_back(program.LoadingWindow->ProgressBar1->value());
        // Window 4 is XForm, the fourth entry of Existing. This is the moment when it must be on
        // screen with the main window still hidden.
        if (window == 4) sideBeforeMain = XForm->isVisible() && !MainForm->isVisible();
    };
    QVERIFY(program.CreateWindows());
    // The first window leaves the bar at 4 and each later one adds 1, so the eighth fills it (4 +
    // 7 = 11) and the ninth and tenth change nothing.
    const std::vector<int> designedBar{4, 5, 6, 7, 8, 9, 10, 11, 11, 11};
    // Without this check, the range built from begin() below could run past the end of a shorter
    // list.
    QVERIFY(loadingBar.size() >= designedBar.size());
    QCOMPARE(std::vector<int>(loadingBar.begin(), loadingBar.begin() + designedBar.size()),
             designedBar);
    for (size_t i = designedBar.size(); i < loadingBar.size(); ++i)
        QCOMPARE(loadingBar[i], 11); // the bar is full once the designed windows are
    QVERIFY(program.LoadingWindow.isNull());
    // After creation i exactly the windows 0 to i may exist. For i = 3 the first four entries are
    // true, and fmAnno and those after it are still null.
    for (int i = 0; i < TProgram::WindowCount; ++i)
        for (size_t j = 0; j < existing[i].size(); ++j)
            QCOMPARE(bool(existing[i][j]), int(j) <= i);
    QVERIFY(sideBeforeMain);
    QVERIFY(!MainForm->isVisible());
    QVERIFY(program.Flow()->namestimer->isActive()); // started by the side panel
    QCOMPARE(XForm->RandTimer->interval(), MainForm->Tag);
    // Every player of the game is open and known to the sound events.
    for (const char* name : {"mpClick", "mpShot", "mpOops", "mpWin", "mpMusic"})
        QVERIFY2(audio.Player(name), name);
    // The sound events must hold the very player that fmGfx owns, not a second one for the same
    // music.
    QVERIFY(program.Room()->Sounds.Players().mpMusic == fmGfx->mpMusic());
}

// The loading window is on screen and painted at every step, while the window system's events
// are let through: no timer may tick before the message loop runs.
void TstStartup::loadingIsPaintedAndNoTimerTicks() {
    TScriptedRandom random{1};
    snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    bool ticked = false;
    QTimer timer; // a 1-ms timer like the resolution check's
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticked = true; });
    // Started before CreateWindows, the timer is due long before the windows are done, so any
    // general event processing in there would set ticked.
    timer.start();
    std::vector<int> painted; // the bar's filled pixels on screen after each step
    program.AfterWindowCreated = [&](int) {
        QVERIFY(program.LoadingWindow->windowHandle()->isExposed());
        const QImage bar = program.LoadingWindow->ProgressBar1->grab().toImage();
        // The sample for the empty colour lies just right of the middle. That spot is unfilled at
        // 4/11 and 5/11 of the bar but covered from 6/11 on, so only the first two counts are
        // compared below.
        const QRgb empty = bar.pixel(bar.width() / 2 + 1, bar.height() / 2);
        int filled = 0;
        for (int x = 2; x < bar.width() - 2; ++x)
            if (bar.pixel(x, bar.height() / 2) != empty) ++filled;
        painted.push_back(filled);
    };
    QVERIFY(program.CreateWindows());
    QVERIFY(!ticked);
    QCOMPARE(painted.size(), size_t(TProgram::WindowCount));
    QVERIFY(painted.front() > 0);
    QVERIFY(painted[1] > painted[0]); // the bar grows step by step
    // Once events run normally the timer does tick, which shows that the check for no ticks above
    // was made on a live timer.
    QTRY_VERIFY(ticked);
}

void TstStartup::creationFailure_data() {
    QTest::addColumn<int>("window");
    // One row for each window, numbered from 1 as the creation hooks count them.
    for (int i = 1; i <= TProgram::WindowCount; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

void TstStartup::creationFailure() {
    QFETCH(int, window);
    TScriptedRandom random{1};
    snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    int created = 0;
    // The exception is thrown before window w is made, so CreateWindows has to catch it, return
    // false and keep its text for ErrorMessage. With window = 3, two windows were finished and
    // must be taken down again.
    program.BeforeWindowCreated = [&](int w) {
        if (w == window)
            throw std::runtime_error("Window " + std::to_string(w) + " cannot be created");
    };
    program.AfterWindowCreated = [&](int) { ++created; };
    QVERIFY(!program.CreateWindows());
    QVERIFY(program.ErrorMessage().contains(QString::number(window)));
    QCOMPARE(created, window - 1);
    QVERIFY(program.LoadingWindow.isNull());
    // The globals must be null again, not just the windows deleted. The next check asks Qt itself,
    // and so finds a window that is still alive although its pointer was cleared.
    QCOMPARE(Existing(), std::vector<bool>(Existing().size(), false));
    QVERIFY(!AnyWindowLeft());
    QVERIFY(!HasGame());
}

void TstStartup::missingSoundFile() {
    TScriptedRandom random{1};
    snd::TFakeAudioSystem audio;
    audio.SetMissing("sndTrack/wind.mid");
    TProgram program(random, audio);
    std::vector<int> loadingBar;
    program.AfterWindowCreated = [&](int) {
        loadingBar.push_back(program.LoadingWindow->ProgressBar1->value());
    };
    QVERIFY(!program.CreateWindows());
    QVERIFY2(program.ErrorMessage().contains("wind.mid"), qPrintable(program.ErrorMessage()));
    // The failure comes while the second window is being made, so the hook ran once only, with the
    // bar at 4.
    QCOMPARE(loadingBar, std::vector<int>{4}); // the holder is the second window
    QVERIFY(program.LoadingWindow.isNull());
}

void TstStartup::runShowsErrorBoxAndEndsWithOne() {
    TScriptedRandom random{1};
    snd::TFakeAudioSystem audio;
    audio.SetMissing("sndTrack/oops.wav");
    TProgram program(random, audio);
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer closer;
    closer.setInterval(10);
    // Run blocks in the modal error box, whose own event loop still serves this timer. The timer
    // therefore has to be started before Run, and the text and icon are read before the box is
    // accepted.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    closer.start();
    QCOMPARE(program.Run(), 1);
    QVERIFY2(shown.contains("oops.wav"), qPrintable(shown));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(program.LoadingWindow.isNull());
}

// The generated main creates the QApplication and runs the private slots in order, with
// creationFailure repeated for each row of its _data slot.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
