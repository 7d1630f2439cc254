// SPDX-License-Identifier: GPL-3.0-or-later
// "Всё поле": on a screen large enough the main window shows the whole field without scroll
// bars, and switching it off gives back the large layout exactly; elsewhere the item is off.

#include <QScrollBar>
#include <QTest>

#include "tests/windows/WindowFixture.h"
#include "view/FieldCanvas.h"
#include "view/FieldImage.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Stands in for the real screen while it lives. Each test declares it before TTestProgram, so the
// size is in place when the windows are built and is dropped only after the program has gone.
struct TScreen {
    explicit TScreen(QSize size) {
        ScreenRectSource = [size] { return QRect(QPoint(0, 0), size); };
    }
    // Goes back to no source at all, not to an earlier one, so two of these must not overlap.
    ~TScreen() { ScreenRectSource = nullptr; }
};

// Everything the layouts set, as text.
QString Layout() {
    const TMainForm& m = *MainForm;
    QStringList parts;
    const auto rect = [&](const char* name, const QWidget* w) {
        const QRect r = w->geometry();
        parts << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(name)
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
    };
    rect("client", Parts(m).Client);
    rect("menu", Parts(m).MainMenu1);
    rect("box", Parts(m).ScrollBox);
    rect("panel", Parts(m).Panel1);
    rect("gauge1", Parts(m).pl1Gauge);
    rect("gauge2", Parts(m).pl2Gauge);
    rect("name1", Parts(m).pl1energyname);
    rect("name2", Parts(m).pl2energyname);
    rect("prompt", Parts(m).oPanel);
    rect("status", Parts(m).StatusBar1);
    // Widths and texts both go in, so nothing between two snapshots that are to match may change
    // the words in the status bar.
    for (int i = 0; i < Parts(m).StatusBar1->PanelCount(); ++i)
        parts << QStringLiteral("panel%1 %2 %3")
                     .arg(i)
                     .arg(Parts(m).StatusBar1->PanelWidth(i))
                     .arg(Parts(m).StatusBar1->PanelText(i));
    rect("side", XForm);
    rect("rips", XForm->numZel);
    // The scale is taken by its size and a hash of its pixel bytes, which tells apart two pictures
    // of the same size.
    const QImage& scale = XForm->splImage->Picture();
    parts << QStringLiteral("scale %1x%2 %3")
                 .arg(scale.width())
                 .arg(scale.height())
                 .arg(qHashBits(scale.constBits(), scale.sizeInBytes()));
    parts << QStringLiteral("window %1x%2").arg(m.width()).arg(m.height());
    return parts.join(QStringLiteral("\n"));
}

// Sends the signal of a menu about to open without opening one. The tests call it before they look
// at whether the item is enabled.
void OpenOptions() {
    emit Parts().N6->aboutToShow();
}

} // namespace

class TstWholeField : public QObject {
    Q_OBJECT
  private slots:
    void showsTheWholeFieldAndComesBack();
    void offWhereTheScreenIsTooSmall_data();
    void offWhereTheScreenIsTooSmall();
    void smallLayoutSwitchesItOff();
};

