// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs' own rules: the name fields, Enter in the names window, the handover's name line,
// the winner's texts, names shown as plain text.

#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include "tests/windows/WindowFixture.h"

using namespace zel::win;
using namespace zel::win::testing;
using zel::sdFlies;
using zel::sdRoaches;
using zel::TSide;

namespace {
// A QString holds this one character as two UTF-16 units, so size() gives 2 where a player sees
// one. The rows built on it tell a limit counted in characters from one counted in units.
const QString Emoji = QString::fromUtf8("\xF0\x9F\x90\x9E"); // U+1F41E, outside the BMP

// Walks the UTF-16 units and wants a low half right after each high half. The extra step in the
// loop skips the low half just matched, which would otherwise be taken for a stray one. An empty
// string passes.
bool NoLoneSurrogate(const QString& s) {
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (s[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Reads the palette role a label draws its text with, so the colour checks hold only while the
// forms set their colours through the palette.
QColor Colour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

// Calls the opener's slot directly, since the fixture has stopped its timer. The window is then
// made active by hand: without an active window QApplication::focusWidget() is null, and the focus
// checks and Tab presses below depend on it.
void OpenNames() {
    Flow()->namestimerTimer();
    QApplication::setActiveWindow(NamesForm);
}

// The end of a match as the match reports it: it decides the outcome from the energies set up.
void ShowWinner() {
    // Taken by reference, so the outcome comes from the energies as they stand at this moment. A
    // test must set them, and any names it wants shown, before it calls this.
    auto& energy = Game().MutableState().Energy;
    Flow()->OnMatchOver(zel::DecideOutcome(energy[sdRoaches], energy[sdFlies]));
}
} // namespace

// Qt Test runs the private slots: one ending in _data supplies rows to the test of the same name,
// and init() and cleanup() run around each row. No row therefore sees names, energies or sound log
// entries left by the row before.
class TstDialogs : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void typedNames_data();
    void typedNames();
    void pastedNames_data();
    void pastedNames();
    void controlsNeverInNames_data();
    void controlsNeverInNames();
    void fullFieldRefusesTyping();
    void entryDoesNotSelect();
    void namesReachTheMatch_data();
    void namesReachTheMatch();
    void enterMovesFocus();
    void handoverNameLine();
    void handoverStatusPanels_data();
    void handoverStatusPanels();
    void winnerTexts_data();
    void winnerTexts();
    void namesShownAsPlainText();
    void winnerNameFitsTheWindow();
    void windowsAsDesigned();
    void namesControlsUncovered();
    void exitKeys();
    void winnerAccelerators();
    void desktopCannotCloseWindowsWithoutCloseBox();

  private:
    // Held by pointer so that the whole program can be torn down and built again between rows,
    // while the one test object lives on. The tests reach the windows through globals such as
    // NamesForm, and only between init() and cleanup().
    std::unique_ptr<TTestProgram> P;
};

void TstDialogs::init() {
    P = std::make_unique<TTestProgram>();
    // A failure here makes Qt Test skip the test body, so no test goes on to use windows that were
    // not created.
    QVERIFY(P->Created);
}

void TstDialogs::cleanup() {
    // Done here rather than left to the next init(): assigning a new program to P would build it
    // while the old one still existed, and two sets of windows would overlap.
    P.reset();
}

void TstDialogs::typedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("latin to capitals") << "petya"
                                       << "PETYA";
    QTest::newRow("cyrillic to capitals") << "вася ёж"
                                          << "ВАСЯ ЁЖ";
    // Blanks count as text: the field neither trims them nor refuses them.
    QTest::newRow("blanks kept") << "  "
                                 << "  ";
    QTest::newRow("twelve at most") << "abcdefghijklmnop"
                                    << "ABCDEFGHIJKL";
    QTest::newRow("cyrillic, twelve at most") << "щщщщщщщщщщщщщщ"
                                              << "ЩЩЩЩЩЩЩЩЩЩЩЩ";
    // Eleven letters and the emoji make twelve characters but thirteen UTF-16 units. The emoji
    // must still go in whole, and the "z" after it is the thirteenth character and is refused.
    QTest::newRow("non-BMP counts as one") << "abcdefghijk" + Emoji + "z"
                                           << "ABCDEFGHIJK" + Emoji;
}

void TstDialogs::typedNames() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OpenNames();
    // TypeText() sends the emoji as a single key event with both halves in its text, so the field
    // has to judge the event's text as a whole and not one unit at a time.
    TypeText(NamesForm->Edit1, typed);
    QCOMPARE(NamesForm->Edit1->text(), shown);
    QVERIFY(NoLoneSurrogate(NamesForm->Edit1->text()));
}

