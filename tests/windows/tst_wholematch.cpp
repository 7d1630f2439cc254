// SPDX-License-Identifier: GPL-3.0-or-later
// One whole match played through the windows as a user would: names typed, "Играть !", "OK",
// "ПУСК", "СТОП", tiles clicked on the field, handovers, the winner window and "Еще раз".
// The random source is fixed, so the match always goes the same way; a replay of the same
// moves through the core alone must end identically.

#include <QScrollBar>
#include <QTest>

#include <vector>

#include "core/Rip.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"

using namespace zel::win;
using zel::sdFlies;
using zel::sdRoaches;
using namespace zel::win::testing;

namespace {

// The energies the match is shortened to, set right after the deal.
constexpr int ShortEnergy = 6;
constexpr int MaxRips = 60;

struct TMove {
    int Col = -1;
    int Row = -1;
};

bool TakesInsect(const zel::TTileGrid& grid, int col, int row) {
    for (const zel::TCell& t : zel::RipTargets(grid, col, row))
        if (!zel::IsPlain(grid[zel::CellIndex(t.Col, t.Row)])) return true;
    return false;
}

// The move both players make: the first plain tile, column by column from the left, that
// takes no insect with it; failing that, the first plain tile.
TMove ChooseTile(const zel::TTileGrid& grid) {
    TMove first;
    for (int c = 0; c < zel::FieldCols; ++c)
        for (int r = 0; r < zel::FieldRows; ++r) {
            if (!zel::IsPlain(grid[zel::CellIndex(c, r)])) continue;
            if (!TakesInsect(grid, c, r)) return {c, r};
            if (first.Col < 0) first = {c, r};
        }
    return first;
}

struct TReplay {
    std::vector<TMove> Moves;
    std::vector<int> Sides;
    zel::TMatchState End;
};

// The same match through the core alone, from the dealt position.
TReplay ReplayInCore(const zel::TMatchState& dealt) {
    zel::TScriptedRandom random(99);
    zel::TMatch core(random);
    core.MutableState() = dealt;
    TReplay replay;
    for (int guard = 0; guard < MaxRips && core.State().Phase != zel::tpMatchOver; ++guard) {
        core.AcknowledgeHandover();
        core.BeginDraw();
        core.EndDraw();
        while (core.State().Phase == zel::tpRipping) {
            const TMove cell = ChooseTile(core.State().Grid);
            replay.Moves.push_back(cell);
            replay.Sides.push_back(core.State().CurrentSide);
            if (!core.BeginRip(cell.Col, cell.Row)) return replay;
            core.CompleteRip(cell.Col, cell.Row);
        }
    }
    replay.End = core.State();
    return replay;
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

bool AllNavy(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (zel::view::Navy & 0xffffff)) return false;
    return true;
}

} // namespace

class TstWholeMatch : public QObject {
    Q_OBJECT
  private slots:
    void wholeMatch();
};

void TstWholeMatch::wholeMatch() {
    TTestProgram program(20261216);
    QVERIFY(program.Created);
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QApplication::setActiveWindow(NamesForm);

    QTest::keyClicks(NamesForm->Edit1, QStringLiteral("roach"));
    QTest::keyClick(NamesForm->Edit1, Qt::Key_Return); // Enter moves on to the second name
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fly"));
    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("FLY"));
    Click(NamesForm->btPlay);
    QVERIFY(fmAnno->isVisible());

    // Shortened match: both energies set low right after the deal (the only change made
    // behind the windows' back).
    Game().MutableState().Energy[sdRoaches] = ShortEnergy;
    Game().MutableState().Energy[sdFlies] = ShortEnergy;
    const zel::TMatchState dealt = Game().State();
    const TReplay expected = ReplayInCore(dealt);
    QVERIFY(expected.End.Phase == zel::tpMatchOver);
    QVERIFY2(expected.Moves.size() >= 3, "a match of several turns");

    std::vector<TMove> moves;
    std::vector<int> sides;
    int handovers = 0;
    const QString names[2] = {QStringLiteral("ROACH"), QStringLiteral("FLY")};
    while (!fmWinner->isVisible()) {
        QVERIFY(moves.size() < MaxRips);
        // Handover: the player to move is named in the side's colour.
        const int side = Game().State().CurrentSide;
        QVERIFY(fmAnno->isVisible());
        QCOMPARE(fmAnno->PlName->text(), names[side]);
        QCOMPARE(Parts().StatusBar1->PanelText(0), names[side]);
        QCOMPARE(fmAnno->PlName->palette().color(QPalette::WindowText),
                 side == 0 ? QColor(0, 0, 128) : QColor(128, 0, 0));
        Click(fmAnno->Button1);
        ++handovers;
        QVERIFY(!Parts().ScrollBox->isEnabled());

        // The draw, stopped before its first tick: one rip this turn.
        Click(XForm->btPusk);
        QCOMPARE(XForm->btPusk->text(), QStringLiteral("СТОП"));
        Click(XForm->btPusk);
        QVERIFY(Parts().ScrollBox->isEnabled());
        QCOMPARE(XForm->numZel->Progress(), 1);

        while (Game().State().Phase == zel::tpRipping) {
            const TMove cell = ChooseTile(Game().State().Grid);
            QVERIFY(cell.Col >= 0);
            const QPoint at(cell.Col * 56 + 27, cell.Row * 56 + 27);
            Parts().ScrollBox->ensureVisible(at.x(), at.y());
            moves.push_back(cell);
            sides.push_back(side);
            QTest::mouseClick(Parts().imField, Qt::LeftButton, {}, at);
            QCOMPARE(Game().State().Phase, zel::tpRipRunning);
            QVERIFY(!Parts().imField->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, 10000);
        }
    }

    // The windows played exactly the core's match.
    QCOMPARE(moves.size(), expected.Moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        QCOMPARE(moves[i].Col, expected.Moves[i].Col);
        QCOMPARE(moves[i].Row, expected.Moves[i].Row);
        QCOMPARE(sides[i], expected.Sides[i]);
    }
    QCOMPARE(handovers, static_cast<int>(moves.size()));
    const zel::TMatchState& end = Game().State();
    QCOMPARE(end.Energy[sdRoaches], expected.End.Energy[sdRoaches]);
    QCOMPARE(end.Energy[sdFlies], expected.End.Energy[sdFlies]);
    QVERIFY(end.Grid == expected.End.Grid);

    qInfo("%d rips, energies at the end %d : %d", int(moves.size()), end.Energy[sdRoaches],
          end.Energy[sdFlies]);

    // The winner window names the outcome.
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(!XForm->isEnabled());
    const bool draw = end.Energy[sdRoaches] == 0 && end.Energy[sdFlies] == 0;
    const QString winner =
        draw ? QStringLiteral("ВЕЛИКОЛЕПНО !") : names[end.Energy[sdRoaches] == 0];
    QCOMPARE(fmWinner->WinnersName->text(), winner);
    QCOMPARE(fmWinner->pob->text(),
             draw ? QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !") : QStringLiteral("ВЫ ПОБЕДИЛИ !"));

    // "Еще раз": a plain navy field behind the names window, which keeps the names.
    Click(fmWinner->btNewGame);
    QVERIFY(!fmWinner->isVisible());
    QVERIFY(AllNavy(MainForm->FieldCanvas().Render()));
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QCOMPARE(NamesForm->Edit1->text(), QStringLiteral("ROACH"));
    QCOMPARE(NamesForm->Edit2->text(), QStringLiteral("FLY"));
}

QTEST_MAIN(TstWholeMatch)
#include "tst_wholematch.moc"
