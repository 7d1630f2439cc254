// SPDX-License-Identifier: GPL-3.0-or-later
// One person against the computer through the real windows: the menu, the names window, the
// computer's handovers, draws and marked rips at a pace a person can follow, a dialog that holds
// the computer, and a new match that leaves nothing of the computer's turn behind.

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "core/Computer.h"
#include "core/Rip.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "windows/Seats.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// The energies the match is shortened to, set right after the deal.
constexpr int ShortEnergy = 100;
constexpr int MaxTurns = 40;

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The person plays the greedy yardstick, with chances of its own.
zel::TCell PersonsTile(const zel::TMatchState& state) {
    static zel::TSeededRandom hand(3);
    return zel::ChooseRip(zel::pkGreedy, state, hand).value_or(zel::TCell{0, 0});
}

// How long a wait may take before the test calls it a hang. The computer thinks on its own
// thread; under the sanitizers on a busy machine a turn can take seconds.
constexpr int HangMs = 60'000;

TComputerSeat& Computer() {
    return Flow()->Seats().ComputerSeat(zel::sdFlies);
}

// The names window with the computer switched on at the given strength.
void OpenNamesAgainstComputer(QAction* strength) {
    if (!Parts().btComputer->isChecked()) Parts().btComputer->trigger();
    strength->trigger();
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QApplication::setActiveWindow(NamesForm);
}

void PersonsTurn() {
    Click(fmAnno->Button1);
    Click(XForm->btPusk);
    Click(XForm->btPusk);
    while (Game().State().Phase == zel::tpRipping) {
        const zel::TCell cell = PersonsTile(Game().State());
        const QPoint at(cell.Col * 56 + 27, cell.Row * 56 + 27);
        Parts().ScrollBox->ensureVisible(at.x(), at.y());
        QTest::mouseClick(Parts().imField, Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, HangMs);
    }
}

} // namespace

class TstComputer : public QObject {
    Q_OBJECT
  private slots:
    void menuIsOffAtStart();
    void matchStartedFromNamesWindowAlone_data();
    void matchStartedFromNamesWindowAlone();
    void wholeMatchAgainstTheComputer();
    void turnSummaryWords_data();
    void turnSummaryWords();
    void computersTurnIsFollowed();
    void undoTakesBackTheTurnAndTheReply();
    void dialogHoldsTheComputerAndNewMatchLeavesNothing();
};

void TstComputer::menuIsOffAtStart() {
    TTestProgram program(5);
    QVERIFY(program.Created);
    QCOMPARE(Parts().btComputer->text(), QStringLiteral("Против компьютера"));
    QVERIFY(Parts().btComputer->isCheckable());
    QVERIFY(!Parts().btComputer->isChecked());
    QCOMPARE(Parts().btNovice->text(), QStringLiteral("Новичок"));
    QCOMPARE(Parts().btAmateur->text(), QStringLiteral("Любитель"));
    QCOMPARE(Parts().btMaster->text(), QStringLiteral("Мастер"));
    // The strengths weakest first, one checked: "Любитель".
    const QList<QAction*> strengths = Parts().mmStrength->actions();
    QStringList texts, names;
    for (QAction* item : strengths) {
        texts << item->text();
        names << item->objectName();
        QCOMPARE(item->isChecked(), item == Parts().btAmateur);
    }
    QCOMPARE(texts, (QStringList{"Новичок", "Любитель", "Мастер", "Чемпион"}));
    QCOMPARE(names, (QStringList{"btNovice", "btAmateur", "btMaster", "btChampion"}));
    QVERIFY(Parts().N6->actions().contains(Parts().btComputer));
    QVERIFY(Parts().N6->actions().contains(Parts().mmStrength->menuAction()));

    // Off: the names window takes both names as ever.
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(NamesForm->Edit2->isEnabled());
    QCOMPARE(NamesForm->Edit2->text(), QString());
}

void TstComputer::matchStartedFromNamesWindowAlone_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("personSide");
    QTest::addColumn<QString>("strengthName");
    QTest::newRow("Новичок, the person the roaches") << 1 << int(zel::sdRoaches) << "Новичок";
    QTest::newRow("Любитель, the person the flies") << 2 << int(zel::sdFlies) << "Любитель";
    QTest::newRow("Мастер, the person the flies") << 3 << int(zel::sdFlies) << "Мастер";
    QTest::newRow("Чемпион, the person the flies") << 4 << int(zel::sdFlies) << "Чемпион";
}