void TstDialogs::pastedNames_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("long paste cut to its first twelve") << "" << 0 << "abcdefghijklmnopqrstuvwxyz"
                                                        << "ABCDEFGHIJKL";
    // Ten letters leave room for two, so only "12" of the five digits goes in at position 5. The
    // text after the cursor is not pushed out to make room: "FGHIJ" stays.
    QTest::newRow("paste into the middle keeps the text around it") << "ABCDEFGHIJ" << 5 << "12345"
                                                                    << "ABCDE12FGHIJ";
    // Twelve of these take 24 UTF-16 units. A plain length limit of 12 units would let in only
    // six.
    QTest::newRow("thirteen non-BMP characters give twelve")
        << "" << 0 << Emoji.repeated(13) << Emoji.repeated(12);
    // Eleven letters leave room for one character, which here needs two units. The first emoji
    // goes in whole and the second is dropped whole.
    QTest::newRow("non-BMP never split")
        << "ABCDEFGHIJK" << 11 << Emoji + Emoji << "ABCDEFGHIJK" + Emoji;
}

void TstDialogs::pastedNames() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    OpenNames();
    TNameEdit* edit = NamesForm->Edit2;
    edit->setText(before);
    // Must follow setText(), which moves the cursor to the end; in the other order the paste would
    // land after the text instead of inside it.
    edit->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(pasted);
    edit->paste();
    QCOMPARE(edit->text(), shown);
    QVERIFY(NoLoneSurrogate(edit->text()));
    // Ties the result to the room that was left: 10 and 5 characters give 12, not 15. The formula
    // suits these rows because none of them holds a control character, which would be dropped and
    // not counted.
    QCOMPARE(CharCount(edit->text()), std::min(12, CharCount(before) + CharCount(pasted)));
}

void TstDialogs::controlsNeverInNames_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    // Override, isolate and mark are Unicode format characters, not control characters in the
    // narrow sense, so a test for the control category alone would let them in. The zero-width
    // joiner is a format character too, so dropping that whole category would break the last row.
    const QString rlo(QChar(0x202E)), lri(QChar(0x2066)), rlm(QChar(0x200F));
    // Only the escape and the bell themselves go; the printable rest of the sequence stays. "AB",
    // "[31MX" and "Y" make 2 + 5 + 1 = 8 units, which is where the cursor ends.
    QTest::newRow("escape and bell") << "AB"
                                     << "\x1b[31mx\x07y"
                                     << "AB[31MXY" << 8;
    QTest::newRow("right-to-left override") << ""
                                            << "ab" + rlo + "cd"
                                            << "ABCD" << 4;
    QTest::newRow("isolate and mark, DEL and C1")
        << "Я" << lri + "b\x7f" + QChar(0x85) + rlm << "ЯB" << 2;
    // Nothing is left to insert, so the paste must change neither the text nor the cursor, which
    // stays at 4.
    QTest::newRow("only controls leave the text as it was") << "ПЕТЯ"
                                                            << "\t\r\n\x1b"
                                                            << "ПЕТЯ" << 4;
    // A joiner inside an emoji sequence is not a control: it stays.
    QTest::newRow("zero-width joiner stays")
        << "" << Emoji + QChar(0x200D) + Emoji << Emoji + QChar(0x200D) + Emoji << 5;
}

