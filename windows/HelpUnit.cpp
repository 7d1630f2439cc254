// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HelpUnit.h"

#include "windows/Language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "assets/Pictures.h"
#include "sound/DataFile.h"
#include "windows/DataDir.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

namespace {

// Shows the rules in one window at a time, which this pointer tracks and which becomes null once
// the window is destroyed. ShowHelp() creates the window, has LoadRules() read the file chosen by
// RulesFile(), and places it first on a guessed frame, then on the real one. Pictures named in the
// document are served by TRulesBrowser from the tile pictures. While the window is open, a further
// ShowHelp() only brings it forward.
QPointer<THelpForm> TheHelpForm;

// The frame guessed before the window manager has framed the window: a title bar and thin
// borders. The real one replaces it once known.
constexpr QMargins GuessedFrame{4, 28, 4, 4};

// The screen's free area: the test's screen when one is set, else the primary screen's
// geometry less the desktop's panels.
QRect FreeScreenArea() {
    if (ScreenRectSource) return ScreenRectSource();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void PlaceRulesWindow(THelpForm& form) {
    const QRect area = FreeScreenArea();
    if (area.isEmpty()) return;
    // Equal frame and client sizes mean the window has no frame yet, so the guess is used;
    // otherwise the margins are the differences between the two rectangles.
    const QRect frame = form.frameGeometry();
    const QRect client = form.geometry();
    const QMargins margins =
        frame.size() == client.size()
            ? GuessedFrame
            : QMargins(client.left() - frame.left(), client.top() - frame.top(),
                       frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect place = RulesWindowPlace(area, margins);
    form.resize(place.size());
    // move() places the frame's corner.
    form.move(place.topLeft() - QPoint(margins.left(), margins.top()));
}

// Once the window manager has framed the window, it is placed again on the real frame.
void PlaceOnRealFrame(QPointer<THelpForm> form, int ticksLeft) {
    // Ends when the window is gone or the tries run out; in the latter case the placement on the
    // guessed frame stays.
    if (!form || ticksLeft <= 0) return;
    if (form->isVisible() && form->frameGeometry().size() != form->size()) {
        PlaceRulesWindow(*form);
        return;
    }
    // The form is the timer's context, so a pending call is cancelled when the window is
    // destroyed.
    QTimer::singleShot(20, form, [form, ticksLeft] { PlaceOnRealFrame(form, ticksLeft - 1); });
}

// The browser finds the document's pictures among the game's own.
class TRulesBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    // Called for each resource the document names; a name outside the table gives a null image and
    // falls through to the browser's own lookup.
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
        // The whole name must match, so a document that writes a folder before "fly.png" does not
        // get the tile picture.
        for (const auto& p : pictures)
            if (name == QLatin1String(p.Name)) return zel::art::TilePicture(p.Kind);
        return {};
    }
};

} // namespace

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("Зельвары Pro — правила игры"));
    Text = new TRulesBrowser(this);
    Text->setOpenLinks(true);
    // Links are followed inside this window; those to outside addresses are not passed to the
    // desktop.
    Text->setOpenExternalLinks(false);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(buttons);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    resize(RulesWindowSize);
}

// For a free area of 1920x1040 at (0, 0) and margins 4, 28, 4, 4, the room is 1912x1008, so the
// full 680x620 fits. The outer size is 688x652, its corner (616, 194), and the client area starts
// at (620, 222). On 640x480 the client shrinks to 632x448 and starts at (4, 28).
QRect RulesWindowPlace(const QRect& area, const QMargins& frame) {
    const QSize room = area.size().shrunkBy(frame);
    // At least 1x1, even when the frame alone is larger than the area.
    const QSize size = RulesWindowSize.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    // The max with 0 keeps the corner on the area's top left when the outer size exceeds it, so
    // the title bar is not pushed off the screen.
    const QPoint corner =
        area.topLeft() + QPoint(std::max(0, (area.width() - outer.width()) / 2),
                                std::max(0, (area.height() - outer.height()) / 2));
    return {corner + QPoint(frame.left(), frame.top()), size};
}

bool THelpForm::LoadRules(const QString& path) {
    std::vector<std::uint8_t> bytes;
    const snd::TFileProblem problem =
        snd::ReadDataFile(QFile::encodeName(path).toStdString(), snd::MaxRulesBytes, bytes);
    if (problem != snd::TFileProblem::None) {
        // Escaped because the path is put into HTML below.
        const QString shown = QDir::toNativeSeparators(path).toHtmlEscaped();
        // Both values go into one arg() call, so a "%2" within the path is not taken for a
        // placeholder.
        const QString why =
            problem == snd::TFileProblem::Missing
                ? tr("Нет файла «%1».").arg(shown)
                : tr("Файл «%1»: %2.")
                      .arg(shown, QString::fromStdString(snd::FileProblemText(problem)));
        Text->setHtml(tr("<h2>Правила игры не найдены</h2><p>%1</p>").arg(why));
        return false;
    }
    Text->setHtml(QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size())));
    return true;
}

QString RulesFile(const QString& folder) {
    const QDir dir(folder);
    const QString language = InstalledLanguage();
    const QString translated = QStringLiteral("rules.%1.html").arg(language);
    // With the language "de" this looks for rules.de.html and falls back to rules.html; "ru" goes
    // straight to rules.html.
    if (language != QLatin1String("ru") && dir.exists(translated)) return dir.filePath(translated);
    return dir.filePath(QString::fromLatin1(RulesFileName));
}

void ShowHelp(const QUrl& helpFile) {
    const QString helpPath = helpFile.toLocalFile();
    // The file is chosen and read only here, so another helpFile has no effect until the window is
    // closed and opened again.
    if (!TheHelpForm) {
        TheHelpForm = new THelpForm;
        TheHelpForm->setAttribute(Qt::WA_DeleteOnClose);
        const QString folder =
            helpPath.isEmpty() ? DataPath(QStringLiteral("Help")) : QFileInfo(helpPath).path();
        TheHelpForm->LoadRules(RulesFile(folder));
        PlaceRulesWindow(*TheHelpForm);
        // 50 tries, 20 ms apart: about one second for the frame to appear.
        PlaceOnRealFrame(TheHelpForm, 50);
        THelpForm* form = TheHelpForm;
        // The window has no parent, so it is deleted here if still open at exit. With the form as
        // context, the connection goes away when closing deletes it first.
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