// At start-up, with the menu waiting behind the names window: the row alone chooses the
// computer, its strength and the person's side; the menu follows; the computer's side moves
// by itself and the person's waits for the person.
void TstComputer::matchStartedFromNamesWindowAlone() {
    QFETCH(int, strength);
    QFETCH(int, personSide);
    QFETCH(QString, strengthName);
    const auto person = static_cast<zel::TSide>(personSide);
    const zel::TSide computer = zel::Opponent(person);
    TTestProgram program(31);
    QVERIFY(program.Created);
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(!NamesForm->cbSide->isEnabled()); // a person opposite: no side to choose

    NamesForm->cbOpponent->setCurrentIndex(strength);
    QCOMPARE(NamesForm->cbOpponent->currentText(), QStringLiteral("компьютер: ") + strengthName);
    QVERIFY(NamesForm->cbSide->isEnabled());
    NamesForm->cbSide->setCurrentIndex(person == zel::sdRoaches ? 0 : 1);

    TNameEdit* computerName = computer == zel::sdRoaches ? NamesForm->Edit1 : NamesForm->Edit2;
    TNameEdit* personName = computer == zel::sdRoaches ? NamesForm->Edit2 : NamesForm->Edit1;
    QLabel* computerLabel = computer == zel::sdRoaches ? NamesForm->Label1 : NamesForm->Label2;
    QCOMPARE(computerName->text(), QStringLiteral("КОМПЬЮТЕР"));
    QVERIFY(!computerName->isEnabled());
    QVERIFY(personName->isEnabled());
    QCOMPARE(computerLabel->text(),
             QStringLiteral("За %1 играет компьютер, сила «%2».")
                 .arg(computer == zel::sdRoaches ? "тараканов" : "мух", strengthName));
    // The label stays clear of the name beside it.
    QVERIFY(computerLabel->geometry().right() < computerName->geometry().left());
    // The menu follows the row.
    QVERIFY(Parts().btComputer->isChecked());
    const QList<QAction*> items = Parts().mmStrength->actions();
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->isChecked(), i + 1 == strength);

    personName->setText(QStringLiteral("ВАСЯ"));
    Click(NamesForm->btPlay);
    QVERIFY(!NamesForm->isVisible());
    QVERIFY(Flow()->Seats().ComputerPlays(computer));
    QVERIFY(!Flow()->Seats().ComputerPlays(person));
    QCOMPARE(Flow()->Seats().ComputerSeat(computer).Strength(), strength);
    QCOMPARE(Utf8(Game().State().PlayerName[computer]), QStringLiteral("КОМПЬЮТЕР"));
    QCOMPARE(Utf8(Game().State().PlayerName[person]), QStringLiteral("ВАСЯ"));
    QVERIFY(fmAnno->isVisible());
    if (computer == zel::sdRoaches) {
        // The roaches move first: the computer's handover closes by itself and it draws.
        QTRY_VERIFY_WITH_TIMEOUT(!fmAnno->isVisible(), HangMs);
        QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipping, HangMs);
        QCOMPARE(Game().State().CurrentSide, zel::sdRoaches);
    } else {
        QTest::qWait(TComputerSeat::HandoverMs * 3 / 2);
        QVERIFY2(fmAnno->isVisible(), "the person's handover waits for the person");
    }

    // The next names window shows the same choice.
    Parts().N3->trigger();
    if (!fmRestart->isVisible()) QTRY_VERIFY_WITH_TIMEOUT(fmRestart->isVisible(), HangMs);
    Click(fmRestart->btDa);
    QTRY_VERIFY(NamesForm->isVisible());
    QCOMPARE(NamesForm->Opponent(), (TOpponentChoice{true, strength, person}));
}

