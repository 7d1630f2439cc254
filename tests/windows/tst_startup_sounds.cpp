// Start-up on the real audio layer: each sound file missing in turn, and no audio device,
// end the program with an error box that names what failed, and exit code 1.
#include <QtTest>

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include "core/Random.h"
#include "sound/SystemAudio.h"
#include "windows/Forms.h"
#include "windows/Startup.h"

using namespace zel;
using namespace zel::win;

namespace {

const QStringList SoundFiles = {"bells1.wav", "gunshot.wav", "oops.wav", "commbrk.wav", "wind.mid"};

// Runs the whole program from `folder` and returns its exit code; `shown` gets the error box's
// text (the box is answered as soon as it is up).
int RunFrom(const QString& folder, QString& shown) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    TScriptedRandom random{1};
    TProgram program(random, [] { return snd::OpenSystemAudio(); });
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
    QTest::addColumn<bool>("unreadable");
    for (const QString& file : SoundFiles) {
        QTest::newRow(qPrintable(file + " missing")) << file << false;
        QTest::newRow(qPrintable(file + " garbage")) << file << true;
    }
}

void TstStartupSounds::missingFile() {
    QFETCH(QString, missing);
    QFETCH(bool, unreadable);
    const QString source = QCoreApplication::applicationDirPath() + "/sndTrack/";
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("sndTrack"));
    for (const QString& file : SoundFiles) {
        const QString target = folder.filePath("sndTrack/" + file);
        if (file != missing) {
            QVERIFY2(QFile::copy(source + file, target), qPrintable(source + file));
        } else if (unreadable) {
            QFile garbage(target);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("this is not a sound file");
        }
    }
    QString shown;
    QCOMPARE(RunFrom(folder.path(), shown), 1);
    QVERIFY2(shown.contains(missing), qPrintable(shown));
}

void TstStartupSounds::noAudioDevice() {
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "nosuchdriver");
    QString shown;
    const int code = RunFrom(QCoreApplication::applicationDirPath(), shown);
    qputenv("SDL_AUDIODRIVER", driver);
    QCOMPARE(code, 1);
    QVERIFY2(shown.contains("nosuchdriver"), qPrintable(shown));
}

QTEST_MAIN(TstStartupSounds)
#include "tst_startup_sounds.moc"
