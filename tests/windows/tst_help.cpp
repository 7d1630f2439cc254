// SPDX-License-Identifier: GPL-3.0-or-later
// The help command and the rules window: the help file goes to a desktop viewer only when one
// is registered for it; otherwise the game's own rules window opens, with its pictures.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include "assets/Pictures.h"
#include "windows/HelpUnit.h"

using namespace zel::win;

namespace {

const char* const WinHelpType =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/winhlp\"><glob pattern=\"*.hlp\"/></mime-type>\n"
    "</mime-info>\n";

void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

// Every picture the document shows, by the name it gives.
QStringList ImageNames(const QTextDocument& doc) {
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
    QString RulesSource;
    QString Game;         // the game's folder: Help/rules.html, and Help/Zelvar.hlp when wanted
    QString Data, Config; // the desktop's XDG folders, all inside Root
    QList<QUrl> Opened;
    bool DesktopTakes = true;

    QString HlpPath() const { return Game + QStringLiteral("/Help/Zelvar.hlp"); }
    QUrl HlpUrl() const { return QUrl::fromLocalFile(HlpPath()); }

    void ClearRegistrations() {
        for (const QString& f :
             {Data + "/home/applications/mimeinfo.cache", Data + "/sys/applications/mimeinfo.cache",
              Data + "/sys/applications/mimeapps.list", Config + "/home/mimeapps.list",
              Config + "/etc/mimeapps.list"})
            QFile::remove(f);
    }

    void CloseHelpForm() {
        if (THelpForm* form = HelpForm()) form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpForm());
    }

