// SPDX-License-Identifier: GPL-3.0-or-later
// The seats at the table, seen from the match flow: what a seat is told of its turn and of the
// other side's, and that its answers go the way a person's clicks go; the demonstration, the
// computer on both seats; the hint, the choice of the computer at its strongest framed for a
// person.

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <optional>

#include "core/Computer.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldImage.h"

using namespace zel::win;
using namespace zel::win::testing;
using zel::sdFlies;
using zel::sdRoaches;

namespace {

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The first plain tile from the top-left, column by column.
zel::TCell FirstPlain(const zel::TMatchState& state) {
    for (int col = 0; col < zel::FieldCols; ++col)
        for (int row = 0; row < zel::FieldRows; ++row)
            if (zel::IsPlain(state.Grid[zel::CellIndex(col, row)])) return {col, row};
    return {0, 0};
}

// A seat that writes down what it is told and answers at once through the flow, tearing the
// first plain tile; the draw is stopped before its first tick (one rip).
class TRecordingSeat : public ISeat {
  public:
    explicit TRecordingSeat(TMatchFlow& flow) : Flow(flow) {}
    QStringList Log;

    bool TakesLocalInput() const override { return false; }
    void MatchStarting() override { Log << "match"; }
    void HandoverShown() override {
        Log << "handover";
        Flow.AcknowledgeHandover();
    }
    void DrawAwaited() override {
        Log << "draw awaited";
        Flow.PressDraw();
    }
    void DrawRunning() override {
        Log << "draw running";
        Flow.PressDraw();
    }
    void RipsLeft(int ripsLeft) override {
        Log << QStringLiteral("rips %1").arg(ripsLeft);
        const zel::TCell cell = FirstPlain(Flow.Match().State());
        Log << QStringLiteral("rip %1,%2").arg(cell.Col).arg(cell.Row);
        Flow.Rip(cell.Col, cell.Row);
    }
    void OpponentActed(const TSeatAction& action) override {
        switch (action.Kind) {
        case TSeatAction::saHandoverAcknowledged:
            Log << "they: handover";
            break;
        case TSeatAction::saDrawStarted:
            Log << "they: draw started";
            break;
        case TSeatAction::saDrawStopped:
            Log << QStringLiteral("they: drew %1").arg(action.RipsDrawn);
            break;
        case TSeatAction::saRip:
            Log << QStringLiteral("they: rip %1,%2").arg(action.Col).arg(action.Row);
            break;
        }
    }
    void Stop() override { Log << "stop"; }

  private:
    TMatchFlow& Flow;
};

void StartMatchWithNames() {
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    NamesForm->Edit1->setText(QStringLiteral("ROACH"));
    NamesForm->Edit2->setText(QStringLiteral("FLY"));
    Click(NamesForm->btPlay);
}

// The person's turn up to the rips: "OK", "ПУСК", "СТОП" at once (one rip).
void PersonDraws() {
    QTRY_VERIFY(fmAnno->isVisible());
    Click(fmAnno->Button1);
    Click(XForm->btPusk);
    Click(XForm->btPusk);
    QCOMPARE(Game().State().Phase, zel::tpRipping);
}

void PersonRips(zel::TCell cell) {
    const QPoint at(cell.Col * 56 + 27, cell.Row * 56 + 27);
    Parts().ScrollBox->ensureVisible(at.x(), at.y());
    QTest::mouseClick(Parts().imField, Qt::LeftButton, {}, at);
    QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, 10000);
}

} // namespace

class TstSeats : public QObject {
    Q_OBJECT
  private slots:
    void seatIsToldItsTurnAndTheOthers();
    void demonstrationPlaysAWholeMatch();
    void keyEndsDemonstration();
    void demoOnTheCommandLine();
    void hintFramesTheStrongestsTile();
};

