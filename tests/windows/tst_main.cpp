// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on its own (with the picture holder and the side panel it talks to).
#include <QtTest>

#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include "assets/Pictures.h"
#include "core/Match.h"
#include "tests/sound/FakeAudio.h"
#include "tests/windows/WindowFixture.h"
#include "view/FieldCanvas.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/XUnit.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

// Adds two steps to the shared fixture. The tests reach through it the main window and side panel,
// the flow, the match, the scripted random numbers and the fake audio's log; a new one in each
// test keeps their states apart.
struct TMainFixture : win::testing::TMainAndSide {
    TMainFixture() : TMainAndSide(11) {}

    // A dealt match with the field open for player 1's rips.
    void OpenField(int rips) {
        // Goes through the match's own steps, so the phase is right for a rip. RipsLeft is written
        // before EndDraw, which puts the test's count in place of a drawn one. StartMatch deals a
        // new grid, so a test that wants its own tiles must set them after this call.
        match.StartMatch();
        match.AcknowledgeHandover();
        match.MutableState().RipsLeft = rips;
        match.EndDraw();
        Parts(*main).ScrollBox->setEnabled(true);
    }
    void ShowMain() {
        // Needed by tests that send mouse, wheel or key events. QVERIFY in a helper returns from
        // the helper alone: after a failure here the test is marked failed, yet its next lines
        // still run.
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }
};

// Counts the pixels of exactly this colour in row y from x0 up to, but not including, x1: 1 and
// 324 cover 323 pixels. A comparison adds 1 or 0.
int CountColour(const QImage& image, int y, int x0, int x1, const QColor& colour) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += image.pixelColor(x, y) == colour;
    return n;
}

// A field of one kind everywhere.
TTileGrid GridOf(TTileKind kind) {
    TTileGrid g;
    g.fill(kind);
    return g;
}

} // namespace

// The controls are reached through Parts(window). Most tests call the flow or the rip timer's
// handler directly instead of waiting for timers, so their results do not depend on the machine's
// speed.
class TstMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void designLayout();
    void menus();
    void timersAndTag();
    void gauges_data();
    void gauges();
    void statusBarPanels();
    void ownerDrawnPanel();
    void longPanelTextIsCutAtItsEnd_data();
    void longPanelTextIsCutAtItsEnd();
    void gameMenuOpensWithHint();
    void helpGoesToTheDesktop();
    void mouseDownTexts_data();
    void mouseDownTexts();
    void pressesIgnoredWhileFieldClosed();
    void wheelSteps();
    void ripThroughMainWindow();
    void newMatchCancelsRunningRip();
    void clickOnClearedFieldStartsNothing();
    void ownKillMessage();
};