void TstWholeField::showsTheWholeFieldAndComesBack() {
    TScreen screen({1920, 1080});
    TTestProgram program;
    QVERIFY(program.Created);
    // Docks the panel at once instead of waiting for the timer, since the panel's place is part of
    // the snapshot below and of the one it is compared with.
    XForm->Timer1Timer();
    QVERIFY(!Parts().btWholeField->isChecked());
    QCOMPARE(Parts().btWholeField->text(), QStringLiteral("Всё поле"));
    QVERIFY(Parts().btWholeField->isCheckable());
    QVERIFY(Parts().N6->actions().contains(Parts().btWholeField));
    const QString large = Layout();

    OpenOptions();
    QVERIFY(Parts().btWholeField->isEnabled());
    Parts().btWholeField->trigger();
    QVERIFY(Parts().btWholeField->isChecked());
    XForm->Timer1Timer();
    const QSize view = Parts().ScrollBox->viewport()->size();
    QVERIFY2(view.width() >= 1120 && view.height() >= 560,
             qPrintable(QStringLiteral("%1x%2").arg(view.width()).arg(view.height())));
    // A bar's range and its visibility are separate things, so both are checked: nothing left to
    // scroll, and no bar taking up room.
    QCOMPARE(Parts().ScrollBox->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(Parts().ScrollBox->verticalScrollBar()->maximum(), 0);
    QVERIFY(!Parts().ScrollBox->horizontalScrollBar()->isVisible());
    QVERIFY(!Parts().ScrollBox->verticalScrollBar()->isVisible());
    const int w = Parts().Client->width();
    QCOMPARE(Parts().ScrollBox->width(), w);
    QCOMPARE(Parts().Panel1->width(), w);
    QCOMPARE(Parts().StatusBar1->width(), w);
    QCOMPARE(Parts().MainMenu1->width(), w);
    // Below the field, as in the large layout: the gap, the energy panel, the status bar.
    QCOMPARE(Parts().Client->height() - Parts().ScrollBox->height(), 489 - 451);
    QCOMPARE(Parts().pl1Gauge->width(), Parts().pl2Gauge->width());
    // right() is the last column inside, so w - 2 leaves one free column, w - 1, at the client's
    // edge.
    QCOMPARE(Parts().pl2Gauge->geometry().right(), w - 2);
    QCOMPARE(Parts().pl1energyname->geometry(), Parts().pl1Gauge->geometry());
    QCOMPARE(Parts().pl2energyname->geometry(), Parts().pl2Gauge->geometry());
    QVERIFY(Parts().StatusBar1->PanelWidth(2) > 190);
    // The side panel docks as tall as the window, its gauge and scale with it.
    QCOMPARE(XForm->height(), MainForm->OuterSize().height());
    QCOMPARE(XForm->numZel->height(), XForm->height() - 105);
    // All of it on the screen, the side panel beside it.
    const QRect outer(MainForm->frameGeometry().topLeft(), MainForm->OuterSize());
    QVERIFY(QRect(0, 0, 1920, 1080).contains(outer));
    // The panel changes sides with the turn, so 56 columns are kept free on both. A right() of
    // 1863 passes, as 1863 + 56 is 1919, the last column of the screen; 1864 fails.
    QVERIFY(outer.left() >= 56 && outer.right() + 56 < 1920);

    Parts().btWholeField->trigger();
    QVERIFY(!Parts().btWholeField->isChecked());
    XForm->Timer1Timer();
    QCOMPARE(Layout(), large);
    QTRY_VERIFY(Parts().ScrollBox->horizontalScrollBar()->isVisible());
    QCOMPARE(Parts().ScrollBox->horizontalScrollBar()->maximum(),
             1120 - Parts().ScrollBox->viewport()->width());
}

// Each row falls short in its own way. 1024 is narrower than the field's 1120. 1280x600 is wide
// enough, but the field's 560 and the 38 below it leave only 2 for menu and frame. 1230 just
// misses 1232, the field with 56 kept on both sides.
void TstWholeField::offWhereTheScreenIsTooSmall_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x600") << QSize(1280, 600);
    QTest::newRow("1230x1024") << QSize(1230, 1024);
}

void TstWholeField::offWhereTheScreenIsTooSmall() {
    QFETCH(QSize, size);
    TScreen screen(size);
    TTestProgram program;
    QVERIFY(program.Created);
    const QString large = Layout();
    OpenOptions();
    QVERIFY(!Parts().btWholeField->isEnabled());
    // Should a click get through all the same, nothing changes.
    Parts().btWholeField->setEnabled(true);
    // A checkable action toggles before its handler runs, so the handler itself has to refuse,
    // uncheck the item and disable it again.
    Parts().btWholeField->trigger();
    QVERIFY(!Parts().btWholeField->isChecked());
    QVERIFY(!Parts().btWholeField->isEnabled());
    QCOMPARE(Layout(), large);
}

void TstWholeField::smallLayoutSwitchesItOff() {
    TScreen screen({1920, 1080});
    TTestProgram program;
    QVERIFY(program.Created);
    Parts().btLowRes->trigger();
    // The reference is the small layout reached straight from the large one. Coming from the whole
    // field must give the same text, with no stretched width left behind.
    const QString small = Layout();
    Parts().btHiRes->trigger();
    OpenOptions();
    Parts().btWholeField->trigger();
    QVERIFY(Parts().btWholeField->isChecked());
    Parts().btLowRes->trigger();
    QVERIFY(!Parts().btWholeField->isChecked());
    QCOMPARE(Layout(), small);
    OpenOptions();
    QVERIFY(!Parts().btWholeField->isEnabled()); // not over the small layout
}

QTEST_MAIN(TstWholeField)
#include "tst_wholefield.moc"
