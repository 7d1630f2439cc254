// SPDX-License-Identifier: GPL-3.0-or-later
// The help command and the rules window: the game's own rules window opens, with its pictures,
// whatever the desktop has registered for the help file's type.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <sys/stat.h>

#include "assets/Pictures.h"
#include "core/Computer.h"
#include "windows/HelpUnit.h"

using namespace zel::win;

namespace {

// Checks the rules window and the help command inside a desktop built in a temporary folder.
// Before the first test the rules are copied into a game folder there, the XDG variables are
// pointed at the same root, and opening of file URLs is redirected into Opened, so nothing reaches
// an outside program. Some tests load the rules into a THelpForm of their own to look at text,
// pictures and error notices; others go through ShowHelp and look at the shared window HelpForm
// returns. Registrations, help file and Opened are reset before each test, and the shared window
// is closed after it.
const char* const WinHelpType =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/winhlp\"><glob pattern=\"*.hlp\"/></mime-type>\n"
    "</mime-info>\n";

// Makes missing parent folders and replaces an existing file. A failed open marks the test as
// failed but returns only from this helper, so the caller goes on.
void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // The file is closed by its destructor on return, so the text is on disk before the caller has
    // anyone read it.
    file.write(text);
}

// Every picture the document shows, by the name it gives.
QStringList ImageNames(const QTextDocument& doc) {
    // Names come in document order with repeats kept, so a caller can compare the list position by
    // position.
    QStringList names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

} // namespace

class TstHelp : public QObject {
    Q_OBJECT

    QTemporaryDir Root;
    // The document in the source tree. Tests only read it; the help command works on the copy in
    // Game.
    QString RulesSource;
    QString Game;         // the game's folder: Help/rules.html, and Help/Zelvar.hlp when wanted
    QString Data, Config; // the desktop's XDG folders, all inside Root
    QList<QUrl> Opened;   // the files handed to the desktop

    // The path is meaningful even when no such file exists: ShowHelp finds rules.html through its
    // folder.
    QString HlpPath() const { return Game + QStringLiteral("/Help/Zelvar.hlp"); }
    QUrl HlpUrl() const { return QUrl::fromLocalFile(HlpPath()); }

    // Covers both files that helpCommand writes and the other places in the private desktop listed
    // here. Removing a file that is not there merely returns false. The MIME type itself stays
    // known.
    void ClearRegistrations() {
        for (const QString& f :
             {Data + "/home/applications/mimeinfo.cache", Data + "/sys/applications/mimeinfo.cache",
              Data + "/sys/applications/mimeapps.list", Config + "/home/mimeapps.list",
              Config + "/etc/mimeapps.list"})
            QFile::remove(f);
    }