void TstComputer::wholeMatchAgainstTheComputer() {
    TTestProgram program(2024);
    QVERIFY(program.Created);
    QVERIFY(NamesForm->Edit2->isEnabled());
    NamesForm->Edit2->setText(QStringLiteral("FLY"));
    OpenNamesAgainstComputer(Parts().btMaster);

    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("КОМПЬЮТЕР"));
    QVERIFY(!NamesForm->Edit2->isEnabled());
    QTest::keyClicks(NamesForm->Edit1, QStringLiteral("roach"));
    QTest::keyClick(NamesForm->Edit1, Qt::Key_Return);
    QVERIFY2(QApplication::focusWidget() == NamesForm->Edit1, "only the first name is typed");
    Click(NamesForm->btPlay);
    QCOMPARE(Utf8(Game().State().PlayerName[zel::sdFlies]), QStringLiteral("КОМПЬЮТЕР"));
    QCOMPARE(Parts().pl2energyname->text(), QStringLiteral("КОМПЬЮТЕР"));
    QVERIFY(Flow()->Seats().ComputerPlays(zel::sdFlies));
    Game().MutableState().Energy = {ShortEnergy, ShortEnergy};

    int computerTurns = 0, computerRips = 0;
    for (int turn = 0; turn < MaxTurns && !fmWinner->isVisible(); ++turn) {
        QVERIFY(fmAnno->isVisible());
        if (Game().State().CurrentSide == zel::sdRoaches) {
            PersonsTurn();
            continue;
        }
        ++computerTurns;
        // The handover names the computer in maroon and closes by itself after about a second.
        QCOMPARE(fmAnno->PlName->text(), QStringLiteral("КОМПЬЮТЕР"));
        QCOMPARE(fmAnno->PlName->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QTest::qWait(TComputerSeat::HandoverMs / 2);
        QVERIFY(fmAnno->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!fmAnno->isVisible(), HangMs);
        QVERIFY2(!XForm->btPusk->isEnabled(), "the person cannot draw for the computer");
        QCOMPARE(XForm->btPusk->text(), QStringLiteral("ПУСК"));
        QTRY_COMPARE_WITH_TIMEOUT(XForm->btPusk->text(), QStringLiteral("СТОП"), HangMs);
        QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipping, HangMs);
        const int drawn = Game().State().RipsLeft;
        QVERIFY(drawn >= 1 && drawn <= 5);
        QCOMPARE(XForm->numZel->Progress(), drawn);

        while (Game().State().CurrentSide == zel::sdFlies && !fmWinner->isVisible()) {
            // The chosen tile is marked on the field first, over the canvas.
            QTRY_VERIFY_WITH_TIMEOUT(MainForm->Mark()->isVisible(), HangMs);
            const QRect marked = MainForm->Mark()->geometry();
            const int col = marked.x() / 56, row = marked.y() / 56;
            QVERIFY(zel::IsPlain(Game().State().Grid[zel::CellIndex(col, row)]));
            // The person's click is refused meanwhile.
            QVERIFY(!Parts().ScrollBox->isEnabled());
            const int left = Game().State().RipsLeft;
            // Then torn by the usual animation, at the marked cell.
            QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipRunning, HangMs);
            QVERIFY(!MainForm->Mark()->isVisible());
            QCOMPARE(MainForm->SelCol(), col);
            QCOMPARE(MainForm->SelRow(), row);
            ++computerRips;
            QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, HangMs);
            QCOMPARE(XForm->numZel->Progress(),
                     fmWinner->isVisible() ? left - 1 : Game().State().RipsLeft);
            if (Game().State().Phase == zel::tpHandover) break;
        }
    }
    QVERIFY(fmWinner->isVisible());
    QVERIFY(computerTurns >= 1);
    QVERIFY(computerRips >= 1);
    qInfo("computer: %d turns, %d rips; energies at the end %d : %d", computerTurns, computerRips,
          Game().State().Energy[zel::sdRoaches], Game().State().Energy[zel::sdFlies]);
    // The winner window as between two people.
    const auto& end = Game().State();
    const QString expected = end.Energy[zel::sdRoaches] == 0 && end.Energy[zel::sdFlies] == 0
                                 ? QStringLiteral("ВЕЛИКОЛЕПНО !")
                             : end.Energy[zel::sdFlies] == 0 ? QStringLiteral("ROACH")
                                                             : QStringLiteral("КОМПЬЮТЕР");
    QCOMPARE(fmWinner->WinnersName->text(), expected);
    // The computer's win is told as the person's loss.
    QCOMPARE(fmWinner->pob->text(),
             expected == QStringLiteral("КОМПЬЮТЕР") ? QStringLiteral("ПОБЕДИЛ !")
             : expected == QStringLiteral("ROACH")   ? QStringLiteral("ВЫ ПОБЕДИЛИ !")
                                                   : QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !"));
    QVERIFY(!Computer().StepPending());

    // Switched off, the next names window gives the typed second name back.
    Parts().btComputer->trigger();
    Click(fmWinner->btNewGame);
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(NamesForm->Edit2->isEnabled());
    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("FLY"));
}