  private slots:
    void initTestCase() {
        QVERIFY(Root.isValid());
        RulesSource = QFINDTESTDATA("../../Help/rules.html");
        QVERIFY2(!RulesSource.isEmpty(), "Help/rules.html not found beside the sources");
        Game = Root.filePath("game");
        QDir().mkpath(Game + "/Help");
        QVERIFY(QFile::copy(RulesSource, Game + "/Help/rules.html"));

        // A desktop of our own: only the type of help files is known, and no application.
        Data = Root.filePath("data");
        Config = Root.filePath("config");
        WriteFile(Data + "/sys/mime/packages/winhlp.xml", WinHelpType);
        qputenv("XDG_DATA_HOME", QFile::encodeName(Data + "/home"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(Data + "/sys"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config + "/home"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Config + "/etc"));

        DesktopOpen = [this](const QUrl& url) {
            Opened << url;
            return DesktopTakes;
        };
    }

    void init() {
        ClearRegistrations();
        QFile::remove(HlpPath());
        Opened.clear();
        DesktopTakes = true;
    }

    void cleanup() { CloseHelpForm(); }

    void rulesWindowShowsEveryPartOfTheRules() {
        THelpForm form;
        QVERIFY(form.LoadRules(RulesSource));
        const QString text = form.Browser()->toPlainText();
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
                                    "ничья"})
            QVERIFY2(text.contains(QString::fromUtf8(heading), Qt::CaseInsensitive), heading);
    }

    void everyPictureOfTheRulesIsTheGamesOwn() {
        THelpForm form;
        QVERIFY(form.LoadRules(RulesSource));
        const QTextDocument& doc = *form.Browser()->document();
        const QStringList names = ImageNames(doc);
        QCOMPARE(names.size(), 8);
        const QStringList expected{"tile_up.png",    "tile_down.png", "tile_left.png",
                                   "tile_right.png", "tile_all.png",  "roach.png",
                                   "fly.png",        "empty.png"};
        const zel::TTileKind kinds[] = {zel::tkUp,  zel::tkDown,  zel::tkLeft, zel::tkRight,
                                        zel::tkAll, zel::tkRoach, zel::tkFly,  zel::tkEmpty};
        QCOMPARE(names, expected);
        for (int i = 0; i < names.size(); ++i) {
            const QVariant picture = doc.resource(QTextDocument::ImageResource, QUrl(names[i]));
            QVERIFY2(picture.canConvert<QImage>(), qPrintable(names[i]));
            QCOMPARE(picture.value<QImage>(), zel::art::TilePicture(kinds[i]));
        }
    }

    void contentsLinksLeadToSections() {
        QFile file(RulesSource);
        QVERIFY(file.open(QIODevice::ReadOnly));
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
        QCOMPARE(targets.size(), 12);
        QCOMPARE(targets, anchors);
    }

    void missingRulesDocumentIsNamed() {
        THelpForm form;
        QVERIFY(!form.LoadRules(Root.filePath("nowhere/rules.html")));
        const QString text = form.Browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Правила игры не найдены")));
        QVERIFY(text.contains(QDir::toNativeSeparators(Root.filePath("nowhere/rules.html"))));
    }

    void desktopViewerLookup_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("viewer");
        const QString cacheHome = "data/home/applications/mimeinfo.cache";
        const QString cacheSys = "data/sys/applications/mimeinfo.cache";
        const QString listSys = "data/sys/applications/mimeapps.list";
        const QString listUser = "config/home/mimeapps.list";
        const QString listEtc = "config/etc/mimeapps.list";
        QTest::newRow("nothing registered") << cacheSys << "" << false;
        QTest::newRow("system cache")
            << cacheSys << "[MIME Cache]\napplication/winhlp=winhelp.desktop;\n"
            << true;
        QTest::newRow("user cache, several apps")
            << cacheHome
            << "[MIME Cache]\ntext/plain=a.desktop;\napplication/winhlp=x.desktop;y.desktop;\n"
            << true;
        QTest::newRow("user default")
            << listUser << "[Default Applications]\napplication/winhlp=winhelp.desktop\n"
            << true;
        QTest::newRow("added association")
            << listSys << "[Added Associations]\napplication/winhlp=winhelp.desktop;\n"
            << true;
        QTest::newRow("system-wide default")
            << listEtc << "[Default Applications]\napplication/winhlp=winhelp.desktop;\n"
            << true;
        QTest::newRow("removed association only")
            << listUser << "[Removed Associations]\napplication/winhlp=winhelp.desktop;\n"
            << false;
        QTest::newRow("other types only")
            << cacheSys
            << "[MIME Cache]\ntext/plain=editor.desktop;\napplication/pdf=pdf.desktop;\n"
            << false;
        QTest::newRow("type with no application")
            << cacheSys << "[MIME Cache]\napplication/winhlp=;\n"
            << false;
        QTest::newRow("type outside its section")
            << cacheSys << "application/winhlp=winhelp.desktop;\n[MIME Cache]\n"
            << false;
    }

    void desktopViewerLookup() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(bool, viewer);
        if (!text.isEmpty()) WriteFile(Root.filePath(file), text.toUtf8());
        WriteFile(HlpPath(), "?");
        QCOMPARE(DesktopHasViewerFor(HlpPath()), viewer);
    }

    void fileOfUnknownTypeHasNoViewer() {
        WriteFile(Data + "/sys/applications/mimeinfo.cache",
                  "[MIME Cache]\napplication/octet-stream=hexeditor.desktop;\n");
        WriteFile(Game + "/Help/Zelvar.zzq", "?");
        QVERIFY(!DesktopHasViewerFor(Game + "/Help/Zelvar.zzq"));
    }

    void helpCommand_data() {
        QTest::addColumn<bool>("helpFile");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("takes");
        QTest::addColumn<bool>("handedToDesktop");
        QTest::addColumn<bool>("rulesWindow");
        QTest::newRow("no help file") << false << true << true << false << true;
        QTest::newRow("help file, no viewer (the usual case)")
            << true << false << true << false << true;
        QTest::newRow("help file and a viewer") << true << true << true << true << false;
        QTest::newRow("the desktop refuses it") << true << true << false << true << true;
    }

    void helpCommand() {
        QFETCH(bool, helpFile);
        QFETCH(bool, viewer);
        QFETCH(bool, takes);
        QFETCH(bool, handedToDesktop);
        QFETCH(bool, rulesWindow);
        if (helpFile) WriteFile(HlpPath(), "?");
        if (viewer)
            WriteFile(Data + "/sys/applications/mimeinfo.cache",
                      "[MIME Cache]\napplication/winhlp=winhelp.desktop;\n");
        DesktopTakes = takes;

        ShowHelp(HlpUrl());

        QCOMPARE(Opened, handedToDesktop ? QList<QUrl>{HlpUrl()} : QList<QUrl>{});
        QCOMPARE(HelpForm() != nullptr, rulesWindow);
        if (rulesWindow) {
            QVERIFY(HelpForm()->isVisible());
            QVERIFY(HelpForm()->Browser()->toPlainText().contains(QStringLiteral("Конец партии")));
        }
    }

    void rulesComeFromTheHelpFilesFolder() {
        const QString other = Root.filePath("elsewhere/Help");
        WriteFile(other + "/rules.html", "<h1>Другие правила</h1>");
        ShowHelp(QUrl::fromLocalFile(other + "/Zelvar.hlp"));
        QVERIFY(HelpForm());
        QCOMPARE(HelpForm()->Browser()->toPlainText(), QStringLiteral("Другие правила"));
    }

    void helpCommandAgainRaisesTheSameWindow() {
        ShowHelp(HlpUrl());
        THelpForm* first = HelpForm();
        QVERIFY(first);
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
        QTest::keyClick(HelpForm()->Browser(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpForm());
    }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
