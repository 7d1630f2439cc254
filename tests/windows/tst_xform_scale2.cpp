// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel on a screen of two pixels per point: the gauge of the rips left keeps its black
// frame whole, the scale's yellow lines inside it, at every count and in every layout's height.
#include <QtTest>

#include "core/Match.h"
#include "tests/windows/WindowFixture.h"
#include "windows/GFXUnit.h"
#include "windows/XUnit.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

class TstSidePanelScale2 : public QObject {
    Q_OBJECT
  private slots:
    void screenIsTwoPixelsPerPoint() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void gaugeFrameIsWhole_data() {
        QTest::addColumn<int>("height"); // the panel's
        QTest::addColumn<int>("ripsLeft");
        for (int height : {425, 537, 610})
            for (int left : {0, 1, 3, 5})
                QTest::addRow("%d tall, %d left", height, left) << height << left;
    }

    void gaugeFrameIsWhole() {
        QFETCH(int, height);
        QFETCH(int, ripsLeft);
        TMainAndSide f(5);
        TXForm& x = *f.side;
        x.Timer1->stop();
        x.SetPanelHeight(height);
        x.SetScale(f.gfx->splImage800.copy());
        x.ShowRipsLeft(ripsLeft);
        const QImage shot = x.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), x.size() * 2);
        const QRect gauge(x.numZel->geometry().topLeft() * 2, x.numZel->size() * 2);
        // The frame: the gauge's outermost point on each side, two device pixels.
        const QRgb black = qRgb(0, 0, 0);
        int wrong = 0;
        QString first;
        const auto check = [&](int px, int py) {
            if (shot.pixel(px, py) == black) return;
            if (++wrong == 1)
                first = QStringLiteral("(%1,%2) is %3")
                            .arg(px - gauge.left())
                            .arg(py - gauge.top())
                            .arg(QColor(shot.pixel(px, py)).name());
        };
        for (int py = gauge.top(); py <= gauge.bottom(); ++py)
            for (int px : {gauge.left(), gauge.left() + 1, gauge.right() - 1, gauge.right()})
                check(px, py);
        for (int px = gauge.left(); px <= gauge.right(); ++px)
            for (int py : {gauge.top(), gauge.top() + 1, gauge.bottom() - 1, gauge.bottom()})
                check(px, py);
        QVERIFY2(wrong == 0,
                 qPrintable(
                     QStringLiteral("%1 frame pixels not black, first %2").arg(wrong).arg(first)));
        // The scale still shows inside: its lines reach the pixel beside the frame.
        bool yellowBesideFrame = false;
        for (int py = gauge.top() + 2; py < gauge.bottom() - 1; ++py)
            yellowBesideFrame =
                yellowBesideFrame || shot.pixel(gauge.right() - 2, py) == qRgb(255, 255, 0);
        QVERIFY(yellowBesideFrame);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstSidePanelScale2 tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_xform_scale2.moc"
