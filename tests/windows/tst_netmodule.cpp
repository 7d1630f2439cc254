// SPDX-License-Identifier: GPL-3.0-or-later
// Network play's module: not in the program until network play is first asked for, then loaded
// from beside the program and hosting on loopback; when it cannot be loaded, the network window
// and the command line say why instead of network play. This program does not link the module.
#include <QtTest>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/Match.h"
#include "net/Texts.h"
#include "tests/sound/FakeAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows/NetPlay.h"
#include "windows/NetUnit.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

const QByteArray ModuleVariable = "ZELVARY_NETPLAY_MODULE";

// Whether a file whose path contains `name` is mapped into this process.
bool Mapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) qFatal("no /proc/self/maps");
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The path of a mapped file whose path contains `name`.
QString MappedPath(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) qFatal("no /proc/self/maps");
    for (const QString& line : QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        if (slash >= 0 && line.contains(name)) return line.mid(slash);
    }
    return {};
}

// The local address ("0100007F" for 127.0.0.1) of this machine's IPv4 socket listening on the
// port, or empty when none listens there.
QString ListeningAddress(quint16 port) {
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly)) qFatal("no /proc/net/tcp");
    const QString local = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QString& line : QString::fromLatin1(tcp.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == QLatin1String("0A"))
            return fields[1].left(fields[1].indexOf(QLatin1Char(':')));
    }
    return {};
}

} // namespace

class TestNetModule : public QObject {
    Q_OBJECT
  private slots:
    void cleanup();
    // In declaration order: the module is loaded by the last only.
    void windowSaysWhyWithoutTheModule_data();
    void windowSaysWhyWithoutTheModule();
    void commandLineWithoutTheModule_data();
    void commandLineWithoutTheModule();
    void loadedOnFirstUseAndHostsOnLoopback();

  private:
    QTemporaryDir Scratch;
};

void TestNetModule::cleanup() {
    qunsetenv(ModuleVariable.constData());
}

void TestNetModule::windowSaysWhyWithoutTheModule_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << Scratch.filePath(QStringLiteral("libzelvary-netplay.so"))
                                  << QStringLiteral("не найден модуль сетевой игры");
    const QString junk = Scratch.filePath(QStringLiteral("junk.so"));
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a shared object\n");
    file.close();
    QTest::newRow("not a shared object") << junk << QStringLiteral("не загружается");
    // A library that loads but is not the module: Qt Core, mapped already.
    const QString core = MappedPath(QStringLiteral("libQt6Core.so"));
    QVERIFY(!core.isEmpty());
    QTest::newRow("another library")
        << core << QStringLiteral("не модуль сетевой игры этой программы");
}

// "Сетевая игра…" in the names window opens the network window with the reason and nothing to
// press but "Закрыть", which gives the names window back for a game at one table.
void TestNetModule::windowSaysWhyWithoutTheModule() {
    QFETCH(QString, module);
    QFETCH(QString, reason);
    qputenv(ModuleVariable.constData(), module.toLocal8Bit());
    TTestProgram program(7, noRunning);
    QVERIFY(program.Created);
    QTRY_VERIFY(NamesForm->isVisible());
    NamesForm->btNetwork->click();
    QVERIFY(fmNet->isVisible());
    QVERIFY(!NamesForm->isVisible());
    const QString shown = fmNet->lbError->text();
    QVERIFY2(shown.startsWith(QStringLiteral("Сетевая игра недоступна: ")), qPrintable(shown));
    QVERIFY2(shown.contains(reason) && shown.contains(module), qPrintable(shown));
    QCOMPARE(shown, Room()->Network.Error());
    QVERIFY(!fmNet->btHost->isEnabled());
    QVERIFY(!fmNet->btJoin->isEnabled());
    QVERIFY(fmNet->btClose->isEnabled());
    QVERIFY(!Room()->Network.Loaded());
    QVERIFY(!Mapped(QStringLiteral("libQt6Network")));

    fmNet->btClose->click();
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!fmNet->isVisible());
    NamesForm->btPlay->click();
    QCOMPARE(Flow()->Match().State().Phase, zel::tpHandover);
}

