// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the dialog windows share: the base of the dialogs without a close box, and builders for
// plain-text labels, pictures and picture buttons at their design positions.

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "assets/Pictures.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

// A dialog without a close box: it closes only through its own buttons. A close request from
// the window manager (Alt+F4 and the like) is refused.
class TWindowList;

// A dialog without a close box: it closes only through its own buttons. A close request from
// the window manager (Alt+F4 and the like) is refused. The window list it belongs to names the
// windows it holds disabled while it is up and the other dialogs (windows/Dialogs.cpp).
class TDialogForm : public TForm {
    Q_OBJECT
  public:
    explicit TDialogForm(QWidget* parent = nullptr) : TForm(parent) { ClosedByProgramOnly = true; }
    void SetWindowList(const TWindowList* windows) { Windows = windows; }

  protected:
    // Disables (on show) or enables again (on close) the main window and the side panel.
    void EnableWindowsBehind(bool enabled);
    std::vector<TForm*> OtherVisibleDialogs() const;
    void ActivateMainWindow();

  private:
    const TWindowList* Windows = nullptr;
};

} // namespace zel::win

namespace zel::win::dlg {

// A static text at (x, y): sized to its text, or to w x h when given (grown when the font
// here draws the text larger, so nothing is cut off). Always plain text, so a player's name is
// shown exactly as typed.
inline void FitText(QLabel* label, int w = -1, int h = -1) {
    const QSize hint = label->sizeHint();
    label->resize(std::max(w, hint.width()), std::max(h, hint.height()));
}

inline QLabel* StaticText(QWidget* parent, const QString& text, int x, int y, int w = -1,
                          int h = -1) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(x, y);
    FitText(label, w, h);
    return label;
}

// The same in a font of its own.
inline QLabel* StaticText(QWidget* parent, const QString& text, const QFont& font, int x, int y,
                          int w = -1, int h = -1) {
    QLabel* label = StaticText(parent, text, x, y, w, h);
    label->setFont(font);
    FitText(label, w, h);
    return label;
}

inline void SetFontColour(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

inline QColor FontColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// The picture drawn for the screen's scale (the design picture itself at scale 1).
inline QPixmap ScreenPicture(zel::art::EPicture which) {
    return QPixmap::fromImage(zel::art::PictureAt(which, qApp->devicePixelRatio()));
}

// A label that takes its picture when first shown: the windows made at start-up and shown
// later (the winner's, the about box) read their pictures only then.
class TPictureLabel : public QLabel {
  public:
    TPictureLabel(QWidget* parent, zel::art::EPicture which) : QLabel(parent), Which(which) {}

  protected:
    void showEvent(QShowEvent* event) override {
        if (pixmap().isNull()) setPixmap(ScreenPicture(Which));
        QLabel::showEvent(event);
    }

  private:
    zel::art::EPicture Which;
};

// A picture at (x, y) in a w x h image, drawn at its own size or stretched to the image.
inline QLabel* Image(QWidget* parent, zel::art::EPicture which, int x, int y, int w, int h,
                     bool stretch = false) {
    auto* image = new TPictureLabel(parent, which);
    image->setScaledContents(stretch);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setGeometry(x, y, w, h);
    return image;
}

// A push button; Enter presses it while it has the focus.
inline QPushButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(true);
    return button;
}

// The letter marked with & in a button's caption, typed alone, presses the button, as on the
// platform the windows were drawn for; with Alt it works through Qt's own mnemonics. False
// when no enabled button carries the letter.
inline bool PressByAccelerator(QWidget* form, const QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isLetter()) return false;
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled()) continue;
        const QString caption = button->text();
        const int mark = caption.indexOf(QLatin1Char('&'));
        if (mark < 0 || mark + 1 >= caption.size()) continue;
        if (caption[mark + 1].toUpper() != typed[0].toUpper()) continue;
        button->click();
        return true;
    }
    return false;
}

// A button with a 16x16 picture, picture and caption centred together.
inline QPushButton* PictureButton(QWidget* parent, const QString& caption, zel::art::EPicture which,
                                  int x, int y, int w, int h) {
    auto* button = Button(parent, caption, x, y, w, h);
    QIcon icon(QPixmap::fromImage(zel::art::Picture(which)));
    if (qApp->devicePixelRatio() != 1) icon.addPixmap(ScreenPicture(which));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace zel::win::dlg
