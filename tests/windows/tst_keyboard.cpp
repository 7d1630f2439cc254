// SPDX-License-Identifier: GPL-3.0-or-later
// A turn played from the keyboard alone through the real windows: the names window's Tab order
// and Space, Enter on "OK", Space for "ПУСК" and "СТОП", the arrows, "?" and Enter on the field;
// the menu's accelerators and shortcuts.

#include <QScrollBar>
#include <QTest>

#include "core/Rip.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "view/FieldInput.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// The first plain tile, column by column from the left.
zel::TCell FirstPlain(const zel::TTileGrid& grid) {
    for (int c = 0; c < zel::FieldCols; ++c)
        for (int r = 0; r < zel::FieldRows; ++r)
            if (zel::IsPlain(grid[zel::CellIndex(c, r)])) return {std::uint8_t(c), std::uint8_t(r)};
    return {};
}

// The last cell holding an insect or a hole, from the right.
zel::TCell LastUseless(const zel::TTileGrid& grid) {
    for (int c = zel::FieldCols - 1; c >= 0; --c)
        for (int r = zel::FieldRows - 1; r >= 0; --r)
            if (!zel::IsPlain(grid[zel::CellIndex(c, r)]))
                return {std::uint8_t(c), std::uint8_t(r)};
    return {};
}

QWidget* Focused() {
    return QApplication::focusWidget();
}

// Arrow keys from the cursor's cell to the target, the short way round.
void MoveCursorTo(zel::TCell target) {
    const zel::TCell at = Parts().imField->CursorCell();
    const int dc = (target.Col - at.Col + zel::FieldCols) % zel::FieldCols;
    const int dr = (target.Row - at.Row + zel::FieldRows) % zel::FieldRows;
    for (int i = 0; i < std::min(dc, zel::FieldCols - dc); ++i)
        QTest::keyClick(MainForm, dc <= zel::FieldCols / 2 ? Qt::Key_Right : Qt::Key_Left);
    for (int i = 0; i < std::min(dr, zel::FieldRows - dr); ++i)
        QTest::keyClick(MainForm, dr <= zel::FieldRows / 2 ? Qt::Key_Down : Qt::Key_Up);
}

// Whether the whole cell shows in the scroll box's viewport.
bool CellInView(zel::TCell cell) {
    const QRect r = zel::view::TFieldImage::CellRect(cell);
    const QRect shown(Parts().imField->mapTo(Parts().ScrollBox->viewport(), r.topLeft()), r.size());
    const bool in = Parts().ScrollBox->viewport()->rect().contains(shown);
    if (!in)
        qWarning() << "cell" << r << "shows at" << shown << "in"
                   << Parts().ScrollBox->viewport()->rect();
    return in;
}

// Up to the handover window of the first turn: a name, Tab, the other name, Tab, Space.
void NamesByKeys() {
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QApplication::setActiveWindow(NamesForm);
    QCOMPARE(Focused(), NamesForm->Edit1);
    QTest::keyClicks(Focused(), QStringLiteral("roach"));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), NamesForm->Edit2);
    QTest::keyClicks(Focused(), QStringLiteral("fly"));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), static_cast<QWidget*>(NamesForm->btPlay));
    QTest::keyClick(Focused(), Qt::Key_Space);
    QVERIFY(!NamesForm->isVisible());
    QVERIFY(fmAnno->isVisible());
    QCOMPARE(Parts().pl1energyname->text(), QStringLiteral("ROACH"));
    QCOMPARE(Parts().pl2energyname->text(), QStringLiteral("FLY"));
}

// The names window's controls by their names.
QWidget* NamesControl(const QString& name) {
    const std::pair<const char*, QWidget*> controls[] = {
        {"Edit1", NamesForm->Edit1},           {"Edit2", NamesForm->Edit2},
        {"btPlay", NamesForm->btPlay},         {"btExit", NamesForm->btExit},
        {"cbOpponent", NamesForm->cbOpponent}, {"cbSide", NamesForm->cbSide},
        {"btNetwork", NamesForm->btNetwork},   {"Button1", NamesForm->Button1}};
    for (const auto& [n, control] : controls)
        if (name == QLatin1String(n)) return control;
    return nullptr;
}

QString NameOf(QWidget* control) {
    for (const char* n :
         {"Edit1", "Edit2", "btPlay", "btExit", "cbOpponent", "cbSide", "btNetwork", "Button1"})
        if (NamesControl(QLatin1String(n)) == control) return QLatin1String(n);
    return control ? control->metaObject()->className() : QStringLiteral("nothing");
}

} // namespace

class TstKeyboard : public QObject {
    Q_OBJECT
  private slots:
    void namesWindowOrder_data();
    void namesWindowOrder();
    void turnByKeys();
    void keysDoNothingBeforeStop();
    void mousePressHidesTheCursor();
    void menuAcceleratorsAndShortcuts();
};

