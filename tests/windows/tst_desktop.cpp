// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a desktop sees them: what the window manager is allowed to do with each, the
// dialogs kept above the main window without being its children, the application minimised
// and restored as a whole, the accelerator letters, Qt's Russian texts and the command line.
#include <QtTest>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "net/Texts.h"
#include "sound/SoundEvents.h"
#include "tests/windows/WindowFixture.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Every window that belongs to the main window, by name.
std::vector<std::pair<const char*, TForm*>> OwnedWindows() {
    return {{"side panel", XForm},  {"names", NamesForm}, {"handover", fmAnno},
            {"restart", fmRestart}, {"exit", fmExit},     {"winner", fmWinner},
            {"about", fmAbout}};
}

void Minimise(QWidget* window) {
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
}
void Restore(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// A key typed alone (text only, as a keyboard in any layout gives it) to the focused widget.
void TypeKey(QWidget* window, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, text);
    QApplication::sendEvent(target, &press);
}

} // namespace

class TstDesktop : public QObject {
    Q_OBJECT
  private slots:
    void wmHints_data();
    void wmHints();
    void dialogsAreNotChildrenOfTheMainWindow();
    void dialogsStayAboveTheMainWindow();
    void minimisingTheMainWindowTakesItsWindows();
    void restoreKeepsTheDialogsState();
    void restoreGivesTheFocusToTheDialogInCharge();
    void dialogMinimisedAloneMinimisesTheGame();
    void restoreAnsweredLateByTheWindowManager();
    void windowsTheDesktopHidesLeaveTheGame_data();
    void windowsTheDesktopHidesLeaveTheGame();
    void passingGeometryPlacesNothing();
    void dialogShownWhileMinimisedWaits();
    void modalAboutSurvivesMinimising();
    void letterAlonePressesTheButton_data();
    void letterAlonePressesTheButton();
    void qtTextsInRussian();
    void commandLine_data();
    void commandLine();
    void missingDisplayIsOneLine();
};

void TstDesktop::wmHints_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("minimise");
    QTest::addColumn<unsigned>("functions");
    QTest::addColumn<unsigned>("decorations");
    const unsigned frame = TWmHints::dcBorder | TWmHints::dcTitle;
    // Without a single caption button a window may only be moved: Qt would offer it all.
    QTest::newRow("dialog without buttons")
        << int(TBorderStyle::bsDialog) << false << false << unsigned(TWmHints::fnMove) << frame;
    QTest::newRow("tool window without buttons")
        << int(TBorderStyle::bsToolWindow) << false << false << unsigned(TWmHints::fnMove) << frame;
    QTest::newRow("tool window with a close box")
        << int(TBorderStyle::bsToolWindow) << true << false
        << unsigned(TWmHints::fnMove | TWmHints::fnClose) << (frame | TWmHints::dcMenu);
    QTest::newRow("main window") << int(TBorderStyle::bsSingle) << true << true
                                 << unsigned(TWmHints::fnMove | TWmHints::fnClose |
                                             TWmHints::fnMinimize)
                                 << (frame | TWmHints::dcMenu | TWmHints::dcMinimize);
    QTest::newRow("no frame") << int(TBorderStyle::bsNone) << false << false
                              << unsigned(TWmHints::fnMove) << 0u;
}

void TstDesktop::wmHints() {
    QFETCH(int, style);
    QFETCH(bool, close);
    QFETCH(bool, minimise);
    QFETCH(unsigned, functions);
    QFETCH(unsigned, decorations);
    const TWmHints hints = WmHintsFor(TBorderStyle(style), {close, minimise, false});
    QCOMPARE(hints.Flags, unsigned(TWmHints::hfFunctions | TWmHints::hfDecorations));
    QCOMPARE(hints.Functions, functions);
    QCOMPARE(hints.Decorations, decorations);
}

// Disabling the main window must leave the dialog in charge usable.
void TstDesktop::dialogsAreNotChildrenOfTheMainWindow() {
    TTestProgram p;
    QVERIFY(p.Created);
    MainForm->setEnabled(false);
    for (const auto& [name, window] : OwnedWindows()) {
        QVERIFY2(window->isWindow() && !window->parentWidget(), name);
        QVERIFY2(window->Owner() == MainForm, name);
        QVERIFY2(window->isEnabled(), name);
    }
}

void TstDesktop::dialogsStayAboveTheMainWindow() {
    TTestProgram p;
    QVERIFY(p.Created);
    for (TForm* dialog : {static_cast<TForm*>(NamesForm), static_cast<TForm*>(fmAnno),
                          static_cast<TForm*>(fmRestart), static_cast<TForm*>(fmExit),
                          static_cast<TForm*>(fmWinner)}) {
        dialog->show();
        QVERIFY(dialog->windowHandle());
        QCOMPARE(dialog->windowHandle()->transientParent(), MainForm->windowHandle());
        dialog->hide();
    }
}

