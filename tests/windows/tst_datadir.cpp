// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game looks for sndTrack/ and Help/: beside itself, then its installed data folder
// reached from its own folder (any prefix), then the place it was built for.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "windows/DataDir.h"

using namespace zel::win;

class TstDataDir : public QObject {
    Q_OBJECT
  private slots:
    void lookup_data();
    void lookup();
    void programFolderInTheBuildTree();
};

// A tree: prefix/games holds the program, prefix/share/games/zelvary and /opt-like "built"
// hold data when asked to; "file" is a plain file named sndTrack, which is no data folder.
void TstDataDir::lookup_data() {
    QTest::addColumn<QStringList>("withData");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the program")
        << QStringList{"prefix/games", "prefix/share/games/zelvary", "built"} << "prefix/games";
    QTest::newRow("installed under the prefix")
        << QStringList{"prefix/share/games/zelvary", "built"} << "prefix/share/games/zelvary";
    QTest::newRow("where it was built for") << QStringList{"built"} << "built";
    QTest::newRow("nowhere: named where it belongs") << QStringList{} << "built";
    QTest::newRow("a file is not a folder") << QStringList{"file:prefix/games", "built"} << "built";
}

void TstDataDir::lookup() {
    QFETCH(QStringList, withData);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir top(root.path());
    for (const char* d : {"prefix/games", "prefix/share/games/zelvary", "built"})
        QVERIFY(top.mkpath(d));
    for (const QString& d : withData) {
        if (d.startsWith("file:")) {
            QFile f(top.filePath(d.mid(5) + "/sndTrack"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(top.mkpath(d + "/sndTrack"));
        }
    }
    const QString found =
        FindDataDir(top.filePath("prefix/games"), "../share/games/zelvary", top.filePath("built"));
    QCOMPARE(found, QDir::cleanPath(top.filePath(expected)));
}

// The test program sits in the build tree's program folder, beside sndTrack/;
// the current folder plays no part.
void TstDataDir::programFolderInTheBuildTree() {
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    const QString dir = DataDir();
    QDir::setCurrent(saved);
    QCOMPARE(dir, QCoreApplication::applicationDirPath());
    QVERIFY(QFileInfo(DataPath("sndTrack/wind.mid")).isFile());
}

QTEST_MAIN(TstDataDir)
#include "tst_datadir.moc"