void TstComputer::turnSummaryWords_data() {
    QTest::addColumn<int>("rips");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("roaches");
    QTest::addColumn<int>("flies");
    QTest::addColumn<int>("cost1");
    QTest::addColumn<int>("cost2");
    QTest::addColumn<QString>("text");
    QTest::newRow("one of each")
        << 1 << 1 << 1 << 1 << 10 << 1
        << "Компьютер: 1 рывок — 1 плитка, 1 таракан, 1 муха; энергия тараканов −10, мух −1.";
    QTest::newRow("few") << 3 << 4 << 2 << 0 << 20 << 4
                         << "Компьютер: 3 рывка — 4 плитки, 2 таракана; энергия тараканов −20, "
                            "мух −4.";
    QTest::newRow("many, no insects, nothing lost by one side")
        << 5 << 11 << 0 << 0 << 0 << 11
        << "Компьютер: 5 рывков — 11 плиток; энергия тараканов 0, мух −11.";
    QTest::newRow("21, 12, 22") << 2 << 21 << 12 << 22 << 1 << 2
                                << "Компьютер: 2 рывка — 21 плитка, 12 тараканов, 22 мухи; "
                                   "энергия тараканов −1, мух −2.";
}

void TstComputer::turnSummaryWords() {
    QFETCH(int, rips);
    QFETCH(int, tiles);
    QFETCH(int, roaches);
    QFETCH(int, flies);
    QFETCH(int, cost1);
    QFETCH(int, cost2);
    QFETCH(QString, text);
    TTurnTally tally;
    tally.Rips = rips;
    tally.Tiles = tiles;
    tally.Insects = {roaches, flies};
    tally.Cost = {cost1, cost2};
    QCOMPARE(TurnSummaryText(tally), text);
}

// The person's view through the computer's turn: the scroll and the cursor come back, the
// tile and its targets are framed together, the prompt and the status bar say who plays, and
// a line sums the turn up once it is over.
void TstComputer::computersTurnIsFollowed() {
    TTestProgram program(2024);
    QVERIFY(program.Created);
    OpenNamesAgainstComputer(Parts().btMaster);
    Click(NamesForm->btPlay);
    PersonsTurn();
    QTRY_VERIFY(fmAnno->isVisible());
    QCOMPARE(Game().State().CurrentSide, zel::sdFlies);
    // The person's view as the computer's turn begins.
    QScrollBar* across = Parts().ScrollBox->horizontalScrollBar();
    QScrollBar* down = Parts().ScrollBox->verticalScrollBar();
    across->setValue(across->maximum() / 2);
    down->setValue(down->maximum());
    // The cursor on a cell in view, as the arrows leave it.
    const zel::TCell cursor{static_cast<std::uint8_t>(across->value() / 56 + 1),
                            static_cast<std::uint8_t>(down->value() / 56 + 1)};
    Parts().imField->ShowCursor(cursor);
    const QPoint view(across->value(), down->value());
    const auto energyBefore = Game().State().Energy;

    QTRY_VERIFY_WITH_TIMEOUT(!fmAnno->isVisible(), HangMs);
    QVERIFY(!Parts().imField->CursorShown());
    QCOMPARE(Parts().oPanel->text(), QStringLiteral("Ходит компьютер"));
    QVERIFY(Parts().oPanel->isVisible());
    QCOMPARE(Parts().StatusBar1->PanelText(spMessage), QStringLiteral("Ходит компьютер"));
    QTRY_COMPARE_WITH_TIMEOUT(XForm->btPusk->text(), QStringLiteral("СТОП"), HangMs);
    QCOMPARE(Parts().oPanel->text(), QStringLiteral("Ходит компьютер"));

    int rips = 0;
    while (Game().State().CurrentSide == zel::sdFlies && !fmWinner->isVisible()) {
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->Mark()->isVisible(), HangMs);
        const QRect marked = MainForm->Mark()->geometry();
        const int col = marked.x() / 56, row = marked.y() / 56;
        // The targets that hold anything, framed with the tile.
        const auto& grid = Game().State().Grid;
        QList<QPoint> expected, shown;
        for (const zel::TCell& cell : zel::RipTargets(grid, col, row))
            if (grid[zel::CellIndex(cell.Col, cell.Row)] != zel::tkEmpty)
                expected << QPoint(cell.Col * 56, cell.Row * 56);
        for (QWidget* mark : Parts().imField->findChildren<QWidget*>("TargetMark"))
            if (mark->isVisible()) shown << mark->pos();
        std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) {
            return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
        });
        std::sort(shown.begin(), shown.end(), [](QPoint a, QPoint b) {
            return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
        });
        QCOMPARE(shown, expected);
        QVERIFY(!Parts().imField->CursorShown());
        // Wherever the view goes meanwhile (the computer's marks, the wheel), it comes back.
        across->setValue(0);
        down->setValue(0);
        // Torn: every frame goes together.
        QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipRunning, HangMs);
        QVERIFY(!MainForm->Mark()->isVisible());
        for (QWidget* mark : Parts().imField->findChildren<QWidget*>("TargetMark"))
            QVERIFY(!mark->isVisible());
        ++rips;
        QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, HangMs);
    }
    QVERIFY(rips >= 1);
    if (fmWinner->isVisible()) return; // the match ended in the computer's turn: nothing to follow
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(QPoint(across->value(), down->value()), view);
    QVERIFY(Parts().imField->CursorShown());
    QCOMPARE(Parts().imField->CursorCell(), cursor);
    const auto& after = Game().State().Energy;
    const QString summary = Parts().StatusBar1->PanelText(spMessage);
    QVERIFY2(summary.startsWith(QStringLiteral("Компьютер: ") +
                                CountOf(rips, "рывок", "рывка", "рывков") + QStringLiteral(" — ")),
             qPrintable(summary));
    const auto cost = [](int lost) {
        return lost > 0 ? QStringLiteral("−%1").arg(lost) : QStringLiteral("0");
    };
    QVERIFY2(summary.endsWith(QStringLiteral("; энергия тараканов %1, мух %2.")
                                  .arg(cost(energyBefore[zel::sdRoaches] - after[zel::sdRoaches]),
                                       cost(energyBefore[zel::sdFlies] - after[zel::sdFlies]))),
             qPrintable(summary));
    // The person's draw: the summary above the usual prompt.
    Click(fmAnno->Button1);
    QCOMPARE(Parts().oPanel->text(), summary + QStringLiteral("\n\n") + TMainForm::PromptPusk);
}