void TstMainWindow::designLayout() {
    TMainFixture f;
    TMainForm& m = *f.main;
    QCOMPARE(m.windowTitle(), QStringLiteral("Зельвары Pro"));
    QCOMPARE(Parts(m).Client->size(), QSize(675, 489));
    // The client area begins right under the menu bar, so the design's coordinates below do not
    // include the menu's height.
    QCOMPARE(Parts(m).Client->y(), Parts(m).MainMenu1->height());
    // Equal limits fix the window's size; the user cannot stretch it.
    QCOMPARE(m.minimumSize(), m.maximumSize());
    QVERIFY(!(m.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m.windowFlags() & Qt::WindowMinimizeButtonHint);

    // The rectangles are relative to each widget's parent. From top to bottom they fill the client
    // area: the scroll box ends at 451, two pixels stay free, Panel1 runs from 453 to 470 and the
    // status bar from there to 489. The field is 20 columns by 10 rows of 56 pixels, hence 1120 by
    // 560.
    struct Row {
        const char* name;
        QWidget* widget;
        QRect geometry;
    } rows[] = {
        {"ScrollBox", Parts(m).ScrollBox, {0, 0, 675, 451}},
        {"imField", Parts(m).imField, {0, 0, 1120, 560}},
        {"Panel1", Parts(m).Panel1, {0, 453, 675, 17}},
        {"pl1Gauge", Parts(m).pl1Gauge, {1, 1, 325, 15}},
        {"pl2Gauge", Parts(m).pl2Gauge, {349, 1, 325, 15}},
        {"pl1energyname", Parts(m).pl1energyname, {1, 1, 325, 15}},
        {"pl2energyname", Parts(m).pl2energyname, {350, 1, 325, 15}},
        {"oPanel", Parts(m).oPanel, {121, 116, 433, 209}},
        {"StatusBar1", Parts(m).StatusBar1, {0, 470, 675, 19}},
    };
    // The message carries the widget's name, since a bare comparison in a loop would not tell
    // which row failed.
    for (const Row& r : rows)
        QVERIFY2(r.widget->geometry() == r.geometry, r.name);

    QVERIFY(!Parts(m).ScrollBox->isEnabled());
    QCOMPARE(Parts(m).ScrollBox->widget(), static_cast<QWidget*>(Parts(m).imField));
    // isHidden rather than !isVisible: the window has not been shown yet, so none of its children
    // is visible, and only isHidden tells a panel hidden on its own account.
    QVERIFY(Parts(m).oPanel->isHidden());
    QCOMPARE(Parts(m).oPanel->text(), QStringLiteral("Нажмите кнопку \"Пуск\" в соседнем окне"));
    QCOMPARE(Parts(m).Panel1->text(), QStringLiteral("К.О."));
    QCOMPARE(Parts(m).Panel1->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(Parts(m).btStartGame->text(), QStringLiteral("btStartGame"));
    QVERIFY(Parts(m).btStartGame->isHidden());
    QCOMPARE(Parts(m).btStartGame->size(), QSize(75, 25));
    // These labels show names typed by the players. As plain text a name such as "<b>" appears
    // letter by letter and is not taken for markup.
    QCOMPARE(Parts(m).pl1energyname->textFormat(), Qt::PlainText);
    QCOMPARE(Parts(m).pl2energyname->textFormat(), Qt::PlainText);
    QCOMPARE(Parts(m).pl1energyname->text(), QString());
    QCOMPARE(Parts(m).pl2energyname->text(), QString());
    QCOMPARE(Parts(m).pl1energyname->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(Parts(m).pl2energyname->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    QCOMPARE(m.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(m.font().pixelSize(), 11);

    // oPanel keeps its margins when the client area changes.
    f.ShowMain();
    // The window is shown first because Qt puts off the resize event of a hidden widget. The
    // margins come from the design: 121 on the left and 675 − 121 − 433 = 121 on the right, 116
    // above and 489 − 116 − 209 = 164 below. At 540 by 400 the panel is thus 298 by 120.
    Parts(m).Client->resize(540, 400);
    QCOMPARE(Parts(m).oPanel->geometry(), QRect(121, 116, 540 - 242, 400 - 116 - 164));
    // The two bars keep their heights and stay at the bottom: 400 − 19 = 381 for the status bar
    // and 381 − 17 = 364 for Panel1.
    QCOMPARE(Parts(m).StatusBar1->geometry(), QRect(0, 381, 540, 19));
    QCOMPARE(Parts(m).Panel1->geometry(), QRect(0, 364, 540, 17));
}

void TstMainWindow::menus() {
    TMainFixture f;
    TMainForm& m = *f.main;
    const auto menus = Parts(m).MainMenu1->actions();
    QCOMPARE(menus.size(), 4);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Игра"));
    QCOMPARE(menus[1]->text(), QStringLiteral("Разрешение"));
    // The hidden menu still takes its place among the bar's actions, so the indices of the two
    // menus after it count it in.
    QVERIFY(!menus[1]->isVisible());
    QCOMPARE(menus[2]->text(), QStringLiteral("&Опции"));
    QCOMPARE(menus[3]->text(), QStringLiteral("&Справка"));

    const auto game = Parts(m).mmGame->actions();
    QCOMPARE(game.size(), 7);
    // The actions are compared as pointers, which fixes both their order and that the menu holds
    // the very objects the rest of the program enables and triggers.
    QCOMPARE(game[0], Parts(m).N3);
    QCOMPARE(game[1], Parts(m).btDemo);
    QCOMPARE(game[2], Parts(m).btNetwork);
    QCOMPARE(game[3], Parts(m).btHint);
    QCOMPARE(game[4], Parts(m).btUndo);
    QVERIFY(game[5]->isSeparator());
    QCOMPARE(game[6], Parts(m).mmExit);
    QCOMPARE(Parts(m).btNetwork->text(), QStringLiteral("Сетевая игра…"));
    QCOMPARE(Parts(m).btUndo->text(), QStringLiteral("Отменить ход"));
    QVERIFY(!Parts(m).btUndo->isEnabled()); // nothing to take back before a match
    QCOMPARE(Parts(m).btDemo->text(), QStringLiteral("Демонстрация"));
    QCOMPARE(Parts(m).btHint->text(), QStringLiteral("Подсказка"));
    QCOMPARE(Parts(m).btHint->shortcut(), QKeySequence(Qt::Key_H));
    QVERIFY(!Parts(m).btHint->isEnabled()); // nothing to hint before a person's rips
    QCOMPARE(Parts(m).N3->text(), QStringLiteral("Новая"));
    // The new game has two shortcuts, and their order matters: Qt shows the first, F2, beside the
    // menu item.
    QCOMPARE(Parts(m).N3->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)}));
    QCOMPARE(Parts(m).mmExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(Parts(m).mmExit->text(), QStringLiteral("Выход"));

    QCOMPARE(Parts(m).btLowRes->text(), QStringLiteral("640x480"));
    QVERIFY(Parts(m).btLowRes->isCheckable() && !Parts(m).btLowRes->isChecked());
    QCOMPARE(Parts(m).btHiRes->text(), QStringLiteral("Больше"));
    QVERIFY(Parts(m).btHiRes->isCheckable() && Parts(m).btHiRes->isChecked());
    QCOMPARE(Parts(m).btSound->text(), QStringLiteral("Звук"));
    QVERIFY(Parts(m).btSound->isCheckable() && Parts(m).btSound->isChecked());
    QCOMPARE(Parts(m).btMusic->text(), QStringLiteral("Музыка"));
    QVERIFY(Parts(m).btMusic->isCheckable() && Parts(m).btMusic->isChecked() &&
            Parts(m).btMusic->isEnabled());

    const auto help = Parts(m).N7->actions();
    QCOMPARE(help.size(), 3);
    QCOMPARE(help[0], Parts(m).btContent);
    QVERIFY(help[1]->isSeparator());
    QCOMPARE(help[2], Parts(m).btAbout);
    QCOMPARE(Parts(m).btContent->text(), QStringLiteral("Содержание"));
    QCOMPARE(Parts(m).btContent->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(Parts(m).btAbout->text(), QStringLiteral("О программе"));

    // "Звук" only flips its own mark.
    Parts(m).btSound->trigger();
    // Triggered twice, the action ends as it began, so both directions of the mark are checked.
    QVERIFY(!Parts(m).btSound->isChecked());
    Parts(m).btSound->trigger();
    QVERIFY(Parts(m).btSound->isChecked());
}

void TstMainWindow::timersAndTag() {
    TScriptedRandom random{3};
    snd::TFakeAudioSystem audio;
    // Built by hand instead of through TMainFixture, because the test also looks at what remains
    // after the window is gone. The game and the audio are set before the room and the window are
    // made.
    TMatch match{random};
    SetGame(&match);
    SetAudio(&audio);
    {
        // The inner block fixes the order of destruction: the window goes first, then the room it
        // is attached to, both while the match and the audio still exist.
        TMatchRoom room(match);
        TMatchFlow& flow = room.Flow;
        TMainForm m;
        AttachWindow(room, m, wkWindow);
        QCOMPARE(m.Tag, 280);
        QCOMPARE(Parts(m).tmRip->interval(), 5);
        // The rip ticks every 5 ms, an interval short enough for a coarse timer's leeway to
        // matter.
        QCOMPARE(Parts(m).tmRip->timerType(), Qt::PreciseTimer);
        QVERIFY(!Parts(m).tmRip->isActive());
        // The check follows events; its timer only looks again a few times a second.
        QCOMPARE(Parts(m).tmRes->interval(), TMainLayout::ResSafetyPoll);
        // Guards the constant itself: the line above would still pass if ResSafetyPoll were made
        // very short, while this one holds the check to at most four times a second.
        QVERIFY(Parts(m).tmRes->interval() >= 250);
        QVERIFY(Parts(m).tmRes->isActive());
        QCOMPARE(flow.namestimer->interval(), 5);
        QVERIFY(!flow.namestimer->isActive());
        // The canvas is navy from the start.
        const QImage canvas = m.FieldCanvas().Render();
        // Two opposite corners are sampled, the second at (1119, 559), the last pixel of a 1120 by
        // 560 picture.
        QCOMPARE(canvas.size(), QSize(1120, 560));
        QCOMPARE(canvas.pixel(0, 0), view::Navy);
        QCOMPARE(canvas.pixel(1119, 559), view::Navy);
        // The three effect players are open.
        QVERIFY(m.mpClick() && m.mpShot() && m.mpOops());
        // The same three players are looked up by name in the fake audio, so the window's players
        // are known to have been opened through it.
        QVERIFY(audio.Player("mpClick") && audio.Player("mpShot") && audio.Player("mpOops"));
    }
    // The global pointer must be cleared when the window is destroyed, or later code would reach a
    // dead window through it.
    QVERIFY(MainForm == nullptr);
    // Both globals point at locals of this test, so they are reset before those go out of scope.
    SetAudio(nullptr);
    SetGame(nullptr);
}

// The first gauge counts spent energy, 250 − energy1, and the second counts what is left, energy2.
// Both are held within 0 to 250: −5 would give 255 and becomes 250, while 300 would give −50 and
// becomes 0.
void TstMainWindow::gauges_data() {
    QTest::addColumn<int>("energy1");
    QTest::addColumn<int>("energy2");
    QTest::addColumn<int>("progress1");
    QTest::addColumn<int>("progress2");
    QTest::newRow("full") << 250 << 250 << 0 << 250;
    QTest::newRow("half") << 125 << 100 << 125 << 100;
    QTest::newRow("below zero is empty") << -5 << -30 << 250 << 0;
    QTest::newRow("zero") << 0 << 0 << 250 << 0;
    QTest::newRow("above range") << 300 << 300 << 0 << 250;
}

void TstMainWindow::gauges() {
    QFETCH(int, energy1);
    QFETCH(int, energy2);
    QFETCH(int, progress1);
    QFETCH(int, progress2);
    TMainFixture f;
    TMainForm& m = *f.main;
    // The flow is told the two numbers directly; the match's own energy stays as it was, so values
    // outside the range can be tried.
    f.flow->OnEnergyChanged(energy1, energy2);
    QCOMPARE(Parts(m).pl1Gauge->Progress(), progress1);
    QCOMPARE(Parts(m).pl2Gauge->Progress(), progress2);

    // Inside the 1-pixel frame: 323 pixels per bar.
    const QImage g1 = Parts(m).pl1Gauge->grab().toImage();
    const QImage g2 = Parts(m).pl2Gauge->grab().toImage();
    // Integer division rounds down as the bar is expected to: half the energy spent gives 323 *
    // 125 / 250 = 161 pixels of button face, leaving 162 navy ones.
    const int spent = 323 * progress1 / 250;
    QCOMPARE(CountColour(g1, 7, 1, 324, ButtonFace), spent);
    QCOMPARE(CountColour(g1, 7, 1, 324, clNavy), 323 - spent);
    // With everything spent there is no navy pixel left to look for, hence the condition.
    if (spent < 323) QCOMPARE(g1.pixelColor(323, 7), clNavy); // remaining energy at the right
    // The second bar fills from the left: 323 * 100 / 250 = 129 maroon pixels in the "half" row.
    const int left = 323 * progress2 / 250;
    QCOMPARE(CountColour(g2, 7, 1, 324, clMaroon), left);
    if (left > 0) QCOMPARE(g2.pixelColor(1, 7), clMaroon); // remaining energy at the left
    QCOMPARE(g1.pixelColor(0, 7), QColor(Qt::black));
    QCOMPARE(g2.pixelColor(324, 0), QColor(Qt::black));
}

void TstMainWindow::statusBarPanels() {
    TMainFixture f;
    TStatusBar& bar = *Parts(*f.main).StatusBar1;
    QCOMPARE(bar.PanelCount(), 5);
    const int widths[] = {160, 90, 190, 135};
    const QString texts[] = {QString(), QStringLiteral("Ролик - верт."),
                             QStringLiteral("Приступаем к игре!"),
                             QStringLiteral("Высокое разрешение")};
    // The running sum of the widths: panels lie edge to edge, so each must start where the last
    // one ended, at 0, 160, 250 and 440.
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(bar.PanelWidth(i), widths[i]);
        QCOMPARE(bar.PanelText(i), texts[i]);
        QCOMPARE(bar.PanelRect(i).left(), left);
        left += widths[i];
    }
    // The last panel runs from the end of panel 3 to the right end: 100 pixels.
    QCOMPARE(bar.PanelRect(4).left(), 575);
    // Left plus width gives the edge itself, while QRect::right() would be one pixel less. The
    // four fixed widths add up to 575, and 675 − 575 leaves the 100.
    QCOMPARE(bar.PanelRect(4).left() + bar.PanelRect(4).width(), 675);
    QCOMPARE(bar.font().family(), QStringLiteral("DejaVu Sans"));
    bar.SetPanelText(2, QStringLiteral("Бьет вверх"));
    QCOMPARE(bar.PanelText(2), QStringLiteral("Бьет вверх"));
}

void TstMainWindow::longPanelTextIsCutAtItsEnd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << QStringLiteral("Приступаем к игре!") << false;
    QTest::newRow("the computer's turn")
        << QStringLiteral("Компьютер: 2 рывка — 2 плитки, 2 мухи; энергия тараканов −2, мух −20.")
        << true;
    // Sixty letters without a space: the text has to be cut inside the word, as there is no gap to
    // break at.
    QTest::newRow("one long word") << QString(60, QChar(0x0416)) << true;
}

// The message panel is centred: a text wider than it must not show its middle only. It is cut
// at its end, and the whole text is the panel's tooltip.
void TstMainWindow::longPanelTextIsCutAtItsEnd() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    TMainFixture f;
    TStatusBar& bar = *Parts(*f.main).StatusBar1;
    bar.SetPanelText(spMessage, text);
    const QString shown = bar.ShownText(spMessage);
    const QRect r = bar.PanelRect(spMessage);
    // The text has to leave 6 pixels of the panel's width free, whether it was cut or not.
    QVERIFY(bar.fontMetrics().horizontalAdvance(shown) <= r.width() - 6);
    if (!cut) {
        QCOMPARE(shown, text);
    } else {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Without the closing ellipsis the rest must be the beginning of the full text, so it was
        // shortened at the end and nothing was dropped from the start or the middle.
        QVERIFY2(text.startsWith(shown.chopped(1)), qPrintable(shown));
    }

    // The panel looks exactly as it does holding the cut text itself, which fits.
    const QImage longShot = bar.grab(r).toImage();
    // The picture was taken before this line replaces the text. Setting the shortened text must
    // leave it unchanged: cutting it a second time would make the two pictures differ.
    bar.SetPanelText(spMessage, shown);
    QCOMPARE(bar.ShownText(spMessage), shown);
    QCOMPARE(bar.grab(r).toImage(), longShot);
    // The full text has to be back before the tooltip is asked for; the bar would otherwise hold
    // the short text, which fits and has nothing more to tell.
    bar.SetPanelText(spMessage, text);

    // The tooltip tells the whole text where it was cut, and nothing where it was not.
    QToolTip::hideText();
    // The event is sent straight to the bar, so the test need not move the mouse and wait for the
    // hover delay.
    QHelpEvent help(QEvent::ToolTip, r.center(), bar.mapToGlobal(r.center()));
    QApplication::sendEvent(&bar, &help);
    // The text counts only while a tip is visible. A panel that was not cut must show no tip,
    // which is compared as an empty string.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? text : QString());
    QToolTip::hideText();
}

void TstMainWindow::ownerDrawnPanel() {
    TMainFixture f;
    TStatusBar& bar = *Parts(*f.main).StatusBar1;
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect r = bar.PanelRect(4);
    // The grip's top left corner: 15 pixels in from the panel's right end and 15 up from its
    // bottom.
    const QPoint gripAt(r.left() + r.width() - 15, r.top() + r.height() - 15);
    const QImage grip = art::Picture(art::EPicture::Grip);
    int opaque = 0;
    for (int y = 0; y < grip.height(); ++y)
        for (int x = 0; x < grip.width(); ++x) {
            const QRgb g = grip.pixel(x, y);
            // Pixels that are not fully opaque are mixed with the panel beneath, so their colour
            // on the screen cannot be compared with the picture's.
            if (qAlpha(g) != 255) continue;
            const QPoint p = gripAt + QPoint(x, y);
            if (p.y() >= shot.height()) continue;
            ++opaque;
            QCOMPARE(QColor(shot.pixel(p)), QColor(g));
        }
    // Without this the test would also pass if no pixel had been compared.
    QVERIFY(opaque > 10);

    // "Tolmar" starts 13 pixels in: dark pixels from there, none before it.
    auto darkIn = [&](int x0, int x1) {
        // Counts pixels darker than grey level 100 over the panel's height, in columns x0 up to
        // but not including x1. The ranges used below end 60 pixels into the panel, short of the
        // grip, which starts at 85 in a panel 100 wide.
        int n = 0;
        for (int y = r.top(); y < shot.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(shot.pixel(x, y)) < 100;
        return n;
    };
    QCOMPARE(darkIn(r.left(), r.left() + 13), 0);
    QVERIFY(darkIn(r.left() + 13, r.left() + 60) > 20);
}

void TstMainWindow::gameMenuOpensWithHint() {
    TMainFixture f;
    f.ShowMain();
    // A different text is put in first, so that the hint read below must have been written by the
    // menu's opening.
    Parts(*f.main).StatusBar1->SetPanelText(2, QStringLiteral("Бьет вниз"));
    // popup returns at once, unlike exec, which would hold the test until the menu was closed.
    Parts(*f.main).mmGame->popup(f.main->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(Parts(*f.main).mmGame->isVisible());
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QStringLiteral("А может не надо?"));
    Parts(*f.main).mmGame->close();
}

void TstMainWindow::helpGoesToTheDesktop() {
    TMainFixture f;
    f.ShowMain();
    QList<QUrl> opened;
    auto saved = TMainForm::HelpViewer;
    // The replacement only records the address, so no outside viewer starts. It holds a reference
    // to the local list, which is why the saved viewer has to be put back before the test ends.
    TMainForm::HelpViewer = [&](const QUrl& url) { opened << url; };

    f.side->activateWindow();
    // Shortcuts work in the active window, so the key is sent only after the side panel has become
    // active.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.side.get()));
    QTest::keyClick(f.side.get(), Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].isLocalFile());
    // The data lies beside the program in the build tree, wherever it was started from.
    QCOMPARE(opened[0].toLocalFile(), QCoreApplication::applicationDirPath() + "/Help/Zelvar.hlp");

    // With the main window disabled the same key from the side panel must open nothing more: the
    // count stays at 1.
    f.main->setEnabled(false);
    QTest::keyClick(f.side.get(), Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    TMainForm::HelpViewer = saved;
}

void TstMainWindow::mouseDownTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("panel2");
    // The points lie on the edges of 56-pixel cells: 55 / 56 is cell 0, 56 / 56 is cell 1, and
    // (1119, 559) is the last pixel of cell (19, 9).
    QTest::newRow("right up") << int(tkUp) << 0 << int(Qt::RightButton) << QPoint(55, 55)
                              << QPoint(0, 0) << "Бьет вверх";
    QTest::newRow("right fly, player 2") << int(tkFly) << 1 << int(Qt::RightButton)
                                         << QPoint(56, 56) << QPoint(1, 1) << "Это Ваша муха";
    QTest::newRow("right roach, player 2")
        << int(tkRoach) << 1 << int(Qt::RightButton) << QPoint(1119, 559) << QPoint(19, 9)
        << "Таракан оппонента";
    QTest::newRow("left insect") << int(tkFly) << 0 << int(Qt::LeftButton) << QPoint(300, 200)
                                 << QPoint(5, 3) << "Это бесполезно";
    QTest::newRow("left empty") << int(tkEmpty) << 0 << int(Qt::LeftButton) << QPoint(10, 10)
                                << QPoint(0, 0) << "Это бесполезно";
    QTest::newRow("middle") << int(tkAll) << 0 << int(Qt::MiddleButton) << QPoint(112, 0)
                            << QPoint(2, 0) << "А теперь покрутите";
}

void TstMainWindow::mouseDownTexts() {
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(int, button);
    QFETCH(QPoint, at);
    QFETCH(QPoint, cell);
    QFETCH(QString, panel2);
    TMainFixture f;
    f.OpenField(1);
    // The same kind everywhere means that the wanted tile is met wherever the row clicks. It is
    // set after OpenField, whose StartMatch would deal over it.
    f.match.MutableState().Grid = GridOf(TTileKind(kind));
    f.match.MutableState().CurrentSide = TSide(side);
    f.ShowMain();
    Parts(*f.main).StatusBar1->SetPanelText(2, QStringLiteral("старое"));
    QTest::mouseClick(Parts(*f.main).imField, Qt::MouseButton(button), {}, at);
    QCOMPARE(f.main->SelCol(), cell.x());
    QCOMPARE(f.main->SelRow(), cell.y());
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), panel2);
    // These presses only tell something: no rip may start and no energy may be spent.
    QVERIFY(!Parts(*f.main).tmRip->isActive());
    QCOMPARE(f.match.State().Energy[sdRoaches], 250);
    if (button == Qt::MiddleButton) {
        QCOMPARE(Parts(*f.main).StatusBar1->PanelText(1), QStringLiteral("Ролик - гориз."));
        // Qt reports the second press of a quick pair as a double click and not as a press, so it
        // needs a check of its own: a missed one would leave the wheel horizontal.
        QTest::mouseDClick(Parts(*f.main).imField, Qt::MiddleButton, {}, at);
        // the press of the double click counts too: back to vertical
        QCOMPARE(Parts(*f.main).StatusBar1->PanelText(1), QStringLiteral("Ролик - верт."));
        QVERIFY(!f.main->WheelHorizontal());
    }
}

