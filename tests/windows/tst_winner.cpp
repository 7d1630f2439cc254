// SPDX-License-Identifier: GPL-3.0-or-later
// The winner window's words for every outcome: between two people as ever; against the
// computer, the computer's win told as the person's loss, the person's win and a draw as ever.

#include <QTest>

#include "tests/windows/WindowFixture.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {
// In the order the test reads the labels: pob, then StaticText3 to StaticText6. The name above
// them has a column of its own.
const QStringList Congratulations{"ВЫ ПОБЕДИЛИ !", "ПРИМИТЕ ПОЗДРАВЛЕНИЯ",
                                  "ОТ АВТОРА ЭТОЙ ПРОГРАММЫ,", "СВОИХ ВЫЖИВШИХ НАСЕКОМЫХ,",
                                  "И НАСЕКОМОЯДНЫХ ПТИЦ !!!"};
const QStringList Draw{"ВЫ СЫГРАЛИ В НИЧЬЮ !", "ПРИМИТЕ ПОЗДРАВЛЕНИЯ", "ОТ АВТОРА ЭТОЙ ПРОГРАММЫ,",
                       "СВОИХ ВЫЖИВШИХ НАСЕКОМЫХ,", "И НАСЕКОМОЯДНЫХ ПТИЦ !!!"};
const QStringList ComputerWon{"ПОБЕДИЛ !", "А ВЫ ПРОИГРАЛИ.", "НЕ ОГОРЧАЙТЕСЬ: ВАШИ",
                              "ВЫЖИВШИЕ НАСЕКОМЫЕ", "ЖДУТ РЕВАНША !!!"};
} // namespace

class TstWinner : public QObject {
    Q_OBJECT
  private slots:
    // The same outcome needs different words depending on who has that side: a win of player 1,
    // the roaches, is the person's when the computer has the flies and the computer's when it has
    // the roaches. Only a win of the computer takes the caption of defeat; a draw keeps the other.
    void textsForEachOutcome_data() {
        QTest::addColumn<int>("computer"); // the computer's side, or -1: two people
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("caption");
        const QString won = QStringLiteral("Победа !!!"), lost = QStringLiteral("Поражение");
        // Copied to int because a column takes values of its declared type, and the enumerators
        // have types of their own.
        const int p1 = zel::moPlayer1Wins, p2 = zel::moPlayer2Wins, draw = zel::moDraw;
        const int roaches = zel::sdRoaches, flies = zel::sdFlies;
        QTest::newRow("two people, roaches win") << -1 << p1 << "ROACH" << Congratulations << won;
        QTest::newRow("two people, flies win") << -1 << p2 << "FLY" << Congratulations << won;
        QTest::newRow("two people, draw") << -1 << draw << "ВЕЛИКОЛЕПНО !" << Draw << won;
        QTest::newRow("computer flies, it wins")
            << flies << p2 << "КОМПЬЮТЕР" << ComputerWon << lost;
        QTest::newRow("computer flies, the person wins")
            << flies << p1 << "ROACH" << Congratulations << won;
        QTest::newRow("computer flies, draw") << flies << draw << "ВЕЛИКОЛЕПНО !" << Draw << won;
        QTest::newRow("computer roaches, it wins")
            << roaches << p1 << "КОМПЬЮТЕР" << ComputerWon << lost;
        QTest::newRow("computer roaches, the person wins")
            << roaches << p2 << "FLY" << Congratulations << won;
        QTest::newRow("computer roaches, draw")
            << roaches << draw << "ВЕЛИКОЛЕПНО !" << Draw << won;
    }

    void textsForEachOutcome() {
        QFETCH(int, computer);
        QFETCH(int, outcome);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, caption);
        TTestProgram program(3);
        QVERIFY(program.Created);
        std::optional<zel::TSide> computerSide;
        // Sides count from 0, so -1 is free to mean two people and leaves the optional empty.
        if (computer >= 0) computerSide = static_cast<zel::TSide>(computer);
        // An empty optional equals no side, so with two people both keep their own names.
        const auto nameOf = [&](zel::TSide side) -> std::string {
            if (computerSide == side) return "КОМПЬЮТЕР";
            return side == zel::sdRoaches ? "ROACH" : "FLY";
        };
        Game().SetPlayerNames(nameOf(zel::sdRoaches), nameOf(zel::sdFlies));
        // The window as the other outcome left it first: nothing of that stays.
        fmWinner->ShowOutcome(outcome == zel::moDraw ? zel::moPlayer1Wins : zel::moDraw,
                              zel::sdRoaches);
        // For a draw row the window has just shown the roaches' win with the computer as roaches,
        // so the words and caption of defeat must give way; for the other rows it has just shown a
        // draw.
        fmWinner->ShowOutcome(static_cast<zel::TMatchOutcome>(outcome), computerSide);
        QCOMPARE(fmWinner->WinnersName->text(), name);
        const QStringList shown{fmWinner->pob->text(), fmWinner->StaticText3->text(),
                                fmWinner->StaticText4->text(), fmWinner->StaticText5->text(),
                                fmWinner->StaticText6->text()};
        QCOMPARE(shown, lines);
        QCOMPARE(fmWinner->windowTitle(), caption);
        // Every line whole within the window.
        for (QLabel* label :
             {fmWinner->WinnersName, fmWinner->pob, fmWinner->StaticText3, fmWinner->StaticText4,
              fmWinner->StaticText5, fmWinner->StaticText6}) {
            // Checked after the texts are set, as the size hint follows the text: a label narrower
            // than its hint would cut its line.
            QVERIFY(label->width() >= label->sizeHint().width());
            // right() is the last column covered, so it has to stay below the width. The text is
            // printed on failure to tell which label of the loop it was.
            QVERIFY2(label->geometry().right() < fmWinner->width(), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(TstWinner)
#include "tst_winner.moc"
