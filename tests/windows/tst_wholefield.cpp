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

struct TScreen {
    explicit TScreen(QSize size) {
        ScreenRectSource = [size] { return QRect(QPoint(0, 0), size); };
    }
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
    rect("client", m.Client);
    rect("menu", m.MainMenu1);
    rect("box", m.ScrollBox);
    rect("panel", m.Panel1);
    rect("gauge1", m.pl1Gauge);
    rect("gauge2", m.pl2Gauge);
    rect("name1", m.pl1energyname);
    rect("name2", m.pl2energyname);
    rect("prompt", m.oPanel);
    rect("status", m.StatusBar1);
    for (int i = 0; i < m.StatusBar1->PanelCount(); ++i)
        parts << QStringLiteral("panel%1 %2 %3")
                     .arg(i)
                     .arg(m.StatusBar1->PanelWidth(i))
                     .arg(m.StatusBar1->PanelText(i));
    rect("side", XForm);
    rect("rips", XForm->numZel);
    const QImage& scale = XForm->splImage->Picture();
    parts << QStringLiteral("scale %1x%2 %3")
                 .arg(scale.width())
                 .arg(scale.height())
                 .arg(qHashBits(scale.constBits(), scale.sizeInBytes()));
    parts << QStringLiteral("window %1x%2").arg(m.width()).arg(m.height());
    return parts.join(QStringLiteral("\n"));
}

void OpenOptions() {
    emit MainForm->N6->aboutToShow();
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
    XForm->Timer1Timer();
    QVERIFY(!MainForm->btWholeField->isChecked());
    QCOMPARE(MainForm->btWholeField->text(), QStringLiteral("Всё поле"));
    QVERIFY(MainForm->btWholeField->isCheckable());
    QVERIFY(MainForm->N6->actions().contains(MainForm->btWholeField));
    const QString large = Layout();

    OpenOptions();
    QVERIFY(MainForm->btWholeField->isEnabled());
    MainForm->btWholeField->trigger();
    QVERIFY(MainForm->btWholeField->isChecked());
    XForm->Timer1Timer();
    const QSize view = MainForm->ScrollBox->viewport()->size();
    QVERIFY2(view.width() >= 1120 && view.height() >= 560,
             qPrintable(QStringLiteral("%1x%2").arg(view.width()).arg(view.height())));
    QCOMPARE(MainForm->ScrollBox->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(MainForm->ScrollBox->verticalScrollBar()->maximum(), 0);
    QVERIFY(!MainForm->ScrollBox->horizontalScrollBar()->isVisible());
    QVERIFY(!MainForm->ScrollBox->verticalScrollBar()->isVisible());
    const int w = MainForm->Client->width();
    QCOMPARE(MainForm->ScrollBox->width(), w);
    QCOMPARE(MainForm->Panel1->width(), w);
    QCOMPARE(MainForm->StatusBar1->width(), w);
    QCOMPARE(MainForm->MainMenu1->width(), w);
    // Below the field, as in the large layout: the gap, the energy panel, the status bar.
    QCOMPARE(MainForm->Client->height() - MainForm->ScrollBox->height(), 489 - 451);
    QCOMPARE(MainForm->pl1Gauge->width(), MainForm->pl2Gauge->width());
    QCOMPARE(MainForm->pl2Gauge->geometry().right(), w - 2);
    QCOMPARE(MainForm->pl1energyname->geometry(), MainForm->pl1Gauge->geometry());
    QCOMPARE(MainForm->pl2energyname->geometry(), MainForm->pl2Gauge->geometry());
    QVERIFY(MainForm->StatusBar1->PanelWidth(2) > 190);
    // The side panel docks as tall as the window, its gauge and scale with it.
    QCOMPARE(XForm->height(), MainForm->OuterSize().height());
    QCOMPARE(XForm->numZel->height(), XForm->height() - 105);
    // All of it on the screen, the side panel beside it.
    const QRect outer(MainForm->frameGeometry().topLeft(), MainForm->OuterSize());
    QVERIFY(QRect(0, 0, 1920, 1080).contains(outer));
    QVERIFY(outer.left() >= 56 && outer.right() + 56 < 1920);

    MainForm->btWholeField->trigger();
    QVERIFY(!MainForm->btWholeField->isChecked());
    XForm->Timer1Timer();
    QCOMPARE(Layout(), large);
    QTRY_VERIFY(MainForm->ScrollBox->horizontalScrollBar()->isVisible());
    QCOMPARE(MainForm->ScrollBox->horizontalScrollBar()->maximum(),
             1120 - MainForm->ScrollBox->viewport()->width());
}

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
    QVERIFY(!MainForm->btWholeField->isEnabled());
    // Should a click get through all the same, nothing changes.
    MainForm->btWholeField->setEnabled(true);
    MainForm->btWholeField->trigger();
    QVERIFY(!MainForm->btWholeField->isChecked());
    QVERIFY(!MainForm->btWholeField->isEnabled());
    QCOMPARE(Layout(), large);
}

void TstWholeField::smallLayoutSwitchesItOff() {
    TScreen screen({1920, 1080});
    TTestProgram program;
    QVERIFY(program.Created);
    MainForm->btLowRes->trigger();
    const QString small = Layout();
    MainForm->btHiRes->trigger();
    OpenOptions();
    MainForm->btWholeField->trigger();
    QVERIFY(MainForm->btWholeField->isChecked());
    MainForm->btLowRes->trigger();
    QVERIFY(!MainForm->btWholeField->isChecked());
    QCOMPARE(Layout(), small);
    OpenOptions();
    QVERIFY(!MainForm->btWholeField->isEnabled()); // not over the small layout
}

QTEST_MAIN(TstWholeField)
#include "tst_wholefield.moc"