void TstMainWindow::pressesIgnoredWhileFieldClosed() {
    TMainFixture f;
    // The match is dealt, but the scroll box is not enabled as OpenField would do. A disabled
    // parent disables the field in it too, so neither button may change the text or start a rip.
    f.match.StartMatch();
    f.ShowMain();
    Parts(*f.main).StatusBar1->SetPanelText(2, QStringLiteral("старое"));
    QTest::mouseClick(Parts(*f.main).imField, Qt::RightButton, {}, QPoint(300, 300));
    QTest::mouseClick(Parts(*f.main).imField, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QStringLiteral("старое"));
    QVERIFY(!Parts(*f.main).tmRip->isActive());
}

void TstMainWindow::wheelSteps() {
    TMainFixture f;
    f.ShowMain();
    QScrollBar* vbar = Parts(*f.main).ScrollBox->verticalScrollBar();
    QScrollBar* hbar = Parts(*f.main).ScrollBox->horizontalScrollBar();
    // The test scrolls to 54, so a shorter range would stop the bar early and spoil the numbers
    // below.
    QVERIFY(vbar->maximum() > 60);
    auto wheel = [&](QWidget* target, int delta) {
        const QPointF pos(10, 10);
        // A delta of 120 is one notch of an ordinary wheel, and a negative one turns it towards
        // the user. Finer wheels send smaller parts.
        QWheelEvent ev(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &ev);
    };
    // The disabled scroll box still scrolls by the wheel, 27 pixels a notch and no more.
    wheel(Parts(*f.main).ScrollBox->viewport(), -120);
    QCOMPARE(vbar->value(), 27);
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QStringLiteral("А если нажать ролик?"));
    wheel(Parts(*f.main).imField, -60);
    // Half a notch moves nothing yet but must be remembered: the next −60 completes −120 and moves
    // the bar from 27 to 54.
    QCOMPARE(vbar->value(), 27);
    wheel(Parts(*f.main).imField, -60);
    QCOMPARE(vbar->value(), 54);
    wheel(Parts(*f.main).ScrollBox->viewport(), 120);
    wheel(Parts(*f.main).ScrollBox->viewport(), 120);
    wheel(Parts(*f.main).ScrollBox->viewport(), 120);
    // Three notches up from 54 would lead to −27; the bar stops at 0.
    QCOMPARE(vbar->value(), 0);
    // A notch over the rest of the window reaches the main window itself, which leaves the
    // event unhandled.
    Parts(*f.main).StatusBar1->SetPanelText(2, QString());
    {
        QWheelEvent ev(QPointF(5, 5), f.main->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.main.get(), &ev);
        // An event starts out accepted, so finding it unaccepted shows that the window let it go
        // on even though it had scrolled.
        QVERIFY(!ev.isAccepted());
    }
    // From 0 to 27, one step only: the notch must not be counted twice on its way through the
    // window.
    QCOMPARE(vbar->value(), 27);
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QStringLiteral("А если нажать ролик?"));
    QCOMPARE(hbar->value(), 0);

    // The middle button turns the wheel to the horizontal bar.
    f.OpenField(1);
    // The field was opened just before, because a press on the closed field is ignored and the
    // wheel would stay vertical.
    QTest::mouseClick(Parts(*f.main).imField, Qt::MiddleButton, {}, QPoint(5, 5));
    wheel(Parts(*f.main).ScrollBox->viewport(), -120);
    QCOMPARE(hbar->value(), 27);
    QCOMPARE(vbar->value(), 27);
}