void TestNetModule::commandLineWithoutTheModule_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("--join") << QStringLiteral("--join") << 1;
    QTest::newRow("--host") << QStringLiteral("--host") << 0;
}

// "--join" ends as a failed join does, with the reason and exit code 1; "--host" leaves the
// reason in the network window and the game running.
void TestNetModule::commandLineWithoutTheModule() {
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    const QString module = Scratch.filePath(QStringLiteral("libzelvary-netplay.so"));
    qputenv(ModuleVariable.constData(), module.toLocal8Bit());
    QByteArray args[] = {"zelvary", option.toUtf8(),
                         option == QLatin1String("--join") ? "127.0.0.1:9" : "9", "--code",
                         "123456"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    zel::TScriptedRandom random(1);
    zel::snd::TFakeAudioSystem audio;
    TProgram program(random, audio);
    program.Network = NetworkAsked(5, argv);
    QVERIFY(program.Network.Error.isEmpty());
    QStringList errors;
    program.ShowError = [&](const QString& text) { errors << text; };
    // Should the game run, it is left once its message loop is there.
    QTimer leave;
    leave.setInterval(10);
    QObject::connect(&leave, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    leave.start();
    QCOMPARE(program.Run(), exitCode);
    const TNetworkDoor& door = program.Room()->Network;
    QVERIFY(!door.Loaded());
    QVERIFY(door.Error().startsWith(QStringLiteral("Сетевая игра недоступна: ")));
    QVERIFY(door.Error().contains(module));
    if (exitCode == 1) {
        QCOMPARE(errors, QStringList{door.Error()});
    } else {
        QVERIFY(errors.isEmpty());
        QVERIFY(fmNet->isVisible());
        QCOMPARE(fmNet->lbError->text(), door.Error());
        QVERIFY(!fmNet->btHost->isEnabled());
    }
}

// The game at one table maps neither the module nor Qt Network; "Сетевая игра…" loads the
// module from beside the program, and "Создать игру" hosts, on loopback as the program under
// test keeps it.
void TestNetModule::loadedOnFirstUseAndHostsOnLoopback() {
    TTestProgram program(7, noRunning);
    QVERIFY(program.Created);
    QTRY_VERIFY(NamesForm->isVisible());
    QVERIFY(!Mapped(QStringLiteral("libzelvary-netplay")));
    QVERIFY(!Mapped(QStringLiteral("libQt6Network")));

    NamesForm->btNetwork->click();
    QVERIFY2(Room()->Network.Loaded(), qPrintable(Room()->Network.Error()));
    QVERIFY(
        Mapped(QCoreApplication::applicationDirPath() + QStringLiteral("/libzelvary-netplay.so")));
    QVERIFY(Mapped(QStringLiteral("libQt6Network")));
    QVERIFY(fmNet->isVisible());
    QVERIFY(fmNet->lbError->text().isEmpty());
    QVERIFY(fmNet->btHost->isEnabled());

    fmNet->edPort->setText(QStringLiteral("0"));
    fmNet->btHost->click();
    QVERIFY(fmNet->lbHosting->isVisible());
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("Порт: (\\d+)")).match(fmNet->lbHosting->text());
    QVERIFY2(port.hasMatch(), qPrintable(fmNet->lbHosting->text()));
    const quint16 number = port.captured(1).toUShort();
    QVERIFY(number != 0);
    QCOMPARE(fmNet->lbWaiting->text(), zel::net::text::WaitingForGuest());
    QCOMPARE(ListeningAddress(number), QStringLiteral("0100007F"));

    fmNet->btCancel->click();
    QVERIFY(fmNet->btHost->isEnabled());
    QTRY_COMPARE(ListeningAddress(number), QString());
    fmNet->btClose->click();
    QTRY_VERIFY(NamesForm->isVisible());
}

QTEST_MAIN(TestNetModule)
#include "tst_netmodule.moc"
