// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style and its start-up without image plugins: every picture of the game at
// scale 1 is read by Qt's own PNG reader, and the menu bar's overflow icon waits until drawn, so
// no image plugin is loaded (each costs time and memory, the svg one QtSvg with it).
#include <QtTest>

#include <QFile>
#include <QMenuBar>

#include "tests/windows/WindowFixture.h"
#include "windows/widgets/GameStyle.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

// The image plugins and the QtSvg library mapped into this process.
QStringList LoadedImageLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.indexOf('/') < 0 || found.contains(path)) continue;
        if (path.contains(QLatin1String("/imageformats/")) ||
            path.contains(QLatin1String("libQt6Svg")))
            found << path;
    }
    return found;
}

} // namespace

class TstGameStyle : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setStyle(new TGameStyle); }

    // First: once a plugin is loaded it stays.
    void programStartsWithoutImagePlugins() {
        QVERIFY2(LoadedImageLibraries().isEmpty(), qPrintable(LoadedImageLibraries().join(' ')));
        TTestProgram program(7, noRunning);
        QTRY_VERIFY(NamesForm && NamesForm->isVisible());
        QVERIFY(MainForm && MainForm->isVisible());
        fmAbout->show(); // a dialog whose pictures are read when it shows
        QVERIFY(QTest::qWaitForWindowExposed(fmAbout));
        QVERIFY2(LoadedImageLibraries().isEmpty(), qPrintable(LoadedImageLibraries().join(' ')));
    }

    void menuBarOverflowIconIsThePlatformsOwn() {
        QMenuBar bar;
        const QIcon shown =
            bar.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
        const auto* style = qobject_cast<const QProxyStyle*>(bar.style());
        QVERIFY(style);
        const QIcon own =
            style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        for (const int side : {8, 16, 32}) {
            const QImage drawn = shown.pixmap(side, side).toImage();
            QVERIFY(!drawn.isNull());
            QCOMPARE(drawn, own.pixmap(side, side).toImage());
        }
        QCOMPARE(shown.availableSizes(), own.availableSizes());
    }
};

QTEST_MAIN(TstGameStyle)
#include "tst_game_style.moc"
