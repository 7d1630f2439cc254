// SPDX-License-Identifier: GPL-3.0-or-later
// The game's language: English for an English locale, Russian for any other; the windows, the
// computer's turn summary and its plural forms in each; and no English text cut by its control.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "net/Texts.h"
#include "tests/windows/WindowFixture.h"
#include "windows/HelpUnit.h"
#include "windows/Language.h"
#include "windows/Seats.h"
#include "windows/Undo.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {
// Where a control's text stands in the window: a label's text as aligned in it, a button's or a
// list's whole face.
QRect TextPlace(QWidget* w, QWidget* window, const QString& text) {
    // Starts as the control's whole rectangle, moved into the window's coordinates so that texts
    // under different parents can be compared. Buttons, lists and wrapped labels keep this
    // rectangle.
    QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
    // An unwrapped label is narrowed to the part its text takes under its alignment; otherwise a
    // wide label with a short word would seem to cover a neighbour standing over its empty part.
    // itemTextRect answers in the label's own coordinates, hence the shift by the label's corner.
    if (const auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
        place = w->style()
                    ->itemTextRect(w->fontMetrics(), label->contentsRect(), int(label->alignment()),
                                   true, text)
                    .translated(place.topLeft());
    return place;
}

// Each text of a label, button or list inside its control and its window and clear of the
// others': a single line needs its width, a wrapped label its height for its width.
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    // The places met so far. A new text is compared with the earlier ones and then joins them, so
    // a pair is tested once and the fault names the later text.
    QList<QPair<QWidget*, QRect>> placed;
    // Tests one text of one control; padding is the width in pixels the control needs besides the
    // text. The tests do not stop at the first fault, so one text can add several lines.
    const auto check = [&](QWidget* w, const QString& shown, int padding) {
        // isVisibleTo leaves out controls hidden on their own account, which take no room on the
        // screen, without asking that the window itself be open.
        if (!w->isVisibleTo(window) || shown.isEmpty()) return;
        // The '&' that marks an accelerator letter in a button is not drawn, so it must not add to
        // the measured width.
        const QString text = QString(shown).remove(QLatin1Char('&'));
        const QFontMetrics metrics = w->fontMetrics();
        const QRect place = TextPlace(w, window, text);
        if (!window->rect().contains(place))
            cut << QStringLiteral("\"%1\" outside its window").arg(text);
        // Nested controls overlap by design and are let through. The same test lets through a
        // combo box met again for its next item, because isAncestorOf counts a widget as its own
        // ancestor.
        for (const auto& [other, otherPlace] : placed)
            if (!other->isAncestorOf(w) && !w->isAncestorOf(other) && place.intersects(otherPlace))
                cut << QStringLiteral("\"%1\" over another text").arg(text);
        placed.append({w, place});
        const auto* label = qobject_cast<QLabel*>(w);
        // A wrapped label breaks its text to its width, so only its height can run out. It leaves
        // here, since the width test below would report text that simply goes on to the next line.
        if (label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                cut << QStringLiteral("\"%1\" wraps taller than %2").arg(text).arg(label->height());
            return;
        }
        // Line breaks written into the text split it into separate lines, and the widest of them
        // must fit, not their sum.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (metrics.horizontalAdvance(line) + padding > w->contentsRect().width())
                cut << QStringLiteral("\"%1\" needs %2 of %3")
                           .arg(line)
                           .arg(metrics.horizontalAdvance(line) + padding)
                           .arg(w->contentsRect().width());
    };
    // Labels holding a picture are skipped: they have no text to measure.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->pixmap().isNull()) check(label, label->text(), 0);
    // A button needs 6 pixels besides its text, and the icon's width on top when it has one: with
    // a 16-pixel icon the padding is 22.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button, button->text(), button->icon().isNull() ? 6 : 6 + button->iconSize().width());
    // The items are tested one by one, not just the current one, since whichever is chosen later
    // has to fit the same face.
    for (QComboBox* box : window->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            check(box, box->itemText(i), 24);
    return cut;
}

// Each status panel's text whole: the bar cuts a text too wide for its panel short.
QStringList CutStatus(const TStatusBar* bar) {
    QStringList cut;
    // ShownText is what the bar draws and PanelText what it was given; they differ just where the
    // text was shortened.
    for (int i = 0; i < bar->PanelCount(); ++i)
        if (bar->ShownText(i) != bar->PanelText(i))
            cut << QStringLiteral("status panel %1 \"%2\" shows as \"%3\"")
                       .arg(i)
                       .arg(bar->PanelText(i), bar->ShownText(i));
    return cut;
}
} // namespace