// "Отменить ход": from the person's next turn, back to before the person's previous draw; not
// once the person has torn a tile, not while the draw runs, never between two people.
void TstComputer::undoTakesBackTheTurnAndTheReply() {
    TTestProgram program(4242);
    QVERIFY(program.Created);
    QCOMPARE(Parts().btUndo->text(), QStringLiteral("Отменить ход"));
    QCOMPARE(Parts().btUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(Parts().mmGame->actions().contains(Parts().btUndo));
    OpenNamesAgainstComputer(Parts().btNovice);
    Click(NamesForm->btPlay);
    Click(fmAnno->Button1);
    const zel::TMatchState before = Game().State();
    QCOMPARE(before.Phase, zel::tpAwaitDraw);
    QVERIFY2(!Parts().btUndo->isEnabled(), "nothing to take back yet");
    // The person's turn, then the computer's reply.
    Click(XForm->btPusk);
    QVERIFY(!Parts().btUndo->isEnabled());
    Click(XForm->btPusk);
    while (Game().State().Phase == zel::tpRipping) {
        const zel::TCell cell = PersonsTile(Game().State());
        Parts().ScrollBox->ensureVisible(cell.Col * 56 + 27, cell.Row * 56 + 27);
        QTest::mouseClick(Parts().imField, Qt::LeftButton, {},
                          QPoint(cell.Col * 56 + 27, cell.Row * 56 + 27));
        QVERIFY(!Parts().btUndo->isEnabled()); // a tile torn: the turn stays
        QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, HangMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(Game().State().CurrentSide == zel::sdRoaches || fmWinner->isVisible(),
                             30000);
    QVERIFY(!fmWinner->isVisible());
    QTRY_VERIFY(fmAnno->isVisible());
    QVERIFY(Game().State().Grid != before.Grid);
    Click(fmAnno->Button1);
    QVERIFY(Parts().btUndo->isEnabled());

    Parts().btUndo->trigger();
    const zel::TMatchState& s = Game().State();
    QCOMPARE(s.Grid, before.Grid);
    QCOMPARE(s.Energy, before.Energy);
    QCOMPARE(s.CurrentSide, zel::sdRoaches);
    QCOMPARE(s.Phase, zel::tpAwaitDraw);
    QCOMPARE(s.RipsLeft, before.RipsLeft);
    // The windows show it: the gauges, the panel ready for "ПУСК", the field shut.
    QCOMPARE(Parts().pl1Gauge->SpokenValue(), before.Energy[zel::sdRoaches]);
    QCOMPARE(Parts().pl2Gauge->SpokenValue(), before.Energy[zel::sdFlies]);
    QCOMPARE(XForm->btPusk->text(), QStringLiteral("ПУСК"));
    QVERIFY(XForm->btPusk->isEnabled());
    QVERIFY(!Parts().ScrollBox->isEnabled());
    QCOMPARE(Parts().StatusBar1->PanelText(spMessage), QStringLiteral("Ход отменён"));
    QVERIFY2(!Parts().btUndo->isEnabled(), "the first turn has nothing before it");
    // Played again from there.
    Click(XForm->btPusk);
    Click(XForm->btPusk);
    QCOMPARE(Game().State().Phase, zel::tpRipping);
    QCOMPARE(Game().State().CurrentSide, zel::sdRoaches);

    // Between two people it is never offered.
    Parts().btComputer->trigger();
    Parts().N3->trigger();
    QTRY_VERIFY(fmRestart->isVisible());
    Click(fmRestart->btDa);
    QTRY_VERIFY(NamesForm->isVisible());
    Click(NamesForm->btPlay);
    for (int turn = 0; turn < 3; ++turn) {
        Click(fmAnno->Button1);
        QVERIFY(!Parts().btUndo->isEnabled());
        Game().PassTurn();
    }
}

void TstComputer::dialogHoldsTheComputerAndNewMatchLeavesNothing() {
    TTestProgram program(77);
    QVERIFY(program.Created);
    OpenNamesAgainstComputer(Parts().btNovice);
    Click(NamesForm->btPlay);
    PersonsTurn();
    QTRY_VERIFY(fmAnno->isVisible());
    QCOMPARE(Game().State().CurrentSide, zel::sdFlies);

    // F2 while the computer draws: it waits for the dialog, the count runs on behind it.
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpDrawing, HangMs);
    Parts().N3->trigger();
    QVERIFY(fmRestart->isVisible());
    QTest::qWait(2000);
    QCOMPARE(Game().State().Phase, zel::tpDrawing);
    QVERIFY(Computer().StepPending());
    Click(fmRestart->btNet);
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipping, HangMs);

    // The About window holds the marked tile too.
    QTRY_VERIFY_WITH_TIMEOUT(MainForm->Mark()->isVisible(), HangMs);
    QTimer::singleShot(TComputerSeat::MarkMs * 2, fmAbout, [] {
        QCOMPARE(Game().State().Phase, zel::tpRipping);
        fmAbout->close();
    });
    Parts().btAbout->trigger(); // modal until the timer closes it
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipRunning, HangMs);
    QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, HangMs);

    // A new match asked for while the computer has a tile marked: nothing of its turn survives.
    for (int turn = 0; turn < MaxTurns && !MainForm->Mark()->isVisible(); ++turn) {
        if (fmAnno->isVisible() && Game().State().CurrentSide == zel::sdRoaches) PersonsTurn();
        QTRY_VERIFY_WITH_TIMEOUT(
            MainForm->Mark()->isVisible() ||
                (fmAnno->isVisible() && Game().State().CurrentSide == zel::sdRoaches),
            8000);
    }
    QVERIFY(MainForm->Mark()->isVisible());
    Parts().N3->trigger();
    QVERIFY(fmRestart->isVisible());
    Click(fmRestart->btDa);
    QTRY_VERIFY(NamesForm->isVisible());
    QTest::qWait(TComputerSeat::MarkMs + TComputerSeat::ThinkMs);
    QVERIFY(!Parts().tmRip->isActive());
    QCOMPARE(Game().State().Phase, zel::tpNamesEntry);
    Click(NamesForm->btPlay);
    QVERIFY(!Computer().StepPending());
    QVERIFY(!MainForm->Mark()->isVisible());
    QCOMPARE(Game().State().CurrentSide, zel::sdRoaches);
    QCOMPARE(Game().State().Energy[zel::sdFlies], zel::StartEnergy);
    QTest::qWait(1500);
    QVERIFY2(fmAnno->isVisible(), "the person's handover waits for the person");
    QCOMPARE(Game().State().Phase, zel::tpHandover);
}

QTEST_MAIN(TstComputer)
#include "tst_computer.moc"