// Controls show as boxes in the handover window and on the energy bars, overrides turn the
// rest of the line round: typed (as an input method commits them) or pasted, they are dropped.
void TstDialogs::controlsNeverInNames() {
    QFETCH(QString, before);
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    OpenNames();
    TNameEdit* edit = NamesForm->Edit2;
    edit->setText(before);
    // Puts the cursor at the end without selecting, so that the paste adds to the text instead of
    // replacing it.
    edit->end(false);
    QGuiApplication::clipboard()->setText(given);
    edit->paste();
    QCOMPARE(edit->text(), shown);
    // The cursor position counts UTF-16 units, not characters: in the joiner row it is 2 + 1 + 2 =
    // 5 for three characters.
    QCOMPARE(edit->cursorPosition(), cursor);

    // Starts again from the same text, because the second way in must give the same result as the
    // paste did.
    edit->setText(before);
    edit->end(false);
    // Committed text reaches the field through its input method handler, not through key presses
    // or paste(), so a filter placed on those two alone would miss it. sendEvent() returns after
    // the event is handled, and the text can be compared at once.
    QInputMethodEvent commit;
    commit.setCommitString(given);
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), shown);
}

void TstDialogs::fullFieldRefusesTyping() {
    OpenNames();
    TNameEdit* edit = NamesForm->Edit1;
    QTest::keyClicks(edit, QStringLiteral("abcdefghijkl"));
    // With the cursor at the start, a field that made room by cutting its end would show
    // "XYABCDEFGHIJ". A full field must instead leave both the text and the cursor as they were.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKL"));
    QCOMPARE(edit->cursorPosition(), 0);
}

void TstDialogs::entryDoesNotSelect() {
    OpenNames();
    NamesForm->Edit2->setText(QStringLiteral("ОЛЯ"));
    NamesForm->Edit1->setFocus();
    // A plain line edit selects its whole text when Tab brings the focus in, and the next key
    // would then wipe the name kept from the last match.
    QTest::keyClick(NamesForm->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), NamesForm->Edit2);
    QVERIFY(!NamesForm->Edit2->hasSelectedText());
    // Typing adds to the name rather than replacing it.
    QTest::keyClicks(NamesForm->Edit2, QStringLiteral("x"));
    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("ОЛЯX"));
}

void TstDialogs::namesReachTheMatch_data() {
    QTest::addColumn<QString>("typed1");
    QTest::addColumn<QString>("typed2");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::newRow("both empty") << ""
                                << ""
                                << "ИГРОК 1"
                                << "ИГРОК 2";
    // The default name is chosen for each field on its own: an empty first field does not affect
    // what was typed in the second.
    QTest::newRow("only the second") << ""
                                     << "муха"
                                     << "ИГРОК 1"
                                     << "МУХА";
    // Only an empty field gets the default name. A single blank is passed on as it is, and the
    // blank after "ANN" is kept as well.
    QTest::newRow("blanks are a name") << " "
                                       << "ann "
                                       << " "
                                       << "ANN ";
    QTest::newRow("non-BMP") << Emoji + "й"
                             << "b" << Emoji + "Й"
                             << "B";
}

void TstDialogs::namesReachTheMatch() {
    QFETCH(QString, typed1);
    QFETCH(QString, typed2);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    OpenNames();
    TypeText(NamesForm->Edit1, typed1);
    TypeText(NamesForm->Edit2, typed2);
    QTest::mouseClick(NamesForm->btPlay, Qt::LeftButton);
    // The match keeps the names as UTF-8 strings, hence the conversion. The same name is then
    // followed to the places that show it: the energy bars and the handover window, which opens on
    // player 1.
    QCOMPARE(Utf8(Game().State().PlayerName[sdRoaches]), name1);
    QCOMPARE(Utf8(Game().State().PlayerName[sdFlies]), name2);
    QCOMPARE(Parts().pl1energyname->text(), name1);
    QCOMPARE(Parts().pl2energyname->text(), name2);
    QCOMPARE(fmAnno->PlName->text(), name1);
    QVERIFY(!NamesForm->isVisible());
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(Game().State().Energy[sdRoaches], zel::StartEnergy);
    // The fields keep their text for the next match.
    QCOMPARE(NamesForm->Edit2->text(), typed2.toUpper());
}