void TstDesktop::minimisingTheMainWindowTakesItsWindows() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    QVERIFY(NamesForm->isVisible() && XForm->isVisible());
    Minimise(MainForm);
    QVERIFY(!NamesForm->isVisible() && NamesForm->IsParked());
    QVERIFY(!XForm->isVisible() && XForm->IsParked());
    QVERIFY(!fmAnno->IsParked()); // it was not up
    Restore(MainForm);
    QVERIFY(NamesForm->isVisible() && !NamesForm->IsParked());
    QVERIFY(XForm->isVisible() && !XForm->IsParked());
    QVERIFY(!fmAnno->isVisible());
}

// Put away and brought back is not closed and shown again: no close or show handler runs.
void TstDesktop::restoreKeepsTheDialogsState() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    NamesForm->Edit1->setText(QStringLiteral("ВАСЯ"));
    NamesForm->btPlay->click();
    QVERIFY(fmAnno->isVisible());
    const QString before = Snapshot();
    Minimise(MainForm);
    QCOMPARE(Snapshot(), before.left(before.indexOf(QLatin1Char('|'))) + QStringLiteral("| "));
    Restore(MainForm);
    QCOMPARE(Snapshot(), before);
    // A parked winner window is not shown again: its sound does not play twice.
    fmAnno->Button1->click();
    fmWinner->show();
    const auto& log = *p.Audio.Log();
    const auto plays = std::count(log.begin(), log.end(), std::string("mpWin.Play"));
    QCOMPARE(plays, 1);
    Minimise(MainForm);
    Restore(MainForm);
    QVERIFY(fmWinner->isVisible());
    QCOMPARE(std::count(log.begin(), log.end(), std::string("mpWin.Play")), plays);
}

void TstDesktop::restoreGivesTheFocusToTheDialogInCharge() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    NamesForm->btExit->click();
    QVERIFY(fmExit->isVisible() && !NamesForm->isEnabled());
    Minimise(MainForm);
    Restore(MainForm);
    QVERIFY(fmExit->isVisible() && NamesForm->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(fmExit));
    // "Нет" gives the names window the keys back.
    fmExit->btNet->click();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(NamesForm));
}

void TstDesktop::dialogMinimisedAloneMinimisesTheGame() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    Minimise(NamesForm);
    QVERIFY(MainForm->windowState() & Qt::WindowMinimized);
    QVERIFY(NamesForm->IsParked() && XForm->IsParked());
    Restore(MainForm);
    QVERIFY(NamesForm->isVisible());
    QVERIFY(!(NamesForm->windowState() & Qt::WindowMinimized));
    QVERIFY(!MainForm->isEnabled() && NamesForm->isEnabled());
}

// A window manager answers in its own time: a minimise and the restore that follows may reach
// the program queued together, each saying the window was not minimised before. The restore
// still brings the windows back and the sounds on.
void TstDesktop::restoreAnsweredLateByTheWindowManager() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    QWindow* window = MainForm->windowHandle();
    QVERIFY(window);
    // The window system's answer: the native window's new state, and the change event that
    // names the old state as it stood when the answer was queued.
    const auto answer = [window](Qt::WindowStates state) {
        window->setWindowStates(state);
        QWindowStateChangeEvent event(Qt::WindowNoState);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window, &event);
    };
    answer(Qt::WindowMinimized);
    QVERIFY(MainForm->windowState() & Qt::WindowMinimized);
    QVERIFY(XForm->IsParked() && NamesForm->IsParked());
    QVERIFY(Room()->Sounds.AppMinimized());
    answer(Qt::WindowNoState);
    QVERIFY(!(MainForm->windowState() & Qt::WindowMinimized));
    QVERIFY(XForm->isVisible() && !XForm->IsParked());
    QVERIFY(NamesForm->isVisible() && !NamesForm->IsParked());
    QVERIFY(!Room()->Sounds.AppMinimized());
}

// While a window is being mapped, a window manager may report a geometry that does not last
// (KWin through XWayland: the main window one pixel high, for a moment). The main window is
// still centred on its real size: worked out from that frame, it went to the middle of the
// screen by its top-left corner, and the window manager pushed it into the bottom-right one.
// KWin hides a program's tool windows, here every window but the main one, while another
// program has the keys, or no window at all (as between the loading window and the main window
// at start-up), reports them minimised, and shows them again once the program is active. That
// is no minimise of the player's: the game, minimised for it, started, or stayed, as a task bar
// entry alone. Only while the game has the keys is a window minimised alone taken for the
// player's doing.
void TstDesktop::windowsTheDesktopHidesLeaveTheGame_data() {
    QTest::addColumn<bool>("gameHasTheKeys");
    QTest::addColumn<bool>("namesWindowUp"); // else the start-up, the side panel alone up
    QTest::addColumn<bool>("gameMinimised");
    QTest::newRow("start-up, no window active") << false << false << false;
    QTest::newRow("names window, another program active") << false << true << false;
    QTest::newRow("names window minimised by the player") << true << true << true;
}