    // Closing leaves the window to be deleted later, and no event loop runs between tests. The
    // pending deletion is therefore carried out here; otherwise HelpForm would hand the old window
    // to the next test. With no window open this does nothing.
    void CloseHelpForm() {
        if (THelpForm* form = HelpForm()) form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpForm());
    }

  public slots:
    // QDesktopServices calls this by name, so it has to be a slot taking a QUrl. It is public
    // because Qt Test runs the private slots as tests.
    void OpenedByDesktop(const QUrl& url) { Opened << url; }

  private slots:
    void initTestCase() {
        QVERIFY(Root.isValid());
        // Gives an empty string when the file is not found, hence the check that follows.
        RulesSource = QFINDTESTDATA("../../Help/rules.html");
        QVERIFY2(!RulesSource.isEmpty(), "Help/rules.html not found beside the sources");
        Game = Root.filePath("game");
        QDir().mkpath(Game + "/Help");
        QVERIFY(QFile::copy(RulesSource, Game + "/Help/rules.html"));

        // A desktop of our own: only the type of help files is known, and no application.
        Data = Root.filePath("data");
        Config = Root.filePath("config");
        // Gives *.hlp the type application/winhlp, the same name that the registrations in
        // helpCommand use.
        WriteFile(Data + "/sys/mime/packages/winhlp.xml", WinHelpType);
        // These replace the whole search lists, so registrations of the machine running the test
        // play no part. They are set before any test calls the help command.
        qputenv("XDG_DATA_HOME", QFile::encodeName(Data + "/home"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(Data + "/sys"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config + "/home"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Config + "/etc"));

        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OpenedByDesktop");
    }

    // The handler points at this object, so it is removed before the object goes.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Runs before each data row too, so a help file or registration from one row does not leak
    // into the next.
    void init() {
        ClearRegistrations();
        QFile::remove(HlpPath());
        Opened.clear();
    }

    void cleanup() { CloseHelpForm(); }

    void rulesWindowShowsEveryPartOfTheRules() {
        THelpForm form;
        QVERIFY(form.LoadRules(RulesSource));
        const QString text = form.Browser()->toPlainText();
        // Each phrase may stand anywhere and in any case; their order is not checked. The phrase
        // itself becomes the failure message.
        for (const char* heading : {"Поле и плитки",
                                    "Ход: розыгрыш рывков",
                                    "Рывок",
                                    "Сквозь края поля",
                                    "Стоимость рывка и энергия",
                                    "Осыпание плиток и смыкание столбцов",
                                    "Конец партии",
                                    "Мышь и колесо",
                                    "Меню и клавиши",
                                    "Игра с клавиатуры",
                                    "«ПУСК»",
                                    "«СТОП»",
                                    "250",
                                    "Новая (F2, Ctrl+N)",
                                    "Выход (Ctrl+Q)",
                                    "Демонстрация",
                                    "zelvary --demo",
                                    "Подсказка (H)",
                                    "Содержание (F1)",
                                    "Звук",
                                    "Музыка",
                                    "Всё поле",
                                    "Против компьютера",
                                    "Сила компьютера",
                                    "О программе",
                                    "ничья",
                                    "Отзывы"})
            QVERIFY2(text.contains(QString::fromUtf8(heading), Qt::CaseInsensitive), heading);
    }

    // A strength added to the table is added to the rules too; the hint advises with the last.
    void rulesNameEveryStrength() {
        THelpForm form;
        QVERIFY(form.LoadRules(RulesSource));
        // Runs of spaces and line breaks become single spaces, so a phrase broken over two lines
        // still matches.
        const QString text = form.Browser()->toPlainText().simplified();
        for (const zel::TStrength& row : zel::Strengths) {
            // A string_view need not end in a zero byte, so the length is passed along.
            const QString name = QString::fromUtf8(row.Name.data(), row.Name.size());
            QVERIFY2(text.contains(QStringLiteral("«компьютер: %1»").arg(name)), qPrintable(name));
        }
        // The last row counts as the strongest, so the table's order matters: a new row at the end
        // changes the name this sentence of the rules must give.
        const std::string_view strongest = zel::Strengths.back().Name;
        QVERIFY(text.contains(QStringLiteral("вырвал бы компьютер силы «%1»")
                                  .arg(QString::fromUtf8(strongest.data(), strongest.size()))));
    }

    void everyPictureOfTheRulesIsTheGamesOwn() {
        THelpForm form;
        QVERIFY(form.LoadRules(RulesSource));
        const QTextDocument& doc = *form.Browser()->document();
        const QStringList names = ImageNames(doc);
        // Checked before the loop below, which uses a picture's position as an index into the
        // eight kinds.
        QCOMPARE(names.size(), 8);
        const QStringList expected{"tile_up.png",    "tile_down.png", "tile_left.png",
                                   "tile_right.png", "tile_all.png",  "roach.png",
                                   "fly.png",        "empty.png"};
        // Runs parallel to the expected names: position 0 pairs tile_up.png with tkUp, position 5
        // roach.png with tkRoach. Change both lists together.
        const zel::TTileKind kinds[] = {zel::tkUp,  zel::tkDown,  zel::tkLeft, zel::tkRight,
                                        zel::tkAll, zel::tkRoach, zel::tkFly,  zel::tkEmpty};
        QCOMPARE(names, expected);
        for (int i = 0; i < names.size(); ++i) {
            // Asks the document for the picture under the name its text uses, so the test sees the
            // image the window would draw.
            const QVariant picture = doc.resource(QTextDocument::ImageResource, QUrl(names[i]));
            QVERIFY2(picture.canConvert<QImage>(), qPrintable(names[i]));
            QCOMPARE(picture.value<QImage>(), zel::art::TilePicture(kinds[i]));
        }
    }

    void contentsLinksLeadToSections() {
        QFile file(RulesSource);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The source text is searched, not the loaded document, so every matching attribute counts
        // wherever it stands. A link added outside the contents, or a name attribute on another
        // element, changes these lists.
        const QString html = QString::fromUtf8(file.readAll());
        QStringList targets, anchors;
        for (const auto& m :
             QRegularExpression(QStringLiteral("href=\"#([\\w-]+)\"")).globalMatch(html)) {
            targets << m.captured(1);
        }
        for (const auto& m :
             QRegularExpression(QStringLiteral("name=\"([\\w-]+)\"")).globalMatch(html)) {
            anchors << m.captured(1);
        }
        // The fixed count keeps two empty lists from passing as equal. A new section needs its
        // link, its anchor and a new number here.
        QCOMPARE(targets.size(), 14);
        // Equal lists mean the same names in the same order: the links follow the order of the
        // sections.
        QCOMPARE(targets, anchors);
    }

    void unreadableRulesDocumentIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "Нет файла «%1»";
        QTest::newRow("a folder") << "a folder"
                                  << "Файл «%1»: это папка, а не файл";
        // Read, a pipe would freeze the game and /dev/zero would fill the memory.
        QTest::newRow("a pipe") << "a pipe"
                                << "Файл «%1»: не обычный файл";
        QTest::newRow("a link to /dev/zero") << "a link to /dev/zero"
                                             << "Файл «%1»: не обычный файл";
        QTest::newRow("too large") << "too large"
                                   << "Файл «%1»: слишком большой";
    }

    void unreadableRulesDocumentIsNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // For the row "missing" none of the cases below applies, so this path is never created.
        const QString path = Root.filePath("odd/rules.html");
        QVERIFY(QDir(Root.path()).mkpath("odd"));
        if (kind == "a folder") QVERIFY(QDir().mkdir(path));
        if (kind == "a pipe") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        if (kind == "a link to /dev/zero") QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "too large") {
            QFile big(path);
            // Grows the file to 64 << 20 = 67108864 bytes without writing them one by one. The
            // file closes at the end of the block, before the rules are loaded.
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(64 << 20));
        }
        THelpForm form;
        // Loading reports failure, yet the browser is not left empty: it shows a notice with the
        // path and the reason.
        QVERIFY(!form.LoadRules(path));
        const QString text = form.Browser()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Правила игры не найдены")), qPrintable(text));
        QVERIFY2(text.contains(reason.arg(QDir::toNativeSeparators(path))), qPrintable(text));
        // The next row puts another kind of object at the same path, so the folder must go first.
        // Of the link only the link itself is removed, not its target.
        QVERIFY(QDir(Root.filePath("odd")).removeRecursively());
    }

    // A desktop with a viewer registered for the help file's type, and one without: F1 shows the
    // rules window either way and hands nothing to the desktop.
    void helpCommand_data() {
        // The second column is a path relative to Root, empty for no registration. Its ending
        // decides which file format helpCommand writes.
        QTest::addColumn<bool>("helpFile");
        QTest::addColumn<QString>("registered");
        QTest::newRow("no help file") << false << "";
        QTest::newRow("help file, nothing registered") << true << "";
        QTest::newRow("help file, a viewer in the desktop's cache")
            << true << "data/sys/applications/mimeinfo.cache";
        QTest::newRow("help file, the user's default viewer")
            << true << "config/home/mimeapps.list";
    }

    void helpCommand() {
        QFETCH(bool, helpFile);
        QFETCH(QString, registered);
        if (helpFile) WriteFile(HlpPath(), "?");
        // The two files have different layouts: the cache lists applications per type, each ended
        // by a semicolon, while mimeapps.list names the default under its own heading.
        if (registered.endsWith("mimeinfo.cache"))
            WriteFile(Root.filePath(registered),
                      "[MIME Cache]\napplication/winhlp=winhelp.desktop;\n");
        else if (!registered.isEmpty())
            WriteFile(Root.filePath(registered),
                      "[Default Applications]\napplication/winhlp=winhelp.desktop\n");

        ShowHelp(HlpUrl());

        // Anything handed over as a file URL would have been caught by OpenedByDesktop and be
        // listed here.
        QCOMPARE(Opened, QList<QUrl>{});
        QVERIFY(HelpForm());
        QVERIFY(HelpForm()->isVisible());
        // A phrase from the real rules tells the loaded document from the notice shown when it
        // cannot be read.
        QVERIFY(HelpForm()->Browser()->toPlainText().contains(QStringLiteral("Конец партии")));
    }

    void rulesComeFromTheHelpFilesFolder() {
        const QString other = Root.filePath("elsewhere/Help");
        WriteFile(other + "/rules.html", "<h1>Другие правила</h1>");
        // No Zelvar.hlp is written to this folder; its path alone leads to the rules beside it.
        // The whole text is compared, so nothing of the usual rules may appear.
        ShowHelp(QUrl::fromLocalFile(other + "/Zelvar.hlp"));
        QVERIFY(HelpForm());
        QCOMPARE(HelpForm()->Browser()->toPlainText(), QStringLiteral("Другие правила"));
    }

    void helpCommandAgainRaisesTheSameWindow() {
        ShowHelp(HlpUrl());
        THelpForm* first = HelpForm();
        QVERIFY(first);
        // Hidden first, so that being visible at the end can only come from the second call.
        first->hide();
        ShowHelp(HlpUrl());
        QCOMPARE(HelpForm(), first);
        QVERIFY(first->isVisible());
    }

    void escapeClosesTheRulesWindow() {
        ShowHelp(HlpUrl());
        QVERIFY(HelpForm());
        QVERIFY(QTest::qWaitForWindowExposed(HelpForm()));
        HelpForm()->activateWindow();
        // The key goes to the browser inside the window, so Escape must work from there and not
        // only on the window itself.
        QTest::keyClick(HelpForm()->Browser(), Qt::Key_Escape);
        // The closed window is deleted only when deferred deletions are processed, so that is done
        // before looking for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpForm());
    }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