void TstDialogs::enterMovesFocus() {
    OpenNames();
    QCOMPARE(NamesForm->focusWidget(), NamesForm->Edit1);
    // In the two fields Return and the keypad's Enter only pass the focus back and forth. They
    // must not reach the window's default button, or a match would start before both names were
    // in.
    QTest::keyClick(NamesForm->Edit1, Qt::Key_Return);
    QCOMPARE(NamesForm->focusWidget(), NamesForm->Edit2);
    QTest::keyClick(NamesForm->Edit2, Qt::Key_Enter);
    QCOMPARE(NamesForm->focusWidget(), NamesForm->Edit1);
    QTest::keyClick(NamesForm->Edit1, Qt::Key_Return);
    QVERIFY(NamesForm->isVisible());
    QVERIFY(!fmAnno->isVisible());
    QCOMPARE(Game().State().Phase, zel::tpNamesEntry);
    // Enter on the focused "Играть !" starts the match.
    NamesForm->btPlay->setFocus();
    QTest::keyClick(NamesForm->btPlay, Qt::Key_Return);
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(Game().State().Phase, zel::tpHandover);
}

void TstDialogs::handoverNameLine() {
    struct {
        QString Name;
        int Side;
        QColor Colour;
    } const cases[] = {{"W", 0, QColor(0, 0, 128)},
                       {"ЖЖЖЖЖЖЖЖЖЖЖЖ", 1, QColor(128, 0, 0)},
                       {"ИГРОК 1", 0, QColor(0, 0, 128)}};
    for (const auto& c : cases) {
        // Called without opening the window: text, colour and place must all be right before it is
        // shown.
        fmAnno->PreparePlName(c.Name, TSide(c.Side));
        QCOMPARE(fmAnno->PlName->text(), c.Name);
        QCOMPARE(Colour(fmAnno->PlName), c.Colour);
        const QFontMetrics metrics(fmAnno->PlName->font());
        // The label must be at least as wide as its text, or a name of twelve wide capitals would
        // be clipped.
        QVERIFY(fmAnno->PlName->width() >= metrics.horizontalAdvance(c.Name));
        // Centred on the frame with whole-number division: a label 60 wide in a frame 181 wide
        // stands at 121 / 2 = 60, and the spare pixel falls on the right.
        QCOMPARE(fmAnno->PlName->x(),
                 (fmAnno->frameGeometry().width() - fmAnno->PlName->width()) / 2);
        QCOMPARE(fmAnno->PlName->y(), 11);
    }
    // A longer name sits further left.
    fmAnno->PreparePlName(QStringLiteral("AB"), sdRoaches);
    const int shortLeft = fmAnno->PlName->x();
    fmAnno->PreparePlName(QStringLiteral("ABCDEFGH"), sdRoaches);
    QVERIFY(fmAnno->PlName->x() < shortLeft);
}

void TstDialogs::handoverStatusPanels_data() {
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("after");
    QTest::newRow("own kill cleared") << "Своего убили!"
                                      << "";
    QTest::newRow("other message stays") << "Это бесполезно"
                                         << "Это бесполезно";
    // The message is cleared only on an exact match: one blank more at the end and it stays.
    QTest::newRow("near miss stays") << "Своего убили! "
                                     << "Своего убили! ";
}

void TstDialogs::handoverStatusPanels() {
    QFETCH(QString, panel2);
    QFETCH(QString, after);
    Parts().StatusBar1->SetPanelText(2, panel2);
    fmAnno->PreparePlName(QStringLiteral("КОЛЯ"), sdFlies);
    fmAnno->show();
    // Read only after both PreparePlName() and show(), so the test does not settle which of the
    // two updates the panels.
    QCOMPARE(Parts().StatusBar1->PanelText(0), QStringLiteral("КОЛЯ"));
    QCOMPARE(Parts().StatusBar1->PanelText(2), after);
}