void TstMainWindow::ripThroughMainWindow() {
    TMainFixture f;
    f.OpenField(2);
    TTileGrid g = GridOf(tkAll);
    // The tile at column 3, row 4 points up at its target in row 3. The target is a plain tile
    // too, so the rip takes two tiles from the same column.
    g[CellIndex(3, 4)] = tkUp;
    g[CellIndex(3, 3)] = tkLeft;
    f.match.MutableState().Grid = g;
    // The grid was changed behind the match's back, so the window has to be told, or its canvas
    // would still show the dealt tiles.
    f.flow->OnFieldChanged();
    f.ShowMain();

    // Strips 0, 2, ..., 52 and 53: the fewest ticks that tear the whole tile.
    for (int k = 0; k <= 52; k += 2)
        f.random.Push(k);
    // The loop gives 27 numbers, 0 to 52 in steps of two, and this one makes 28, the number of
    // ticks and of click sounds expected below.
    f.random.Push(53);
    // The point is (178, 254): 178 / 56 gives column 3 and 254 / 56 gives row 4.
    QTest::mouseClick(Parts(*f.main).imField, Qt::LeftButton, {}, QPoint(3 * 56 + 10, 4 * 56 + 30));
    QVERIFY(Parts(*f.main).tmRip->isActive());
    // The field is disabled while the rip runs, so a second press cannot start another in the
    // middle of it.
    QVERIFY(!Parts(*f.main).imField->isEnabled());
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QString());

    int ticks = 0;
    // The handler is called directly instead of waiting for the 5 ms timer; the limit of 100 ends
    // the loop should the rip not finish.
    while (Parts(*f.main).tmRip->isActive() && ticks < 100) {
        f.main->Field().tmRipTimer();
        ++ticks;
    }
    QCOMPARE(ticks, 28);
    QVERIFY(Parts(*f.main).imField->isEnabled());
    // The tile and its target, each a plain tile: two points of player 1's energy.
    QCOMPARE(f.match.State().Energy[sdRoaches], 248);
    QCOMPARE(Parts(*f.main).pl1Gauge->Progress(), 2);
    QCOMPARE(f.match.State().RipsLeft, 1);
    QCOMPARE(f.side->numZel->Progress(), 1);
    // Rows 3 and 4 were taken and the three tiles above fell by two, so the gap ends up at the
    // top, in rows 0 and 1.
    QCOMPARE(f.match.State().Grid[CellIndex(3, 0)], tkEmpty);
    QCOMPARE(f.match.State().Grid[CellIndex(3, 1)], tkEmpty);

    // A fresh canvas drawn from the final grid must match the one changed tick by tick, so the
    // animation leaves no stray pixels.
    view::TFieldCanvas expected;
    expected.ClearField();
    expected.DrawField(f.match.State().Grid);
    QVERIFY(f.main->FieldCanvas().Render() == expected.Render());
    // The click sounded on every tick.
    const auto& log = *f.audio.Log();
    QCOMPARE(std::count(log.begin(), log.end(), std::string("mpClick.Play")), 28);
}

