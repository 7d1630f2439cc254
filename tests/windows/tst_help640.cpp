// SPDX-License-Identifier: GPL-3.0-or-later
// The rules window on a small screen: it fits, title bar, scroll bar and "Закрыть" included,
// and stands in the middle, on a 640x480 screen as on the larger ones.

#include <QPushButton>
#include <QTest>

#include "tests/windows/ResFixture.h"
#include "windows/HelpUnit.h"

using namespace zel::win;
using namespace zel::win::testing;

class TstHelp640 : public QObject {
    Q_OBJECT

  private slots:
    void placeFitsAndCentres_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected"); // the client area
        QTest::newRow("640x480") << QRect(0, 0, 640, 480) << QRect(4, 28, 632, 448);
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(60, 28, 680, 568);
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(172, 86, 680, 620);
        // A panel at the top leaves the area below it.
        QTest::newRow("1024x768 under a panel")
            << QRect(0, 30, 1024, 738) << QRect(172, 101, 680, 620);
        QTest::newRow("a second screen on the right")
            << QRect(1280, 0, 1920, 1080) << QRect(1280 + 620, 242, 680, 620);
    }

    void placeFitsAndCentres() {
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const QMargins frame(4, 28, 4, 4);
        const QRect place = RulesWindowPlace(area, frame);
        QCOMPARE(place, expected);
        QVERIFY(area.contains(place.marginsAdded(frame)));
    }

    // The window itself on this 640x480 screen, whose platform reports a frame.
    void rulesWindowAt640() {
        ShowHelp(QUrl());
        THelpForm* form = HelpForm();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QRect screen(0, 0, 640, 480);
        QTRY_VERIFY2(screen.contains(form->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(form->frameGeometry().x())
                                    .arg(form->frameGeometry().y())
                                    .arg(form->frameGeometry().width())
                                    .arg(form->frameGeometry().height())));
        // Placed again once the real frame is known, a moment after it shows: in the middle, to
        // a pixel, and as tall as it can be.
        const auto centred = [&] {
            const QRect frame = form->frameGeometry();
            return qAbs(frame.left() - (screen.width() - frame.right() - 1)) <= 1 &&
                   qAbs(frame.top() - (screen.height() - frame.bottom() - 1)) <= 1 &&
                   frame.height() >= screen.height() - 1;
        };
        QTRY_VERIFY(centred());
        QVERIFY(screen.contains(form->frameGeometry()));
        auto* close = form->findChild<QPushButton*>();
        QVERIFY(close);
        const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
        QVERIFY(screen.contains(closeOnScreen));
        form->close();
    }
};

int main(int argc, char** argv) {
    TstHelp640 tests;
    return RunOnScreen(argc, argv, 640, 480, true, tests);
}

#include "tst_help640.moc"
