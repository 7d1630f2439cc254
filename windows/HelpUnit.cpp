// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HelpUnit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "assets/Pictures.h"
#include "sound/DataFile.h"
#include "windows/DataDir.h"

namespace zel::win {

std::function<bool(const QUrl&)> DesktopOpen = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

namespace {

QPointer<THelpForm> TheHelpForm;

// The browser finds the document's pictures among the game's own.
class TRulesBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) {
            const QImage picture = PictureNamed(name.toString());
            if (!picture.isNull()) return picture;
        }
        return QTextBrowser::loadResource(type, name);
    }

  private:
    static QImage PictureNamed(const QString& name) {
        static const struct {
            const char* Name;
            TTileKind Kind;
        } pictures[] = {
            {"tile_up.png", tkUp},       {"tile_down.png", tkDown}, {"tile_left.png", tkLeft},
            {"tile_right.png", tkRight}, {"tile_all.png", tkAll},   {"fly.png", tkFly},
            {"roach.png", tkRoach},      {"empty.png", tkEmpty},
        };
        for (const auto& p : pictures)
            if (name == QLatin1String(p.Name)) return zel::art::TilePicture(p.Kind);
        return {};
    }
};

// The types a viewer of the file could be registered for: its own, its aliases and the types
// it is a kind of, but not the catch-all of every file.
QStringList ViewableTypes(const QString& filePath) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return {};
    QStringList types = QStringList{type.name()} + type.aliases() + type.allAncestors();
    types.removeAll(QStringLiteral("application/octet-stream"));
    return types;
}

// Whether one of the sections of a desktop-entry style file gives an application for a type.
bool ListsViewer(const QString& listFile, const QStringList& sections, const QStringList& types) {
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inSection = sections.contains(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq <= 0 || !types.contains(line.left(eq).trimmed())) continue;
        const QStringList apps = line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
        for (const QString& app : apps)
            if (!app.trimmed().isEmpty()) return true;
    }
    return false;
}

} // namespace

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Зельвары Pro — правила игры"));
    Text = new TRulesBrowser(this);
    Text->setOpenLinks(true);
    Text->setOpenExternalLinks(false);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close =
        buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(buttons);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    resize(680, 620);
}

bool THelpForm::LoadRules(const QString& path) {
    std::vector<std::uint8_t> bytes;
    const snd::TFileProblem problem =
        snd::ReadDataFile(QFile::encodeName(path).toStdString(), snd::MaxRulesBytes, bytes);
    if (problem != snd::TFileProblem::None) {
        const QString shown = QDir::toNativeSeparators(path).toHtmlEscaped();
        const QString why =
            problem == snd::TFileProblem::Missing
                ? QStringLiteral("Нет файла «%1».").arg(shown)
                : QStringLiteral("Файл «%1»: %2.")
                      .arg(shown, QString::fromStdString(snd::FileProblemText(problem)));
        Text->setHtml(QStringLiteral("<h2>Правила игры не найдены</h2><p>%1</p>").arg(why));
        return false;
    }
    Text->setHtml(QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size())));
    return true;
}

bool DesktopHasViewerFor(const QString& filePath) {
    const QStringList types = ViewableTypes(filePath);
    if (types.isEmpty()) return false;
    const QStringList chosen{QStringLiteral("Default Applications"),
                             QStringLiteral("Added Associations")};
    const QStringList cache{QStringLiteral("MIME Cache")};
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (ListsViewer(dir + QStringLiteral("/mimeapps.list"), chosen, types)) return true;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        if (ListsViewer(dir + QStringLiteral("/mimeapps.list"), chosen, types) ||
            ListsViewer(dir + QStringLiteral("/mimeinfo.cache"), cache, types))
            return true;
    return false;
}

void ShowHelp(const QUrl& helpFile) {
    const QString helpPath = helpFile.toLocalFile();
    if (!helpPath.isEmpty() && QFileInfo(helpPath).isFile() && DesktopHasViewerFor(helpPath) &&
        DesktopOpen && DesktopOpen(helpFile))
        return;

    if (!TheHelpForm) {
        TheHelpForm = new THelpForm;
        TheHelpForm->setAttribute(Qt::WA_DeleteOnClose);
        const QString folder =
            helpPath.isEmpty() ? DataPath(QStringLiteral("Help")) : QFileInfo(helpPath).path();
        TheHelpForm->LoadRules(QDir(folder).filePath(QString::fromLatin1(RulesFileName)));
        if (QScreen* screen = QGuiApplication::primaryScreen())
            TheHelpForm->move(screen->availableGeometry().center() - TheHelpForm->rect().center());
        THelpForm* form = TheHelpForm;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, [form] { delete form; });
    }
    TheHelpForm->show();
    TheHelpForm->raise();
    TheHelpForm->activateWindow();
}

THelpForm* HelpForm() {
    return TheHelpForm;
}

} // namespace zel::win