// Tab goes round the names window in the design's order, the names, "Играть !", "Выход", and
// only then the opponent's row and "Сетевая игра…"; the covered default button closes the round.
// A name the computer holds, and the side while a person plays opposite, are passed over.
void TstKeyboard::namesWindowOrder_data() {
    QTest::addColumn<int>("opponent"); // the row's item: 0 a person, 1..3 the computer
    QTest::addColumn<int>("side");     // the person's side against the computer
    QTest::addColumn<QStringList>("round");
    QTest::newRow("two players") << 0 << 0
                                 << QStringList{"Edit1",      "Edit2",     "btPlay",  "btExit",
                                                "cbOpponent", "btNetwork", "Button1", "Edit1"};
    QTest::newRow("the computer plays the flies")
        << 2 << 0 << QStringList{"Edit1",  "btPlay",    "btExit",  "cbOpponent",
                                 "cbSide", "btNetwork", "Button1", "Edit1"};
    QTest::newRow("the computer plays the roaches")
        << 3 << 1 << QStringList{"Edit2",  "btPlay",    "btExit",  "cbOpponent",
                                 "cbSide", "btNetwork", "Button1", "Edit2"};
}

void TstKeyboard::namesWindowOrder() {
    QFETCH(int, opponent);
    QFETCH(int, side);
    QFETCH(QStringList, round);
    TTestProgram program(5);
    QVERIFY(program.Created);
    // The row chosen in the last names window holds when the next one opens.
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    NamesForm->cbOpponent->setCurrentIndex(opponent);
    NamesForm->cbSide->setCurrentIndex(side);
    NamesForm->hide();
    Flow()->namestimer->start();
    QTRY_VERIFY(NamesForm->isVisible());
    QApplication::setActiveWindow(NamesForm);
    QCOMPARE(NameOf(Focused()), round.front());
    for (int i = 1; i < round.size(); ++i) {
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(NameOf(Focused()), round[i]);
    }
    // Back the same way.
    for (int i = round.size() - 2; i >= 0; --i) {
        QTest::keyClick(Focused(), Qt::Key_Backtab);
        QCOMPARE(NameOf(Focused()), round[i]);
    }
    // The first name, Tab past any second one, Space: the match starts.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    if (opponent == 0) QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), static_cast<QWidget*>(NamesForm->btPlay));
    QTest::keyClick(Focused(), Qt::Key_Space);
    QVERIFY(!NamesForm->isVisible());
    QVERIFY(Game().State().Phase != zel::tpNamesEntry);
}