void TstDesktop::windowsTheDesktopHidesLeaveTheGame() {
    QFETCH(bool, gameHasTheKeys);
    QFETCH(bool, namesWindowUp);
    QFETCH(bool, gameMinimised);
    TTestProgram p;
    QVERIFY(p.Created);
    ProgramFocusSource = [gameHasTheKeys] { return gameHasTheKeys; };
    const auto restoreSource = qScopeGuard([] { ProgramFocusSource = nullptr; });
    if (namesWindowUp) Flow()->namestimerTimer();
    // The window system's word on a window: its new state, as a change event says it.
    const auto report = [](QWidget* form, Qt::WindowStates state) {
        QWindow* window = form->windowHandle();
        QVERIFY(window);
        const Qt::WindowStates old = window->windowStates();
        window->setWindowStates(state);
        QWindowStateChangeEvent event(old);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window, &event);
    };
    QList<QWidget*> hidden{XForm};
    if (namesWindowUp) hidden.push_back(NamesForm);
    for (QWidget* form : hidden)
        report(form, Qt::WindowMinimized);
    QCOMPARE(bool(MainForm->windowState() & Qt::WindowMinimized), gameMinimised);
    QCOMPARE(Room()->Sounds.AppMinimized(), gameMinimised);
    if (gameMinimised) return;
    QVERIFY(MainForm->isVisible());
    QVERIFY(!XForm->IsParked() && !NamesForm->IsParked());
    // The game is active again: the desktop shows them again, the names window in charge.
    for (QWidget* form : hidden)
        report(form, Qt::WindowNoState);
    QVERIFY(XForm->isVisible() && !(XForm->windowState() & Qt::WindowMinimized));
    QVERIFY(!(MainForm->windowState() & Qt::WindowMinimized));
    if (namesWindowUp) QVERIFY(NamesForm->isVisible() && NamesForm->isEnabled());
}

void TstDesktop::passingGeometryPlacesNothing() {
    TTestProgram p;
    QVERIFY(p.Created);
    Flow()->namestimerTimer();
    QWindow* window = MainForm->windowHandle();
    QVERIFY(window);
    const QRect whole = window->geometry();
    QVERIFY(MainForm->FrameIsReal());
    const QPoint centred = MainForm->CentredPosition();
    const QSize outer = MainForm->OuterSize();

    window->setGeometry(QRect(whole.topLeft(), QSize(whole.width(), 1)));
    QTRY_COMPARE(MainForm->height(), 1);
    QVERIFY(!MainForm->FrameIsReal());
    // The frame is not known then: the design's own stands in for it, a few pixels off.
    const QSize guessed = MainForm->OuterSize();
    QVERIFY2(qAbs(guessed.width() - outer.width()) <= 8 &&
                 qAbs(guessed.height() - outer.height()) <= 32,
             qPrintable(QStringLiteral("%1x%2").arg(guessed.width()).arg(guessed.height())));
    const QPoint off = MainForm->CentredPosition() - centred;
    QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 16,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));

    window->setGeometry(whole);
    QTRY_VERIFY(MainForm->FrameIsReal());
    QCOMPARE(MainForm->CentredPosition(), centred);
}

void TstDesktop::dialogShownWhileMinimisedWaits() {
    TTestProgram p;
    QVERIFY(p.Created);
    Minimise(MainForm);
    fmAnno->show(); // a turn that ends while the game is minimised
    QVERIFY(!fmAnno->isVisible() && fmAnno->IsParked());
    QVERIFY(!MainForm->isEnabled()); // its show handler ran
    Restore(MainForm);
    QVERIFY(fmAnno->isVisible() && !fmAnno->IsParked());
}

void TstDesktop::modalAboutSurvivesMinimising() {
    TTestProgram p;
    QVERIFY(p.Created);
    bool parkedStillModal = false, back = false;
    QTimer::singleShot(50, [&] {
        Minimise(MainForm);
        parkedStillModal = fmAbout->IsParked() && fmAbout->IsModalShowing();
        Restore(MainForm);
        back = fmAbout->isVisible() && fmAbout->IsModalShowing();
        fmAbout->Button1->click();
    });
    QTimer::singleShot(5000, [] { fmAbout->hide(); }); // never hang
    Parts().btAbout->trigger();
    QVERIFY(parkedStillModal);
    QVERIFY(back);
    QVERIFY(!fmAbout->isVisible());
}