void TstSeats::seatIsToldItsTurnAndTheOthers() {
    TTestProgram program(31);
    QVERIFY(program.Created);
    TRecordingSeat seat(*Flow());
    Flow()->SetFixedSeat(sdFlies, &seat);
    StartMatchWithNames();
    QTRY_COMPARE(seat.Log, QStringList{"match"});

    // The person's turn: the seat hears each step of it.
    PersonDraws();
    const zel::TCell personal = FirstPlain(Game().State());
    PersonRips(personal);

    // Its own turn runs through the flow at once, the button kept from the person.
    QVERIFY(!XForm->btPusk->isEnabled() || Game().State().CurrentSide == sdRoaches);
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().CurrentSide, sdRoaches, 10000);
    QTRY_VERIFY(seat.Log.size() > 9);
    const QStringList expected{
        "match",
        "they: handover",
        "they: draw started",
        "they: drew 1",
        QStringLiteral("they: rip %1,%2").arg(personal.Col).arg(personal.Row),
        "handover",
        "draw awaited",
        "draw running",
        "rips 1",
    };
    QCOMPARE(seat.Log.mid(0, expected.size()), expected);
    QVERIFY(seat.Log[expected.size()].startsWith("rip "));
    QCOMPARE(seat.Log.size(), expected.size() + 1);
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(fmAnno->PlName->text(), QStringLiteral("ROACH"));
    QVERIFY(OwnEnabled(XForm->btPusk));
    Flow()->SetFixedSeat(sdFlies, nullptr);
}

void TstSeats::demonstrationPlaysAWholeMatch() {
    TTestProgram program(808);
    QVERIFY(program.Created);
    QVERIFY(Parts().btDemo->isEnabled());
    Parts().btDemo->trigger();
    Flow()->namestimer->start(); // the opener is stopped under test
    QTRY_VERIFY(Room()->Demonstration.Running());
    QVERIFY(!NamesForm->isVisible());
    QCOMPARE(Parts().pl1energyname->text(), TDemonstration::Name1);
    QCOMPARE(Parts().pl2energyname->text(), TDemonstration::Name2);
    QVERIFY(Flow()->Seats().ComputerPlays(sdRoaches) && Flow()->Seats().ComputerPlays(sdFlies));
    // A shorter match: both at about half their points.
    Game().MutableState().Energy = {120, 120};

    int handovers = 0;
    bool wasAnno = false;
    QElapsedTimer clock;
    clock.start();
    while (!fmWinner->isVisible() && clock.elapsed() < 120000) {
        // Nobody presses anything: the handover windows close by themselves.
        if (fmAnno->isVisible() && !wasAnno) ++handovers;
        wasAnno = fmAnno->isVisible();
        QVERIFY(!Parts().btHint->isEnabled());
        QTest::qWait(50);
    }
    QVERIFY(fmWinner->isVisible());
    qInfo("demonstration: %d handovers, energies %d : %d, %lld ms", handovers,
          Game().State().Energy[sdRoaches], Game().State().Energy[sdFlies], clock.elapsed());
    QVERIFY(handovers >= 2);
    QVERIFY(!Room()->Demonstration.Running());
    const auto& end = Game().State();
    QVERIFY(end.Energy[sdRoaches] == 0 || end.Energy[sdFlies] == 0 ||
            !zel::ChooseRip(zel::pkGreedy, end, Game().Random()));
    const QString name = fmWinner->WinnersName->text();
    QVERIFY2(name == TDemonstration::Name1 || name == TDemonstration::Name2 ||
                 name == TfmWinner::TextDrawName,
             qPrintable(name));
    // "Еще раз" as after any match: the names window, the person's game again.
    Click(fmWinner->btNewGame);
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!Room()->Demonstration.Running());
}