void TstKeyboard::turnByKeys() {
    TTestProgram program(20261217);
    QVERIFY(program.Created);
    NamesByKeys();

    QApplication::setActiveWindow(fmAnno);
    QTest::keyClick(fmAnno, Qt::Key_Return);
    QVERIFY(!fmAnno->isVisible());
    QCOMPARE(Game().State().Phase, zel::tpAwaitDraw);

    // Space: "ПУСК", then "СТОП"; the field opens.
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(MainForm, Qt::Key_Space);
    QCOMPARE(XForm->btPusk->text(), QStringLiteral("СТОП"));
    QCOMPARE(Game().State().Phase, zel::tpDrawing);
    QTest::keyClick(MainForm, Qt::Key_Space);
    QCOMPARE(Game().State().Phase, zel::tpRipping);
    QVERIFY(Parts().ScrollBox->isEnabled());
    QVERIFY(!XForm->btPusk->isEnabled());
    const int rips = Game().State().RipsLeft;

    // The first arrow shows the cursor; Enter and "?" do nothing until then.
    QVERIFY(!Parts().imField->CursorShown());
    QTest::keyClick(MainForm, Qt::Key_Return);
    QCOMPARE(Game().State().Phase, zel::tpRipping);
    QTest::keyClick(MainForm, Qt::Key_Down);
    QVERIFY(Parts().imField->CursorShown());
    QCOMPARE(Parts().imField->CursorCell(), (zel::TCell{0, 0}));

    // Far to the right and bottom: the scroll box follows the cursor.
    const zel::TCell useless = LastUseless(Game().State().Grid);
    MoveCursorTo(useless);
    QCOMPARE(Parts().imField->CursorCell(), useless);
    QVERIFY(CellInView(useless));
    QTest::keyClick(MainForm, Qt::Key_Question, Qt::ShiftModifier);
    const zel::TTileKind kind = Game().State().Grid[zel::CellIndex(useless.Col, useless.Row)];
    QCOMPARE(Parts().StatusBar1->PanelText(zel::view::spMessage),
             zel::view::DescribeCell(kind, Game().State().CurrentSide));
    QTest::keyClick(MainForm, Qt::Key_Return);
    QCOMPARE(Parts().StatusBar1->PanelText(zel::view::spMessage), zel::view::MsgUseless);
    QCOMPARE(Game().State().Phase, zel::tpRipping);

    // The context-menu key describes as "?" does; the scroll box's own focus passes keys on.
    Parts().ScrollBox->setFocus();
    QTest::keyClick(Parts().ScrollBox, Qt::Key_Menu);
    QCOMPARE(Parts().StatusBar1->PanelText(zel::view::spMessage),
             zel::view::DescribeCell(kind, Game().State().CurrentSide));

    // Rip a plain tile with Enter: the same rip a left click makes.
    const zel::TCell plain = FirstPlain(Game().State().Grid);
    MoveCursorTo(plain);
    QVERIFY(CellInView(plain));
    QTest::keyClick(Parts().ScrollBox, Qt::Key_Return);
    QCOMPARE(Game().State().Phase, zel::tpRipRunning);
    QCOMPARE(MainForm->SelCol(), plain.Col);
    QCOMPARE(MainForm->SelRow(), plain.Row);
    QVERIFY(Parts().StatusBar1->PanelText(zel::view::spMessage).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(Game().State().Phase != zel::tpRipRunning, 10000);
    QVERIFY(Game().State().RipsLeft == rips - 1 || fmAnno->isVisible());
}

void TstKeyboard::keysDoNothingBeforeStop() {
    TTestProgram program(5);
    QVERIFY(program.Created);
    NamesByKeys();
    fmAnno->Button1->click();
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(MainForm, Qt::Key_Right); // the cursor may be moved about
    QVERIFY(Parts().imField->CursorShown());
    const QString before = Parts().StatusBar1->PanelText(zel::view::spMessage);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Question, Qt::Key_Menu}) {
        QTest::keyClick(MainForm, key);
        QCOMPARE(Game().State().Phase, zel::tpAwaitDraw);
        QCOMPARE(Parts().StatusBar1->PanelText(zel::view::spMessage), before);
    }
    // A held Space presses "ПУСК" once.
    QTest::keyPress(MainForm, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(MainForm, &repeat);
    }
    QTest::keyRelease(MainForm, Qt::Key_Space);
    QCOMPARE(Game().State().Phase, zel::tpDrawing);
    QCOMPARE(XForm->btPusk->text(), QStringLiteral("СТОП"));
    // Behind a dialog Space does nothing.
    QTest::keyClick(MainForm, Qt::Key_F2);
    QVERIFY(fmRestart->isVisible());
    QTest::keyClick(MainForm, Qt::Key_Space);
    QCOMPARE(Game().State().Phase, zel::tpDrawing);
}

void TstKeyboard::mousePressHidesTheCursor() {
    TTestProgram program(5);
    QVERIFY(program.Created);
    NamesByKeys();
    fmAnno->Button1->click();
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(MainForm, Qt::Key_Space);
    QTest::keyClick(MainForm, Qt::Key_Space);
    QTest::keyClick(MainForm, Qt::Key_Left);
    QTest::keyClick(MainForm, Qt::Key_Left);
    QCOMPARE(Parts().imField->CursorCell(), (zel::TCell{19, 0}));
    QTest::mouseClick(Parts().imField, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(!Parts().imField->CursorShown());
    QTest::keyClick(MainForm, Qt::Key_Up);
    QVERIFY(Parts().imField->CursorShown());
    QCOMPARE(Parts().imField->CursorCell(), (zel::TCell{19, 0}));
}

void TstKeyboard::menuAcceleratorsAndShortcuts() {
    TTestProgram program(5);
    QVERIFY(program.Created);
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    QApplication::setActiveWindow(MainForm);

    QTest::keyClick(MainForm, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(fmRestart->isVisible());
    fmRestart->btNet->click();
    QTest::keyClick(MainForm, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(fmExit->isVisible());
    QTest::keyClick(fmExit, Qt::Key_Escape);
    QVERIFY(!fmExit->isVisible());
    // Ctrl+Q from the side panel, as F2 works from it.
    XForm->activateWindow();
    QTest::keyClick(XForm, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(fmExit->isVisible());
    fmExit->btNet->click();

    // Alt and the marked letter open each menu (a Russian keyboard gives the letter itself).
    QApplication::setActiveWindow(MainForm);
    const struct {
        QMenu* Menu;
        char16_t Letter;
    } menus[] = {{Parts().mmGame, u'И'}, {Parts().N6, u'О'}, {Parts().N7, u'С'}};
    for (const auto& m : menus) {
        QTest::sendKeyEvent(QTest::Click, MainForm, Qt::Key(m.Letter),
                            QString(QChar(m.Letter)).toLower(), Qt::AltModifier);
        QTRY_VERIFY(m.Menu->isVisible());
        m.Menu->hide();
    }
}

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