void TstDesktop::letterAlonePressesTheButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("exit: н") << "exit"
                             << "н" << 0 << "&Нет";
    QTest::newRow("exit: Н with shift") << "exit"
                                        << "Н" << int(Qt::ShiftModifier) << "&Нет";
    QTest::newRow("exit: д") << "exit"
                             << "д" << 0 << "&Да";
    QTest::newRow("exit: a letter no button carries") << "exit"
                                                      << "ж" << 0 << "";
    QTest::newRow("exit: with Ctrl it is no accelerator") << "exit"
                                                          << "д" << int(Qt::ControlModifier) << "";
    QTest::newRow("winner: е") << "winner"
                               << "е" << 0 << "&Еще раз";
    QTest::newRow("winner: в") << "winner"
                               << "в" << 0 << "&Выход";
    QTest::newRow("winner: a Latin letter") << "winner"
                                            << "e" << 0 << "";
}

void TstDesktop::letterAlonePressesTheButton() {
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);
    TTestProgram p;
    QVERIFY(p.Created);
    TForm* form = window == QLatin1String("exit") ? static_cast<TForm*>(fmExit)
                                                  : static_cast<TForm*>(fmWinner);
    // The buttons' own handlers would end the program or start a match: only the press counts.
    QStringList clicks;
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        button->disconnect(form);
        connect(button, &QPushButton::clicked, form,
                [&clicks, button] { clicks << button->text(); });
    }
    form->show();
    TypeKey(form, typed, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.join(QLatin1Char(',')), pressed);
}

void TstDesktop::qtTextsInRussian() {
    QTranslator texts;
    QVERIFY2(LoadQtTexts(texts), "Qt's Russian translation is installed");
    const QString copy = texts.translate("QLineEdit", "&Copy");
    QVERIFY(!copy.isEmpty());
    QVERIFY2(copy.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(copy));
}

void TstDesktop::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode"); // -1: the game starts
    QTest::addColumn<QString>("printed");
    QTest::newRow("no options") << QStringList{} << -1 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("Зельвары Pro %1\n").arg(ProgramVersion());
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString::fromUtf8(UsageText);
    QTest::newRow("Qt's own option is Qt's") << QStringList{"-platform", "offscreen"} << -1 << "";
    // Network play: the game starts, or a malformed option is named and ends it with 2.
    const auto said = [](const QString& text) { return QStringLiteral("zelvary: %1\n").arg(text); };
    QTest::newRow("host") << QStringList{"--host"} << -1 << "";
    QTest::newRow("host, port and code")
        << QStringList{"--host", "5000", "--code", "123456"} << -1 << "";
    QTest::newRow("join") << QStringList{"--join", "[::1]:5000", "--code", "123456"} << -1 << "";
    QTest::newRow("join without a code")
        << QStringList{"--join", "127.0.0.1"} << 2 << said(zel::net::text::BadCode());
    QTest::newRow("join without an address")
        << QStringList{"--join", "--code", "123456"} << 2 << said(zel::net::text::BadAddress({}));
    QTest::newRow("a code of letters")
        << QStringList{"--host", "--code", "12345a"} << 2 << said(zel::net::text::BadCode());
    QTest::newRow("port 0") << QStringList{"--host", "0"} << 2
                            << said(QStringLiteral("порт — это число от 1 до 65535, а не «0»"));
    QTest::newRow("a code alone") << QStringList{"--code", "123456"} << 2
                                  << said(
                                         QStringLiteral("--code нужен вместе с --host или --join"));
}

void TstDesktop::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    std::vector<QByteArray> storage{QByteArrayLiteral("zelvary")};
    for (const QString& a : args)
        storage.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    QVERIFY(out);
    const auto answered = AnswerCommandLine(int(argv.size()), argv.data(), out);
    std::rewind(out);
    QByteArray text(4096, '\0');
    text.resize(int(std::fread(text.data(), 1, text.size(), out)));
    std::fclose(out);
    QCOMPARE(answered.has_value() ? *answered : -1, exitCode);
    QCOMPARE(QString::fromUtf8(text), printed);
}

void TstDesktop::missingDisplayIsOneLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    const std::string none = MissingDisplay();
    qputenv("DISPLAY", ":987");
    const std::string absent = MissingDisplay();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string offscreen = MissingDisplay();
    qputenv("QT_QPA_PLATFORM", platform);
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
    QVERIFY(!none.empty() && none.find('\n') == std::string::npos);
    QVERIFY(!absent.empty() && absent.find(":987") != std::string::npos);
    QVERIFY(offscreen.empty());
}

QTEST_MAIN(TstDesktop)
#include "tst_desktop.moc"