void TstDialogs::winnerTexts_data() {
    QTest::addColumn<int>("energy1");
    QTest::addColumn<int>("energy2");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("pob");
    QTest::addColumn<int>("kept1");
    QTest::addColumn<int>("kept2");
    const QColor navy(0, 0, 128), maroon(128, 0, 0), black(0, 0, 0);
    const QString won = QStringLiteral("ВЫ ПОБЕДИЛИ !");
    const QString draw = QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !");
    QTest::newRow("player 2 at 0") << 120 << 0 << "ПЕТЯ" << navy << won << 120 << 0;
    // The energy is set below zero, as a last hit may leave it, and must read 0 once the match is
    // over: -17 becomes 0, while the winner keeps 3.
    QTest::newRow("player 2 below 0") << 3 << -17 << "ПЕТЯ" << navy << won << 3 << 0;
    QTest::newRow("player 1 below 0") << -9 << 250 << "МАША" << maroon << won << 0 << 250;
    // With nobody left there is no winner to name: the name line carries a compliment in black,
    // which is neither player's colour.
    QTest::newRow("both at 0") << 0 << 0 << "ВЕЛИКОЛЕПНО !" << black << draw << 0 << 0;
    QTest::newRow("both below 0") << -1 << -30 << "ВЕЛИКОЛЕПНО !" << black << draw << 0 << 0;
}

void TstDialogs::winnerTexts() {
    QFETCH(int, energy1);
    QFETCH(int, energy2);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QFETCH(QString, pob);
    QFETCH(int, kept1);
    QFETCH(int, kept2);
    Game().SetPlayerNames("ПЕТЯ", "МАША");
    Game().MutableState().Energy[sdRoaches] = energy1;
    Game().MutableState().Energy[sdFlies] = energy2;
    ShowWinner();
    QCOMPARE(fmWinner->WinnersName->text(), name);
    QCOMPARE(Colour(fmWinner->WinnersName), colour);
    QCOMPARE(fmWinner->pob->text(), pob);
    QCOMPARE(Game().State().Energy[sdRoaches], kept1);
    QCOMPARE(Game().State().Energy[sdFlies], kept2);
    QCOMPARE(fmWinner->StaticText3->text(), QStringLiteral("ПРИМИТЕ ПОЗДРАВЛЕНИЯ"));
    // The win sound plays on show.
    const auto& log = *P->Audio.Log();
    // The audio system belongs to the program built for this row, so the entry cannot come from an
    // earlier win.
    QVERIFY(std::find(log.begin(), log.end(), "mpWin.Play") != log.end());
}