// Tests that need a language install it before they build TTestProgram, so the windows are created
// with that language already in force. The data rows carry plain language codes, which go straight
// to InstallLanguage.
class TstLanguage : public QObject {
    Q_OBJECT
  private slots:
    // QtTest runs this after every test function and data row, also after a failed one, so a
    // language installed by one row does not leak into the next.
    void cleanup() { InstallLanguage(ChosenLanguage()); }

    void languageFollowsLocale_data() {
        // The country part makes no difference: en_US and en_GB both give "en". German and
        // Ukrainian rows show that the fallback is Russian, not English.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("C") << "C"
                           << "ru";
        QTest::newRow("en_US") << "en_US"
                               << "en";
        QTest::newRow("en_GB") << "en_GB"
                               << "en";
        QTest::newRow("ru_RU") << "ru_RU"
                               << "ru";
        QTest::newRow("de_DE") << "de_DE"
                               << "ru";
        QTest::newRow("uk_UA") << "uk_UA"
                               << "ru";
    }
    void languageFollowsLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // The locale is passed in, so the test neither depends on the machine's own locale nor
        // changes the installed language.
        QCOMPARE(ChosenLanguage(QLocale(locale)), language);
    }

    // The suite runs under the C locale: the application object came up in Russian.
    void russianByDefault() {
        QCOMPARE(ChosenLanguage(), QStringLiteral("ru"));
        QCOMPARE(QString(PlayerTitle[sdRoaches]), QStringLiteral("ИГРОК 1"));
    }

    // F1's rules: the language's own file when it is there, the Russian one otherwise.
    void rulesInLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("english"); // whether rules.en.html is in the folder
        QTest::addColumn<QString>("opened");
        QTest::newRow("en, both files") << "en" << true << "rules.en.html";
        QTest::newRow("en, Russian file only") << "en" << false << "rules.html";
        // With both files present the Russian game must still take rules.html: the English file's
        // presence alone does not select it.
        QTest::newRow("ru, both files") << "ru" << true << "rules.html";
    }
    void rulesInLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, english);
        QFETCH(QString, opened);
        QTemporaryDir folder;
        for (const QString& name :
             english ? QStringList{"rules.html", "rules.en.html"} : QStringList{"rules.html"}) {
            // The files are created empty, because the choice rests on which names exist in the
            // folder and not on their contents.
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(InstallLanguage(language));
        QCOMPARE(RulesFile(folder.path()), folder.filePath(opened));
    }

    void windowsInLanguage_data() {
        // The texts stand in the same order as the list built in windowsInLanguage. The lists are
        // compared item by item, so a window added there needs its text at the same place in both
        // rows.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("en") << "en"
                            << QStringList{"Zelvary Pro", "&Game",    "Players' names",
                                           "Play!",       "START",    "Do you really want to quit?",
                                           "YOUR TURN",   "Host game"};
        QTest::newRow("ru") << "ru"
                            << QStringList{
                                   "Зельвары Pro", "&Игра",       "Ввод имен игроков",
                                   "Играть !",     "ПУСК",        "Вы действительно хотите выйти ?",
                                   "ВАШ ХОД",      "Создать игру"};
    }
    void windowsInLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QVERIFY(InstallLanguage(language));
        TTestProgram program;
        QVERIFY(program.Created);
        fmNet->show();
        const QStringList shown{MainForm->windowTitle(),
                                Parts().mmGame->title(),
                                NamesForm->windowTitle(),
                                NamesForm->btPlay->text(),
                                XForm->btPusk->text(),
                                fmExit->Label1->text(),
                                fmAnno->Label1->text(),
                                fmNet->findChild<QPushButton*>(QStringLiteral("btHost"))->text()};
        QCOMPARE(shown, texts);
    }

    void turnSummaryDeclines_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // The signs are part of the expected text: a long dash, a true minus sign (not a hyphen)
        // before the 3, and no sign before the zero. The four counts fill %1 to %4.
        const QString ru =
            QStringLiteral("Компьютер: %1 — %2, %3, %4; энергия тараканов −3, мух 0.");
        const QString en =
            QStringLiteral("Computer: %1 — %2, %3, %4; roaches' energy −3, flies' 0.");
        QTest::newRow("ru 1") << "ru" << 1 << ru.arg("1 рывок", "1 плитка", "1 таракан", "1 муха");
        QTest::newRow("ru 2") << "ru" << 2 << ru.arg("2 рывка", "2 плитки", "2 таракана", "2 мухи");
        QTest::newRow("ru 5") << "ru" << 5
                              << ru.arg("5 рывков", "5 плиток", "5 тараканов", "5 мух");
        // Russian chooses the form by the last digits, so 21 takes the singular as 1 does, while 2
        // and 5 need two further forms. English has only two forms, and its 21 is plural.
        QTest::newRow("ru 21") << "ru" << 21
                               << ru.arg("21 рывок", "21 плитка", "21 таракан", "21 муха");
        QTest::newRow("en 1") << "en" << 1 << en.arg("1 rip", "1 tile", "1 roach", "1 fly");
        QTest::newRow("en 2") << "en" << 2 << en.arg("2 rips", "2 tiles", "2 roaches", "2 flies");
        QTest::newRow("en 5") << "en" << 5 << en.arg("5 rips", "5 tiles", "5 roaches", "5 flies");
        QTest::newRow("en 21") << "en" << 21
                               << en.arg("21 rips", "21 tiles", "21 roaches", "21 flies");
    }
    void turnSummaryDeclines() {
        QFETCH(QString, language);
        QFETCH(int, n);
        QFETCH(QString, text);
        QVERIFY(InstallLanguage(language));
        TTurnTally tally;
        // One number stands in all four counts, so a single row checks the form of four nouns.
        // Cost {3, 0} gives the roaches' −3 and the flies' 0 at the end of the sentence.
        tally.Rips = n;
        tally.Tiles = n;
        tally.Insects = {n, n};
        tally.Cost = {3, 0};
        QCOMPARE(TurnSummaryText(tally), text);
    }

    // Every window in English, in both layouts of the main window: no text wider than its
    // control or out of its window.
    void englishTextsFit_data() {
        QTest::addColumn<bool>("small");
        QTest::newRow("1024x768 layout") << false;
        QTest::newRow("640x480 layout") << true;
    }
    void englishTextsFit() {
        QFETCH(bool, small);
        QVERIFY(InstallLanguage(QStringLiteral("en")));
        TTestProgram program;
        QVERIFY(program.Created);
        // Stopped before the layout is chosen, so that this timer cannot fire during the
        // processEvents calls below and act on the layout under test.
        Parts().tmRes->stop();
        (small ? Parts().btLowRes : Parts().btHiRes)->trigger();
        // Lets whatever the layout change has posted be handled before the windows are measured.
        QApplication::processEvents();
        // Gives the winner's window the text of an outcome, so that there is a real message to
        // measure in it.
        fmWinner->ShowOutcome(zel::moPlayer1Wins);
        const QList<QWidget*> windows{MainForm, NamesForm, XForm,   fmAnno, fmRestart,
                                      fmExit,   fmWinner,  fmAbout, fmNet};
        QStringList cut;
        for (QWidget* window : windows) {
            window->show();
            // Fonts and layouts can settle only once a window is shown, so its events are handled
            // before its controls are read.
            QApplication::processEvents();
            for (const QString& fault : CutTexts(window))
                cut << window->metaObject()->className() + QStringLiteral(": ") + fault;
        }
        // The short messages of the status bar, each in its panel (the computer's turn summary
        // is read in full by the screen reader and above the prompt).
        TStatusBar* bar = Parts().StatusBar1;
        // Each pair is a panel and a message it has to hold: two for the wheel panel and eight for
        // the message panel.
        const QList<QPair<int, QString>> status{{view::spWheel, view::MsgWheelVertical},
                                                {view::spWheel, view::MsgWheelHorizontal},
                                                {view::spMessage, view::MsgNowTurnIt},
                                                {view::spMessage, view::MsgUseless},
                                                {view::spMessage, view::MsgTryPressWheel},
                                                {view::spMessage, MsgOwnKill},
                                                {view::spMessage, TMainForm::MsgComputerPlays},
                                                {view::spMessage, TMainForm::MsgNotNeeded},
                                                {view::spMessage, TUndo::MsgTurnUndone},
                                                {view::spMessage, zel::net::text::TheirTurn()}};
        for (const auto& [panel, text] : status) {
            // A message stays in its panel until the next one for that panel replaces it, and
            // CutStatus looks at the whole bar. One cut wheel text is therefore reported again
            // with each later message.
            bar->SetPanelText(panel, text);
            cut << CutStatus(bar);
        }
        // The faults are gathered and judged once at the end, so one run lists them for the whole
        // set of windows, with the class name in front of a window's own faults.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
