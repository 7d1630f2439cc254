// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on the real audio layer: each sound file missing, broken or not a plain file of a
// sound's size in turn ends the program with a Russian error box that names the file and what is
// wrong with it, and exit code 1, with a sound device or without one. Without a device and with
// sound files that are fine, the game starts silently with its sound switches off and greyed.
#include <QtTest>

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/Random.h"
#include "sound/SoundEvents.h"
#include "sound/SystemAudio.h"
#include "tests/windows/WindowFixture.h"
#include "windows//Forms.h"
#include "windows/MainUnit.h"
#include "windows/Startup.h"

using namespace zel;
using namespace zel::win;
using namespace zel::win::testing;

namespace {

const QStringList SoundFiles = {"bells1.wav", "gunshot.wav", "oops.wav", "commbrk.wav", "wind.mid"};

// Runs the whole program from `folder` and returns its exit code; `shown` gets the error box's
// text (the box is answered as soon as it is up). `running` is called once the program runs.
int RunFrom(const QString& folder, QString& shown,
            std::function<void(TProgram& program)> running = {}) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    TScriptedRandom random{1};
    TProgram program(random, [] { return snd::OpenSystemAudio(); });
    // Like the guard below, it dies with this run.
    QTimer check;
    check.setSingleShot(true);
    QObject::connect(&check, &QTimer::timeout, [running, &program] {
        running(program);
        Terminate();
    });
    if (running) check.start(300);
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start();
    // A program that starts after all would run until told to stop: stop it, and fail. The
    // guard dies with this run, so it cannot cut short a later run's error box.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { Terminate(); });
    guard.start(5000);
    const int code = program.Run();
    QDir::setCurrent(before);
    return code;
}

} // namespace

class TstStartupSounds : public QObject {
    Q_OBJECT
  private slots:
    void missingFile_data();
    void missingFile();
    void noAudioDevice();
};

void TstStartupSounds::missingFile_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("reason");
    for (const QString& driver : {QStringLiteral("dummy"), QStringLiteral("nosuchdriver")}) {
        for (const QString& file : SoundFiles) {
            const bool midi = file.endsWith(".mid");
            const auto row = [&](const char* damage, const QString& reason) {
                QTest::newRow(qPrintable(file + " " + damage + ", " + driver))
                    << file << QString::fromLatin1(damage) << driver << reason;
            };
            row("missing", "файла нет");
            row("garbage", midi ? "это не стандартный MIDI-файл" : "это не звук в формате WAV");
            row("a folder", "это папка, а не файл");
            // A pipe without a writer would hold the start-up for good; /dev/zero never ends.
            row("a pipe", "не обычный файл");
            row("a link to /dev/zero", "не обычный файл");
            row("too large", "слишком большой");
            if (!midi) row("cut short", "файл повреждён: звука в нём меньше");
        }
        // The synthesiser's player would take it and play the first half only.
        QTest::newRow(qPrintable("wind.mid cut short, " + driver))
            << "wind.mid"
            << "half" << driver << "дорожка MIDI-файла обрывается";
    }
}

// Puts a damaged `file` in place of the good one at `target`.
static bool Damage(const QString& damage, const QString& source, const QString& target) {
    if (damage == "missing") return true;
    if (damage == "garbage") {
        QFile garbage(target);
        return garbage.open(QIODevice::WriteOnly) && garbage.write("this is not a sound file") > 0;
    }
    if (damage == "a folder") return QDir().mkdir(target);
    if (damage == "a pipe") return mkfifo(QFile::encodeName(target).constData(), 0644) == 0;
    if (damage == "a link to /dev/zero") return QFile::link("/dev/zero", target);
    if (damage == "too large") {
        // The real file with a sparse tail far beyond any limit of the game.
        QFile big(target);
        return QFile::copy(source, target) && big.open(QIODevice::ReadWrite) &&
               big.resize(64 << 20);
    }
    if (damage == "half") {
        QFile whole(source);
        QFile cut(target);
        if (!whole.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly)) return false;
        const QByteArray bytes = whole.readAll();
        return cut.write(bytes.left(bytes.size() / 2)) > 0;
    }
    if (damage == "cut short") {
        QFile whole(source);
        QFile cut(target);
        if (!whole.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly)) return false;
        const QByteArray bytes = whole.readAll();
        return cut.write(bytes.left(bytes.size() - 1000)) > 0;
    }
    return false;
}

void TstStartupSounds::missingFile() {
    QFETCH(QString, missing);
    QFETCH(QString, damage);
    QFETCH(QString, driver);
    QFETCH(QString, reason);
    const QString source = QCoreApplication::applicationDirPath() + "/sndTrack/";
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("sndTrack"));
    for (const QString& file : SoundFiles) {
        const QString target = folder.filePath("sndTrack/" + file);
        if (file != missing)
            QVERIFY2(QFile::copy(source + file, target), qPrintable(source + file));
        else
            QVERIFY2(Damage(damage, source + file, target), qPrintable(damage));
    }
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", driver.toUtf8());
    QString shown;
    const int code = RunFrom(folder.path(), shown);
    qputenv("SDL_AUDIODRIVER", saved);
    QCOMPARE(code, 1);
    const QString expected =
        QStringLiteral("Не удалось открыть звуковой файл «sndTrack/%1»: %2").arg(missing, reason);
    QVERIFY2(shown.startsWith(expected), qPrintable(shown));
}

void TstStartupSounds::noAudioDevice() {
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "nosuchdriver");
    // Standard error goes to a file for the run.
    QTemporaryDir dir;
    const QString errPath = dir.filePath("stderr.txt");
    std::fflush(stderr);
    const int savedErr = dup(2);
    std::FILE* err = std::fopen(errPath.toLocal8Bit().constData(), "w");
    dup2(fileno(err), 2);

    QString shown;
    bool soundOn = true, musicOn = true, soundEnabled = true, musicEnabled = true;
    const int code = RunFrom(QCoreApplication::applicationDirPath(), shown, [&](TProgram& program) {
        soundOn = Parts().btSound->isChecked();
        musicOn = Parts().btMusic->isChecked();
        soundEnabled = Parts().btSound->isEnabled();
        musicEnabled = Parts().btMusic->isEnabled();
        Parts().btMusic->trigger(); // a disabled item does nothing
        program.Room()->Sounds.MatchStarted();
    });

    std::fflush(stderr);
    dup2(savedErr, 2);
    close(savedErr);
    std::fclose(err);
    qputenv("SDL_AUDIODRIVER", driver);

    QCOMPARE(code, 0);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QVERIFY(!soundOn && !musicOn && !soundEnabled && !musicEnabled);
    QFile file(errPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList ours;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith("zelvary:")) ours << line;
    QCOMPARE(ours.size(), 1);
    QVERIFY2(ours[0].contains("nosuchdriver") && ours[0].contains("без звука"),
             qPrintable(ours[0]));
}

QTEST_MAIN(TstStartupSounds)
#include "tst_startup_sounds.moc"
