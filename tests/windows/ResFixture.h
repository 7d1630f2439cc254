// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program on an offscreen screen of a chosen size, for the resolution tests. The
// screen comes from a configuration file the offscreen platform reads when the application
// starts; a screen that changes while the game runs comes through ScreenRectSource.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

#include "tests/windows/WindowFixture.h"
#include "windows/GFXUnit.h"
#include "windows/ResUnit.h"

namespace zel::win::testing {

// Starts the application on an offscreen screen width x height; frameMargins: whether the
// platform reports a window frame.
inline int RunOnScreen(int argc, char** argv, int width, int height, bool frameMargins,
                       QObject& tests) {
    const QString config = QDir::temp().filePath(QStringLiteral("zelvary-res-%1x%2-%3.json")
                                                     .arg(width)
                                                     .arg(height)
                                                     .arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(QStringLiteral(R"({"windowFrameMargins": %1,
  "screens": [{"name": "screen", "x": 0, "y": 0, "width": %2, "height": %3}]})")
                   .arg(frameMargins ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    QFile::remove(config);
    return QTest::qExec(&tests, argc, argv);
}

// The resolution messages as the check shows them, with what was true at that moment.
struct TMessageLog {
    QStringList Texts;
    QList<bool> NamesVisible;
    QList<bool> CheckRunning;
    std::function<void()> WhileOpen;

    TMessageLog() {
        ShowResMessage = [this](const QString& text) {
            Texts << text;
            NamesVisible << (NamesForm && NamesForm->isVisible());
            CheckRunning << Parts().tmRes->isActive();
            if (WhileOpen) WhileOpen();
        };
    }
    ~TMessageLog() { ShowResMessage = nullptr; }
};

// Closes each real information box after it has stayed open for a few of its own polls
// (5 ms apart), recording what it showed and what was true while it was open.
class TBoxCloser {
  public:
    struct TBox {
        QString Title, Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QStringList Buttons;
        bool Modal = false;
        bool Enabled = true;
        QList<bool> NamesVisible, CheckRunning, MainSmall;
    };
    QList<TBox> Boxes;

    explicit TBoxCloser(int polls = 10) : Polls(polls) {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Tick(); });
        Poll.start();
    }

  private:
    void Tick() {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown) return;
        if (shown != Current) {
            Current = shown;
            Count = 0;
            TBox box;
            box.Title = shown->windowTitle();
            box.Text = shown->text();
            box.Icon = shown->icon();
            box.Modal = shown->isModal();
            for (QAbstractButton* b : shown->buttons())
                box.Buttons << b->text();
            Boxes << box;
        }
        TBox& box = Boxes.last();
        box.Enabled = box.Enabled && shown->isEnabled();
        box.NamesVisible << (NamesForm && NamesForm->isVisible());
        box.CheckRunning << Parts().tmRes->isActive();
        box.MainSmall << Parts().btLowRes->isChecked();
        if (++Count < Polls) return;
        QAbstractButton* ok = shown->button(QMessageBox::Ok);
        if (ok && ok->isEnabled())
            ok->click();
        else
            shown->done(0); // a box the user could not answer; Enabled says so
    }

    QTimer Poll;
    int Polls;
    int Count = 0;
    QPointer<QMessageBox> Current;
};

// The program's windows created and the main window shown, as the start-up routine leaves them;
// the names-window opener runs. A screen set for the test is dropped afterwards.
class TResProgram : public TTestProgram {
  public:
    explicit TResProgram(std::uint64_t seed = 7) : TTestProgram(seed, noRunning) {}
    ~TResProgram() { ScreenRectSource = nullptr; }
};

// Where Centre puts a window of this outer size.
inline QPoint Centred(const QSize& screen, const QSize& outer) {
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

// Every value of one layout.
struct TLayoutValues {
    QSize Client;
    QSize Outer;
    QSize Scroll;
    int Gauge;
    int Panel2, Panel3;
    QString Panel3Text;
    int SideHeight;
    bool Small;
};

inline const TLayoutValues SmallValues{
    {537, 377}, {544, 425}, {540, 345}, 255, 135, 57, QStringLiteral("640x480"), 425, true};
inline const TLayoutValues LargeValues{
    {675, 489}, {682, 537}, {675, 451}, 325, 190, 135, QStringLiteral("Высокое разрешение"),
    537,        false};

// Checks the layout; outer: the main window's outer size expected (the design's own frame
// when the platform reports none).
inline void CheckLayout(const TLayoutValues& v, const QSize& outer) {
    TMainForm& m = *MainForm;
    QCOMPARE(Parts(m).btLowRes->isChecked(), v.Small);
    QCOMPARE(Parts(m).btHiRes->isChecked(), !v.Small);
    QCOMPARE(Parts(m).Client->size(), v.Client);
    QCOMPARE(m.OuterSize(), outer);
    QCOMPARE(Parts(m).ScrollBox->geometry(), QRect(QPoint(0, 0), v.Scroll));
    QCOMPARE(Parts(m).pl1Gauge->geometry(), QRect(1, 1, v.Gauge, 15));
    QCOMPARE(Parts(m).pl2Gauge->geometry(), QRect(v.Client.width() - 1 - v.Gauge, 1, v.Gauge, 15));
    QCOMPARE(Parts(m).pl1energyname->geometry(), Parts(m).pl1Gauge->geometry());
    QCOMPARE(Parts(m).pl2energyname->geometry(), Parts(m).pl2Gauge->geometry());
    QCOMPARE(Parts(m).pl1energyname->alignment(), Qt::AlignCenter);
    QCOMPARE(Parts(m).pl2energyname->alignment(), Qt::AlignCenter);
    QCOMPARE(Parts(m).Panel1->geometry(), QRect(0, v.Client.height() - 36, v.Client.width(), 17));
    QCOMPARE(Parts(m).StatusBar1->geometry(),
             QRect(0, v.Client.height() - 19, v.Client.width(), 19));
    QCOMPARE(Parts(m).StatusBar1->PanelWidth(2), v.Panel2);
    QCOMPARE(Parts(m).StatusBar1->PanelWidth(3), v.Panel3);
    QCOMPARE(Parts(m).StatusBar1->PanelText(3), v.Panel3Text);
    QCOMPARE(XForm->size(), QSize(55, outer.height()));
    QCOMPARE(XForm->numZel->geometry(), QRect(8, 97, 39, outer.height() - 105));
    QCOMPARE(XForm->splImage->geometry(), QRect(9, 97, 39, outer.height() - 105));
    // The scale is as tall as the gauge, its top tick on the boundary of the fourth level.
    const QImage& scale = XForm->splImage->Picture();
    const int gauge = outer.height() - 105;
    QCOMPARE(scale.size(), QSize(37, gauge));
    const int topTick = gauge - 1 - (gauge - 2) * 4 / 5;
    QCOMPARE(scale.pixel(5, topTick), qRgb(255, 255, 0));
    QCOMPARE(qAlpha(scale.pixel(5, topTick + 1)), 0);
}

} // namespace zel::win::testing