void TstSeats::keyEndsDemonstration() {
    TTestProgram program(9);
    QVERIFY(program.Created);
    Parts().btDemo->trigger();
    Flow()->namestimer->start();
    QTRY_VERIFY(Room()->Demonstration.Running());
    // Into the computer's rips, then any key.
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpRipping, 6000);
    QTest::keyClick(MainForm, Qt::Key_A);
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!Room()->Demonstration.Running());
    QVERIFY(!fmAnno->isVisible());
    QCOMPARE(Game().State().Phase, zel::tpNamesEntry);
    // Nothing of it plays on behind the names window.
    QTest::qWait(TComputerSeat::ThinkMs + TComputerSeat::MarkMs + 100);
    QCOMPARE(Game().State().Phase, zel::tpNamesEntry);
    QVERIFY(!Parts().tmRip->isActive());
    QVERIFY(!XForm->RandTimer->isActive());

    // F2 during one ends it straight in the names window.
    NamesForm->hide();
    Flow()->namestimer->stop();
    MainForm->setEnabled(true);
    Parts().btDemo->trigger();
    Flow()->namestimer->start();
    QTRY_VERIFY(Room()->Demonstration.Running());
    QTRY_COMPARE_WITH_TIMEOUT(Game().State().Phase, zel::tpAwaitDraw, 4000);
    Parts().N3->trigger();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!fmRestart->isVisible());
    QVERIFY(!Room()->Demonstration.Running());
}

void TstSeats::demoOnTheCommandLine() {
    const auto asked = [](std::vector<const char*> args) {
        args.insert(args.begin(), "zelvary");
        return DemonstrationAsked(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    };
    QVERIFY(asked({"--demo"}));
    QVERIFY(!asked({}));
    QVERIFY(QString::fromUtf8(UsageText).contains("--demo"));

    // Asked before the message loop, it comes instead of the names window.
    TTestProgram program(4, noRunning);
    QVERIFY(program.Created);
    Room()->Demonstration.Start();
    QTRY_VERIFY(Room()->Demonstration.Running());
    QVERIFY(!NamesForm->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(XForm->btPusk->text() == TXForm::CaptionStop, 4000);
}

void TstSeats::hintFramesTheStrongestsTile() {
    TTestProgram program(55);
    QVERIFY(program.Created);
    StartMatchWithNames();
    QVERIFY(!Parts().btHint->isEnabled());
    QTRY_VERIFY(fmAnno->isVisible());
    Click(fmAnno->Button1);
    Click(XForm->btPusk);
    QVERIFY(!Parts().btHint->isEnabled()); // the draw runs
    Click(XForm->btPusk);
    QVERIFY(Parts().btHint->isEnabled());

    zel::TSeededRandom same(THint::HintSeed);
    const std::optional<zel::TCell> master =
        zel::ChooseRip(zel::StrengthPlayer(zel::MaxStrength), Game().State(), same);
    QVERIFY(master);
    // H on the main window, as in a Cyrillic layout ("р" on that key).
    MainForm->activateWindow();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("р"));
    QApplication::sendEvent(MainForm, &key);
    QTRY_VERIFY(MainForm->Mark()->isVisible()); // once weighed on the hint's worker
    QCOMPARE(MainForm->Mark()->geometry().topLeft(), QPoint(master->Col * 56, master->Row * 56));
    QCOMPARE(Parts().StatusBar1->PanelText(zel::view::spMessage),
             TMainForm::HintPrefix +
                 QStringLiteral("Столбец %1, ряд %2").arg(master->Col + 1).arg(master->Row + 1));
    QCOMPARE(Game().State().Phase, zel::tpRipping); // nothing torn
    QTest::qWait(THint::HintMs - 300);
    QVERIFY(MainForm->Mark()->isVisible());
    QTRY_VERIFY(!MainForm->Mark()->isVisible());

    // The menu's item does the same; with the last rip made it is off again.
    Parts().btHint->trigger();
    QTRY_VERIFY(MainForm->Mark()->isVisible());
    PersonRips(*master);
    QVERIFY(!Parts().btHint->isEnabled());
}

QTEST_MAIN(TstSeats)
#include "tst_seats.moc"