void TstMainWindow::newMatchCancelsRunningRip() {
    TMainFixture f;
    f.OpenField(1);
    f.ShowMain();
    const QPoint at(5 * 56 + 3, 2 * 56 + 3);
    // Only this cell is replaced, so that the click is sure to meet a plain tile whatever was
    // dealt.
    f.match.MutableState().Grid[CellIndex(5, 2)] = tkRight;
    QTest::mouseClick(Parts(*f.main).imField, Qt::LeftButton, {}, at);
    QVERIFY(Parts(*f.main).tmRip->isActive());
    for (int i = 0; i < 5; ++i)
        f.main->Field().tmRipTimer();

    f.match.StartMatch(); // "Да" and "Играть !" while the rip is under way
    QVERIFY(!Parts(*f.main).tmRip->isActive());
    QVERIFY(Parts(*f.main).imField->isEnabled());
    // A copy, not a reference: it must keep the new deal as it is now, to be compared after the
    // extra ticks.
    const TMatchState before = f.match.State();
    // Calls arriving after the cancelled rip must do nothing. Eighty is well above the 28 that
    // tear a whole tile, so a rip still alive would have had time to finish and change the grid or
    // the energy.
    for (int i = 0; i < 80; ++i)
        f.main->Field().tmRipTimer();
    QCOMPARE(f.match.State().Energy[sdRoaches], 250);
    QCOMPARE(f.match.State().Energy[sdFlies], 250);
    QVERIFY(f.match.State().Grid == before.Grid);
    // Drawn anew from the new deal, this picture shows whether a half-torn tile of the old match
    // is left on the canvas.
    view::TFieldCanvas expected;
    expected.ClearField();
    expected.DrawField(f.match.State().Grid);
    QVERIFY(f.main->FieldCanvas().Render() == expected.Render());
}

