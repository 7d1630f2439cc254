// SPDX-License-Identifier: GPL-3.0-or-later
// The figures behind the bars: resting the mouse on an energy gauge (on the name written over
// it too) or on the gauge of the rips left shows what a screen reader hears of it.

#include <QAccessible>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "core/Match.h"
#include "tests/windows/WindowFixture.h"
#include "windows/MainUnit.h"
#include "windows/XUnit.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {
// The tooltip the mouse resting on the widget's middle brings up.
QString ToolTipOf(QWidget* widget) {
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString AccessibleValue(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Value) : QString();
}
} // namespace

class TstFigures : public QObject {
    Q_OBJECT
  private slots:
    void gaugesTellTheirFigures() {
        TMainAndSide f(5);
        f.main->show();
        f.main->ShowPlayerNames(QStringLiteral("ROACH"), QStringLiteral("FLY"));
        f.main->SpeakGaugeNames();
        f.main->SetGauges(238, 17);
        f.side->ShowRipsLeft(3);
        const struct {
            QWidget* Under; // where the mouse rests
            QWidget* Gauge;
            QString Text;
        } cases[] = {
            {Parts(*f.main).pl1Gauge, Parts(*f.main).pl1Gauge, "Энергия ROACH: 238 из 250"},
            {Parts(*f.main).pl1energyname, Parts(*f.main).pl1Gauge, "Энергия ROACH: 238 из 250"},
            {Parts(*f.main).pl2Gauge, Parts(*f.main).pl2Gauge, "Энергия FLY: 17 из 250"},
            {Parts(*f.main).pl2energyname, Parts(*f.main).pl2Gauge, "Энергия FLY: 17 из 250"},
            {f.side->numZel, f.side->numZel, "Осталось вырвать: 3 из 5"},
        };
        for (const auto& c : cases) {
            QCOMPARE(ToolTipOf(c.Under), c.Text);
            QCOMPARE(AccessibleValue(c.Gauge), c.Text.section(QStringLiteral(": "), 1));
        }
        // The figures follow the match.
        f.main->SetGauges(250, 0);
        f.side->ShowRipsLeft(0);
        QCOMPARE(ToolTipOf(Parts(*f.main).pl1energyname),
                 QStringLiteral("Энергия ROACH: 250 из 250"));
        QCOMPARE(ToolTipOf(Parts(*f.main).pl2Gauge), QStringLiteral("Энергия FLY: 0 из 250"));
        QCOMPARE(ToolTipOf(f.side->numZel), QStringLiteral("Осталось вырвать: 0 из 5"));
    }
};

QTEST_MAIN(TstFigures)
#include "tst_figures.moc"
