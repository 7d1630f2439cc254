// SPDX-License-Identifier: GPL-3.0-or-later
// Which windows take input after each event of the dialogs, flow by flow.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <vector>

#include "tests/windows/WindowFixture.h"

using namespace zel::win;
using zel::sdFlies;
using zel::sdRoaches;
using namespace zel::win::testing;

namespace {

// Plays scripted flows through the dialogs and checks, after each event, which windows take input
// and which dialogs are up. MatchStart and MatchOver return ready-made runs of steps, which
// operator+ joins with a flow's own steps, and Flows keeps the finished table. The test slot walks
// that table with a new program for each flow: it performs the step, compares Snapshot with the
// expected string, then asks the optional further check. State carries over from step to step
// within a flow, so a step's expectation holds only after the steps before it.
struct TStep {
    const char* Event;
    // May itself use the QTest macros or run an event loop. A failure in it is noticed by flows()
    // right after the call.
    std::function<void()> Do;
    // Own enabled flags, then the visible dialogs (see Snapshot).
    const char* Expect;
    // Anything else the event must leave behind: empty when it holds, else what is wrong.
    std::function<QString()> Also = {};
};

// The steps run in order on one program. Name serves only the failure message and is read as
// UTF-8.
struct TFlow {
    const char* Name;
    std::vector<TStep> Steps;
};

// The press and release are delivered before this returns, so the snapshot taken next already
// shows what the button's handler did.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The result suits TStep::Also, where empty means that the condition holds. The text names the
// condition expected, not the fault, and is read as Latin-1, so keep it ASCII.
QString Require(bool holds, const char* what) {
    return holds ? QString() : QString::fromLatin1(what);
}

// The left list is taken by value and extended, so the right one stays as it was and sums chain
// from left to right: MatchStart() + MatchOver() + the flow's own steps.
std::vector<TStep> operator+(std::vector<TStep> a, const std::vector<TStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- the events --------------------------------------------------------------------------

TStep OpenerFires(const char* expect) {
    // The timer's handler is called directly, so no step waits for the interval. The check that
    // the timer is inactive afterwards matters because a timer left running could open the names
    // window again in a later step. The expected string is a parameter because the scroll flag
    // differs: "scroll-" at the first opening, "scroll+" once a draw has been stopped.
    return {"opener fires", [] { Flow()->namestimerTimer(); }, expect,
            [] { return Require(!Flow()->namestimer->isActive(), "the opener stops"); }};
}

// Leads a new program from the opener to a running match with no dialog up. Both draw steps click
// the same button, btPusk: the first click starts the draw and the second stops it, and only then
// does the snapshot turn to "scroll+". Flows that continue from here rely on that last state.
std::vector<TStep> MatchStart() {
    return {
        OpenerFires("main- side- names+ anno+ restart+ winner+ scroll- | names"),
        {"names Играть !", [] { Click(NamesForm->btPlay); },
         "main- side- names+ anno+ restart+ winner+ scroll- | anno",
         [] { return Require(Game().State().Phase == zel::tpHandover, "a new match"); }},
        {"handover OK", [] { Click(fmAnno->Button1); },
         "main+ side+ names+ anno+ restart+ winner+ scroll- | ",
         [] {
             // Checked here so that the later check on СТОП, that the prompt is hidden, proves a
             // change and not a prompt that never appeared.
             return Require(Parts().oPanel->isVisible() && Game().State().Phase == zel::tpAwaitDraw,
                            "the prompt is shown and the draw awaited");
         }},
        {"side ПУСК", [] { Click(XForm->btPusk); },
         "main+ side+ names+ anno+ restart+ winner+ scroll- | "},
        {"side СТОП", [] { Click(XForm->btPusk); },
         "main+ side+ names+ anno+ restart+ winner+ scroll+ | ",
         [] { return Require(!Parts().oPanel->isVisible(), "the prompt is hidden"); }},
    };
}

std::vector<TStep> MatchOver() {
    return {{"match over",
             [] {
                 // No match is played out: the energy goes straight into the state and the handler
                 // is called by hand. The energy is set first, so whatever the handler reads from
                 // the state is already the final figure.
                 Game().MutableState().Energy[sdFlies] = -4;
                 Flow()->OnMatchOver(zel::moPlayer1Wins);
             },
             "main- side- names+ anno+ restart+ winner+ scroll+ | winner"}};
}

// The request must lead to the exit window and leave the main window visible. The expectation is a
// parameter because it depends on the dialog already up: over the handover it holds "anno-", over
// the winner window "winner-".
TStep CloseRequestOnMain(const char* expect) {
    return {"close request of main", [] { MainForm->close(); }, expect,
            [] { return Require(MainForm->isVisible(), "the main window stays open"); }};
}

// Built once, on the first call. The lambdas capture nothing from here and look up the forms when
// they run, so one table serves the new program of each flow. Flows are played in the order
// listed.
const std::vector<TFlow>& Flows() {
    static const std::vector<TFlow> flows = {
        {"1 match start", MatchStart()},
        {"2 later turn",
         MatchStart() +
             std::vector<TStep>{
                 {"turn passes", [] { Game().PassTurn(); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | anno",
                  [] { return Require(fmAnno->PlName->text() == "ИГРОК 2", "player 2 named"); }},
                 {"handover OK", [] { Click(fmAnno->Button1); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll- | "},
             }},
        {"3 match end, Еще раз",
         MatchStart() + MatchOver() +
             std::vector<TStep>{
                 {"winner Еще раз", [] { Click(fmWinner->btNewGame); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | ",
                  [] { return Require(Flow()->namestimer->isActive(), "the opener started"); }},
                 OpenerFires("main- side- names+ anno+ restart+ winner+ scroll+ | names"),
             }},
        {"3 match end, Выход then Нет",
         MatchStart() + MatchOver() +
             std::vector<TStep>{
                 {"winner Выход", [] { Click(fmWinner->btExit); },
                  "main- side- names- anno+ restart+ winner- scroll+ | exit,winner"},
                 {"exit Нет", [] { Click(fmExit->btNet); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | winner"},
             }},
        {"4 new game, Нет then Да",
         MatchStart() +
             std::vector<TStep>{
                 {"Новая", [] { Parts().N3->trigger(); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | restart"},
                 {"restart Нет", [] { Click(fmRestart->btNet); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | ",
                  [] { return Require(!Flow()->namestimer->isActive(), "no new match"); }},
                 {"Новая", [] { Parts().N3->trigger(); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | restart"},
                 {"restart Да", [] { Click(fmRestart->btDa); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | ",
                  [] {
                      // The old match stays on screen, but no rip may start any more.
                      return Require(Flow()->namestimer->isActive() &&
                                         Game().State().Phase == zel::tpNamesEntry &&
                                         !Game().CanStartRip(0, 9),
                                     "the opener started, the field shut to rips");
                  }},
                 OpenerFires("main- side- names+ anno+ restart+ winner+ scroll+ | names"),
             }},
        {"5 exit from a running match, Нет",
         MatchStart() +
             std::vector<TStep>{
                 {"menu Выход", [] { Parts().mmExit->trigger(); },
                  "main- side- names- anno+ restart+ winner+ scroll+ | exit"},
                 {"exit Нет", [] { Click(fmExit->btNet); },
                  // The names window takes input again when the next match opens it.
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | "},
                 {"Новая", [] { Parts().N3->trigger(); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | restart"},
                 {"restart Да", [] { Click(fmRestart->btDa); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | "},
                 OpenerFires("main- side- names+ anno+ restart+ winner+ scroll+ | names"),
             }},
        {"5 exit from the names window, Esc",
         {
             OpenerFires("main- side- names+ anno+ restart+ winner+ scroll- | names"),
             {"names Выход", [] { Click(NamesForm->btExit); },
              "main- side- names- anno+ restart+ winner+ scroll- | names,exit"},
             {"exit Esc", [] { QTest::keyClick(fmExit, Qt::Key_Escape); },
              "main- side- names+ anno+ restart+ winner+ scroll- | names"},
         }},
        {"close request while the handover is up",
         MatchStart() +
             std::vector<TStep>{
                 {"turn passes", [] { Game().PassTurn(); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | anno"},
                 CloseRequestOnMain(
                     "main- side- names- anno- restart+ winner+ scroll+ | anno,exit"),
                 {"exit Нет", [] { Click(fmExit->btNet); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | anno"},
                 {"handover OK", [] { Click(fmAnno->Button1); },
                  "main+ side+ names+ anno+ restart+ winner+ scroll- | "},
             }},
        {"close request while the winner window is up",
         MatchStart() + MatchOver() +
             std::vector<TStep>{
                 CloseRequestOnMain(
                     "main- side- names- anno+ restart+ winner- scroll+ | exit,winner"),
                 {"exit Нет", [] { Click(fmExit->btNet); },
                  "main- side- names+ anno+ restart+ winner+ scroll+ | winner"},
             }},
        {"About, modal",
         MatchStart() +
             std::vector<TStep>{
                 {"О программе",
                  [] {
                      // The step's own Expect is compared only after the dialog has closed, so
                      // what is seen while it is up has to be kept here.
                      QString seen;
                      // Queued before the trigger, because the trigger returns only when the modal
                      // dialog closes. The zero timer fires inside the dialog's own event loop,
                      // takes the snapshot and presses the button; without it the step would hang.
                      QTimer::singleShot(0, [&seen] {
                          seen = Snapshot();
                          // The note is added to the text instead of being checked on the spot: a
                          // failing QTest macro would leave this lambda before the click and the
                          // dialog would stay open.
                          if (QApplication::activeModalWidget() != fmAbout) seen += " not modal";
                          Click(fmAbout->Button1);
                      });
                      Parts().btAbout->trigger();
                      // The main window still reads "main+" here, since Qt's modality blocks input
                      // without clearing a window's own enabled flag.
                      QCOMPARE(seen, QStringLiteral("main+ side+ names+ anno+ restart+ winner+ "
                                                    "scroll+ | about"));
                  },
                  "main+ side+ names+ anno+ restart+ winner+ scroll+ | "},
             }},
        // The exit window holds the network window disabled; a close box still closes it (a
        // window manager's close request reaches a disabled window), and the main window must
        // stay out of reach behind the exit window.
        {"network window closed behind the exit window",
         {
             OpenerFires("main- side- names+ anno+ restart+ winner+ scroll- | names"),
             {"names Сетевая игра…", [] { Click(NamesForm->btNetwork); },
              "main- side- names+ anno+ restart+ winner+ scroll- | ",
              [] { return Require(fmNet->isVisible(), "the network window is up"); }},
             CloseRequestOnMain("main- side- names- anno+ restart+ winner+ scroll- | exit"),
             {"network close box",
              [] {
                  // The event goes to the native window's handle and is marked spontaneous, as one
                  // from the window system would be. sendEvent delivers it at once and does not
                  // take ownership, so it can live on the stack.
                  QCloseEvent event;
                  QSpontaneKeyEvent::setSpontaneous(&event);
                  QApplication::sendEvent(fmNet->windowHandle(), &event);
              },
              "main- side- names- anno+ restart+ winner+ scroll- | exit",
              [] { return Require(!fmNet->isVisible(), "the network window is closed"); }},
             // As after the network window's own "Закрыть": the names window is on its way.
             {"exit Нет", [] { Click(fmExit->btNet); },
              "main+ side+ names+ anno+ restart+ winner+ scroll- | ",
              [] { return Require(Flow()->namestimer->isActive(), "the opener started"); }},
             OpenerFires("main- side- names+ anno+ restart+ winner+ scroll- | names"),
         }},
        // Last: the program ends.
        {"5 exit Да", MatchStart() +
                          std::vector<TStep>{
                              {"menu Выход", [] { Parts().mmExit->trigger(); },
                               "main- side- names- anno+ restart+ winner+ scroll+ | exit"},
                              {"exit Alt+Д",
                               [] {
                                   // A window shortcut matches only in the active window, so the
                                   // exit window is activated before the keys are sent.
                                   QApplication::setActiveWindow(fmExit);
                                   // Qt::Key has no names for Cyrillic letters. The key is the
                                   // code point of the capital letter, while the text sent with it
                                   // is the small one.
                                   const auto key = Qt::Key(0x0414); // Д
                                   for (auto action : {QTest::Press, QTest::Release})
                                       QTest::sendKeyEvent(action, fmExit, key, QStringLiteral("д"),
                                                           Qt::AltModifier);
                                   // The accelerator's click follows its visible press.
                                   QTRY_VERIFY(Terminating());
                               },
                               "main- side- names- anno+ restart+ winner+ scroll+ | exit",
                               [] { return Require(Terminating(), "the application ends"); }},
                          }},
    };
    return flows;
}

} // namespace

class TstEnabling : public QObject {
    Q_OBJECT
  private slots:
    void flows();
};

// All flows share this one slot, and a failed check returns from it, so the flows after the
// failing one are not played.
void TstEnabling::flows() {
    for (const TFlow& flow : Flows()) {
        // Lives for one pass of the loop, so each flow starts from a new program and the old one
        // is gone before the next is made.
        TTestProgram program;
        QVERIFY(program.Created);
        int index = 0;
        for (const TStep& step : flow.Steps) {
            ++index;
            step.Do();
            // A failing macro inside Do returns only from the lambda. Without this line the step
            // would go on to the snapshot and report a second, misleading failure.
            if (QTest::currentTestFailed()) return;
            // Steps are counted from 1, as in: flow "1 match start", step 3 "handover OK".
            const QString where = QStringLiteral("flow \"%1\", step %2 \"%3\"")
                                      .arg(QString::fromUtf8(flow.Name))
                                      .arg(index)
                                      .arg(QString::fromUtf8(step.Event));
            const QString got = Snapshot();
            // The strings must agree to the character, including the space that follows the bar
            // when no dialog is visible.
            QVERIFY2(got == QString::fromUtf8(step.Expect),
                     qPrintable(where + ": got \"" + got + "\""));
            // Calling an empty std::function would throw, so steps without a further check are
            // skipped. The check comes after the snapshot has matched, so a wrong window state is
            // reported first.
            if (step.Also) {
                const QString wrong = step.Also();
                QVERIFY2(wrong.isEmpty(), qPrintable(where + ": " + wrong));
            }
        }
    }
}

QTEST_MAIN(TstEnabling)
#include "tst_enabling.moc"