void TstMainWindow::clickOnClearedFieldStartsNothing() {
    TMainFixture f;
    f.OpenField(1);
    // The scroll box stays enabled from OpenField, so here the phase has to stop the press, not a
    // disabled control. The grid still holds tiles although the canvas no longer shows them.
    f.match.MutableState().Phase = tpMatchOver; // the winner's "Еще раз" cleared the canvas
    f.main->FieldCanvas().ClearField();
    f.ShowMain();
    QTest::mouseClick(Parts(*f.main).imField, Qt::LeftButton, {}, QPoint(60, 60));
    QVERIFY(!Parts(*f.main).tmRip->isActive());
    QVERIFY(Parts(*f.main).imField->isEnabled());
    QCOMPARE(f.match.State().Energy[sdRoaches], 250);
}

void TstMainWindow::ownKillMessage() {
    TMainFixture f;
    f.match.StartMatch();
    Parts(*f.main).StatusBar1->SetPanelText(2, QString());
    // The flag tells whether the insect was the player's own. Another's death leaves the empty
    // message as it was; only the second call writes.
    f.flow->OnInsectKilled(false);
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QString());
    f.flow->OnInsectKilled(true);
    QCOMPARE(Parts(*f.main).StatusBar1->PanelText(2), QStringLiteral("Своего убили!"));
    const auto& log = *f.audio.Log();
    // The log covers both calls, so these lines show that the two sounds were played, not which
    // call played the shot.
    QVERIFY(std::find(log.begin(), log.end(), "mpShot.Play") != log.end());
    QVERIFY(std::find(log.begin(), log.end(), "mpOops.Play") != log.end());
}

QTEST_MAIN(TstMainWindow)
#include "tst_main.moc"