void TstDialogs::winnerNameFitsTheWindow() {
    // Twelve of the widest capitals, then a short name: the first shrinks to fit, the second
    // is drawn at the design size again.
    const int designHeight = fmWinner->WinnersName->font().pixelSize();
    Game().SetPlayerNames("ЖЖЖЖЖЖЖЖЖЖЖЖ", "МАША");
    Game().MutableState().Energy[sdRoaches] = 10;
    Game().MutableState().Energy[sdFlies] = 0;
    ShowWinner();
    const QLabel* name = fmWinner->WinnersName;
    QCOMPARE(name->text(), QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖ"));
    // Checks the label's right edge, not its font size, so any way of making the name fit will do.
    // The message gives the edge that was found.
    QVERIFY2(name->x() + name->width() <= fmWinner->width(),
             qPrintable(QString::number(name->x() + name->width())));
    // Closed so that the second result goes through a fresh showing of the same window, which has
    // to undo the shrinking.
    fmWinner->close();
    Game().SetPlayerNames("ЯН", "МАША");
    Game().MutableState().Energy[sdRoaches] = 10;
    Game().MutableState().Energy[sdFlies] = 0;
    ShowWinner();
    QCOMPARE(name->font().pixelSize(), designHeight);
}

void TstDialogs::namesShownAsPlainText() {
    const QString markup1 = QStringLiteral("<b>x</b>");
    const QString markup2 = QStringLiteral("<img src=y>");
    OpenNames();
    // The markup is 8 and 11 characters long, so it fits the limit of twelve uncut. Capitals do
    // not disarm it, as HTML tags ignore case.
    QTest::keyClicks(NamesForm->Edit1, markup1);
    QTest::keyClicks(NamesForm->Edit2, markup2);
    QTest::mouseClick(NamesForm->btPlay, Qt::LeftButton);
    const QString name1 = markup1.toUpper(), name2 = markup2.toUpper();
    // Shown literally: the label holds the text and is as wide as the text's characters.
    const auto literal = [](QLabel* label, const QString& text) {
        // Comparing text() is not enough, since a label returns its source text even when it draws
        // it as markup. The width tells them apart: "<B>X</B>" drawn as markup is only one letter
        // wide.
        const QFontMetrics metrics(label->font());
        return label->text() == text && label->textFormat() == Qt::PlainText &&
               label->sizeHint().width() >= metrics.horizontalAdvance(text);
    };
    QVERIFY(literal(fmAnno->PlName, name1));
    QVERIFY(literal(Parts().pl1energyname, name1));
    QVERIFY(literal(Parts().pl2energyname, name2));
    QCOMPARE(Parts().StatusBar1->PanelText(0), name1);
    // Player 1 loses, so the second markup name is the one that reaches the winner's window.
    Game().MutableState().Energy[sdRoaches] = 0;
    ShowWinner();
    QVERIFY(literal(fmWinner->WinnersName, name2));
}

void TstDialogs::windowsAsDesigned() {
    struct {
        TForm* Form;
        QString Caption;
        QSize Client;
        bool CloseBox;
    } const windows[] = {
        {NamesForm, "Ввод имен игроков", {528, 219}, false},
        {fmAnno, "Передача хода", {181, 118}, false},
        {fmRestart, "Вы уверены?", {457, 105}, false},
        {fmExit, "Выход из программы", {309, 124}, false},
        {fmWinner, "Победа !!!", {531, 332}, false},
        {fmAbout, "О программе", {618, 360}, true},
    };
    for (const auto& w : windows) {
        QCOMPARE(w.Form->windowTitle(), w.Caption);
        // size() leaves out the frame, so these are client sizes and do not depend on the
        // desktop's window borders.
        QCOMPARE(w.Form->size(), w.Client);
        const Qt::WindowFlags flags = w.Form->windowFlags();
        QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), w.CloseBox);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }
    QVERIFY(fmAbout->windowFlags() & Qt::WindowStaysOnTopHint);
    // The names window's keyboard order, and its default button hidden behind Panel1.
    OpenNames();
    // The side is chosen only against the computer: skipped.
    QWidget* order[] = {NamesForm->Edit1,   NamesForm->Edit2,      NamesForm->btPlay,
                        NamesForm->btExit,  NamesForm->cbOpponent, NamesForm->btNetwork,
                        NamesForm->Button1, NamesForm->Edit1};
    QCOMPARE(QApplication::focusWidget(), order[0]);
    // The list ends with the field it began with, which also checks that Tab wraps round. Each
    // press goes to the control that has the focus at that moment, as it would from a keyboard.
    for (int i = 1; i < int(std::size(order)); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // childAt() gives the topmost visible child at a point, so the panel has to lie over the
    // button there. The button is still a Tab stop above: it is covered, not hidden.
    QCOMPARE(NamesForm->childAt(NamesForm->Button1->geometry().center()), NamesForm->Panel1);
    // Exit: Enter presses "Да" unless the focus is on "Нет".
    QCOMPARE(fmExit->yes->text(), QStringLiteral("&Да"));
    QCOMPARE(fmWinner->btNewGame->text(), QStringLiteral("&Еще раз"));
}

// Nothing lies over a control a person uses: the panel that hides the default button stays
// clear of the opponent's row above it.
void TstDialogs::namesControlsUncovered() {
    OpenNames();
    const QList<QWidget*> controls = {NamesForm->Edit1,  NamesForm->Edit2,  NamesForm->cbOpponent,
                                      NamesForm->cbSide, NamesForm->btPlay, NamesForm->btExit};
    for (QWidget* control : controls) {
        // geometry() is in the parent's coordinates and childAt() in the form's, so the two agree
        // only for controls placed directly on the form.
        const QRect r = control->geometry();
        // QRect's right and bottom are the last pixels inside it: a top of 10 and a height of 20
        // give a bottom of 29. The corners therefore belong to the control itself.
        for (const QPoint& at : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                                 QPoint(r.center().x(), r.bottom()), r.center()}) {
            QWidget* found = NamesForm->childAt(at);
            // A control's own inner widget, such as a combo box's editor, also counts as the
            // control. childAt() passes over hidden widgets, so cbSide too must be shown here
            // although Tab skips it.
            QVERIFY2(found == control || control->isAncestorOf(found),
                     qPrintable(QStringLiteral("%1 at (%2, %3) lies under %4")
                                    .arg(control->objectName())
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(found ? found->objectName() : QStringLiteral("nothing"))));
        }
    }
}

