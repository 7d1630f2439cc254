// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "view/FieldCanvas.h"
#include "view/FieldImage.h"
#include "view/FieldInput.h"

using namespace zel;
using namespace zel::view;

// Tests the pieces beneath the field's controller: turning pixels into cells, wording a cell for
// each side, stepping a scroll bar, adding up wheel movement, and the widget that shows the canvas
// and reports presses. The first group calls free functions and a small accumulator with plain
// values. The widget tests compare grabbed pixels with the canvas, or count mouseDown signals
// through a spy while events arrive at the window or at the widget directly.
class TstFieldInput : public QObject {
    Q_OBJECT
  private slots:
    void cellAtSplitsOnCellBorders_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("origin") << 0 << 0 << 0 << 0;
        // Cells are 56 pixels apart and the separator is the last of them, so 55 / 56 still gives
        // column 0 and 56 / 56 gives 1.
        QTest::newRow("separator column of column 0") << 55 << 0 << 0 << 0;
        QTest::newRow("first pixel of column 1") << 56 << 0 << 1 << 0;
        QTest::newRow("separator row of row 0") << 0 << 55 << 0 << 0;
        QTest::newRow("first pixel of row 1") << 0 << 56 << 0 << 1;
        QTest::newRow("last pixel") << 1119 << 559 << 19 << 9;
        // Plain division would give 26 and 16; the result is held to the last cell.
        QTest::newRow("beyond the canvas") << 1500 << 900 << 19 << 9;
        // Negative positions give 0. The cell's coordinates are unsigned bytes, where -1 would
        // turn into 255.
        QTest::newRow("before the canvas") << -3 << -1 << 0 << 0;
    }
    void cellAtSplitsOnCellBorders() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, col);
        QFETCH(int, row);
        QCOMPARE(CellAt(x, y), (TCell{std::uint8_t(col), std::uint8_t(row)}));
    }

    void describeCellBySide_data() {
        QTest::addColumn<int>("kind");
        // Two expected texts per kind, one for each side to move. They differ only for the fly and
        // the roach, where own and opponent's swap.
        QTest::addColumn<QString>("roachSide");
        QTest::addColumn<QString>("flySide");
        QTest::newRow("up") << int(tkUp) << "Бьет вверх"
                            << "Бьет вверх";
        QTest::newRow("down") << int(tkDown) << "Бьет вниз"
                              << "Бьет вниз";
        QTest::newRow("left") << int(tkLeft) << "Бьет влево"
                              << "Бьет влево";
        QTest::newRow("right") << int(tkRight) << "Бьет вправо"
                               << "Бьет вправо";
        QTest::newRow("all") << int(tkAll) << "С такими аккуратнее"
                             << "С такими аккуратнее";
        QTest::newRow("fly") << int(tkFly) << "Муха оппонента"
                             << "Это Ваша муха";
        QTest::newRow("roach") << int(tkRoach) << "Это Ваш таракан"
                               << "Таракан оппонента";
        QTest::newRow("empty") << int(tkEmpty) << "Здесь уже пусто"
                               << "Здесь уже пусто";
    }
    void describeCellBySide() {
        QFETCH(int, kind);
        QFETCH(QString, roachSide);
        QFETCH(QString, flySide);
        QCOMPARE(DescribeCell(TTileKind(kind), sdRoaches), roachSide);
        QCOMPARE(DescribeCell(TTileKind(kind), sdFlies), flySide);
    }

    void wheelMovesBy27WithinRange() {
        QScrollBar bar(Qt::Vertical);
        // 109 is not a multiple of 27: four steps reach 108, and the fifth can move only 1.
        bar.setRange(0, 109);
        WheelScroll(bar, false); // wheel-up at the top stays put
        QCOMPARE(bar.value(), 0);
        WheelScroll(bar, true);
        QCOMPARE(bar.value(), 27);
        WheelScroll(bar, true);
        WheelScroll(bar, true);
        WheelScroll(bar, true);
        QCOMPARE(bar.value(), 108);
        WheelScroll(bar, true); // clamped at the end
        QCOMPARE(bar.value(), 109);
        WheelScroll(bar, true);
        QCOMPARE(bar.value(), 109);
        WheelScroll(bar, false);
        // The step back counts from the clamped value, 109 - 27 = 82, so the bar does not return
        // to its earlier stops.
        QCOMPARE(bar.value(), 82);
    }

    void wheelBarFollowsTheDirection() {
        QScrollArea box;
        // Compares addresses: WheelBar has to hand back the box's own bar, not a copy of its
        // state.
        QCOMPARE(WheelBar(box, false), box.verticalScrollBar());
        QCOMPARE(WheelBar(box, true), box.horizontalScrollBar());
    }

    void smallWheelMovesAddUpToNotches() {
        // One accumulator serves all the lines, so each result depends on the remainder left by
        // the calls before it. A notch is 120 units.
        TWheelAccumulator acc;
        QCOMPARE(acc.Add(120), 1);
        QCOMPARE(acc.Add(-240), -2);
        QCOMPARE(acc.Add(40), 0);
        QCOMPARE(acc.Add(40), 0);
        // 40 + 40 + 40 reaches 120, which gives one notch and leaves nothing over.
        QCOMPARE(acc.Add(40), 1);
        QCOMPARE(acc.Add(-60), 0);
        // Downward moves add up the same way: -60 and -60 make -120, one notch back.
        QCOMPARE(acc.Add(-60), -1);
    }

    void fieldImageShowsCanvasUnscaled() {
        TFieldCanvas canvas;
        canvas.ClearField();
        canvas.SetPen(qRgb(200, 10, 10));
        canvas.HLine(0, 0, 3);
        // Together with the line at the origin this marks two opposite corners, so a shifted,
        // cropped or stretched picture would not match.
        canvas.HLine(1117, 559, 1120);
        TFieldImage image(canvas);
        QCOMPARE(image.size(), QSize(1120, 560));
        // Equal minimum and maximum sizes mean that a layout or scroll area cannot resize the
        // image.
        QCOMPARE(image.minimumSize(), image.maximumSize());
        const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(1120, 560));
        QCOMPARE(shown, canvas.Render());
    }

    void everyPressWhileEnabledIsReported() {
        TFieldCanvas canvas;
        canvas.ClearField();
        QScrollArea box;
        auto* image = new TFieldImage(canvas);
        // The box now owns the image, which is why it is created with new and never deleted here.
        box.setWidget(image);
        box.resize(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy spy(image, &TFieldImage::mouseDown);
        // Clicks go to the window rather than to the image, so Qt itself picks the receiving
        // widget and applies the disabled states tested below.
        QWindow* win = box.windowHandle();
        // Maps a point of the image to the window each time, so scrolling or the box's frame
        // cannot put it off.
        auto at = [&](QPoint p) { return image->mapTo(&box, p); };

        QTest::mouseClick(win, Qt::RightButton, {}, at(QPoint(55, 56)));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        // The signal carries pixels, not cells: (55,56) arrives unchanged.
        QCOMPARE(spy.at(0).at(1).toInt(), 55);
        QCOMPARE(spy.at(0).at(2).toInt(), 56);

        // A double click is two presses.
        QTest::mouseDClick(win, Qt::MiddleButton, {}, at(QPoint(10, 20)));
        // One from the single click and two from the double click.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).value<Qt::MouseButton>(), Qt::MiddleButton);

        image->setEnabled(false);
        QTest::mouseClick(win, Qt::LeftButton, {}, at(QPoint(10, 20)));
        QTest::mouseDClick(win, Qt::LeftButton, {}, at(QPoint(10, 20)));
        image->setEnabled(true);
        box.setEnabled(false); // the scroll box shut: no press reaches the field either
        QTest::mouseClick(win, Qt::LeftButton, {}, at(QPoint(10, 20)));
        box.setEnabled(true);
        // None of the three attempts, two on the disabled image and one on the disabled box, added
        // a signal.
        QCOMPARE(spy.count(), 3);

        // A press after both are enabled again shows that the silence came from the disabled state
        // and not from a lost connection.
        QTest::mouseClick(win, Qt::LeftButton, {}, at(QPoint(3, 4)));
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(3).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    }

    void pressPositionIsKeptOnTheCanvas() {
        TFieldCanvas canvas;
        TFieldImage image(canvas);
        QSignalSpy spy(&image, &TFieldImage::mouseDown);
        // Built by hand because the position lies outside the widget. It is sent straight to the
        // image, which need not be shown, and comes out as the last pixel, 1119 and 559.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1300, 700), QPointF(1300, 700),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&image, &press);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), 1119);
        QCOMPARE(spy.at(0).at(2).toInt(), 559);
    }
};

QTEST_MAIN(TstFieldInput)
#include "tst_FieldInput.moc"