namespace {
// A key as the keyboard delivers it: to the focused control of the active window.
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Comes first because the focused widget is looked up in the active window. If nothing there
    // has the focus, the window itself gets the key.
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (key < 0x80) {
        QTest::keyClick(target, Qt::Key(key), modifiers);
        return;
    }
    // A Cyrillic letter's key code here is the code point of its capital, and the text is passed
    // along with it: 0x041D is "Н" and is sent with the text "н".
    const QString text = QString(QChar(key)).toLower();
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, modifiers);
}
} // namespace

void TstDialogs::exitKeys() {
    struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    } const keys[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Enter on the focused Нет", Qt::Key_Return, Qt::NoModifier},
        {"Alt+Н", 0x041D, Qt::AltModifier},
    };
    for (const auto& k : keys) {
        // Returns with the dialog still open, so the menu item does not block and the test can go
        // on to press keys. Each of the keys answers no, which is why one program serves the whole
        // loop.
        Parts().mmExit->trigger();
        QVERIFY(fmExit->isVisible());
        PressKey(fmExit, k.Key, k.Modifiers);
        // An accelerator presses its button visibly first: the click comes a moment later.
        QTRY_VERIFY2(!fmExit->isVisible(), k.Name);
        // Closing the dialog is not enough: the main window must take input again, and the program
        // must not have begun to end.
        QVERIFY2(MainForm->isEnabled() && !Terminating(), k.Name);
    }
}

void TstDialogs::winnerAccelerators() {
    Game().MutableState().Energy[sdRoaches] = 0;
    ShowWinner();
    PressKey(fmWinner, 0x0412, Qt::AltModifier); // Alt+В: "Выход"
    QTRY_VERIFY(fmExit->isVisible());
    // While the exit question is up, the winner's window behind it must take no input. Escape has
    // to give it back, or the next accelerator would have no effect.
    QVERIFY(!fmWinner->isEnabled());
    PressKey(fmExit, Qt::Key_Escape);
    QVERIFY(fmWinner->isEnabled());
    PressKey(fmWinner, 0x0415, Qt::AltModifier); // Alt+Е: "Еще раз"
    QTRY_VERIFY(!fmWinner->isVisible());
    QTRY_VERIFY(NamesForm->isVisible()); // the opener, started by "Еще раз", has fired
}

// The dialogs and the side panel have no close box: a close request from the window manager
// (Alt+F4) leaves them up; the program itself still closes them.
void TstDialogs::desktopCannotCloseWindowsWithoutCloseBox() {
    Parts().mmExit->trigger();
    QVERIFY(fmExit->isVisible());
    // The type is spelled out because the two forms are of different classes, and a bare list of
    // them has no common type to deduce.
    for (TForm* window : std::initializer_list<TForm*>{fmExit, XForm}) {
        QVERIFY(window->isVisible());
        QCloseEvent request;
        // A close event made in code counts as the program's own. This mark makes it look as if it
        // came from the window system, which is how the two kinds of close can be told apart.
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::sendEvent(window->windowHandle(), &request); // as the window system does
        QVERIFY2(window->isVisible(), window->metaObject()->className());
        // The same window must now accept: close() returns true only if the close was not refused.
        QVERIFY(window->close()); // the program's own close
        QVERIFY(!window->isVisible());
    }
}

// Supplies main(), which creates the application before the test object, so the widgets built in
// init() have one to belong to. The moc output is included below because the Q_OBJECT class is
// defined in this source and not in a header.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
