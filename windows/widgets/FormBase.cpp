// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/FormBase.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
#include <xcb/xcb.h>
#endif

namespace zel::win {

QString MapFontFamily(const QString& designFamily) {
    static const struct {
        const char* Design;
        const char* Here;
    } map[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
        {"Comic Sans MS", "Comfortaa"},
        {"Tahoma", "DejaVu Sans"},
    };
    for (const auto& m : map)
        if (designFamily.compare(QLatin1String(m.Design), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.Here);
    return designFamily;
}

QFont DesignFont(const QString& designFamily, int pixelHeight, bool bold) {
    QFont font(MapFontFamily(designFamily));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont DefaultFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), 11);
}

std::function<QRect()> ScreenRectSource;

QRect ScreenRect() {
    if (ScreenRectSource) return ScreenRectSource();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

std::function<bool()> WindowPlacementSource;

bool ProgramPlacesWindows() {
    if (WindowPlacementSource) return WindowPlacementSource();
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return false;
    // sway names its socket in the environment of every program started in it.
    return !(platform == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("SWAYSOCK") &&
             !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

std::function<bool()> ProgramFocusSource;

namespace {
#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
// The window manager's active window (0: none), or nothing when it does not say.
std::optional<xcb_window_t> ActiveWindowOnX() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom) return std::nullopt;
    const xcb_atom_t active = atom->atom;
    std::free(atom);
    if (active == XCB_ATOM_NONE) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return std::nullopt;
    std::optional<xcb_window_t> window;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}
#endif
} // namespace

bool ProgramHasTheFocus() {
    if (ProgramFocusSource) return ProgramFocusSource();
#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const std::optional<xcb_window_t> active = ActiveWindowOnX()) {
            if (*active == XCB_WINDOW_NONE) return false;
            for (const QWindow* window : QGuiApplication::allWindows())
                if (window->handle() && window->winId() == *active) return true;
            return false;
        }
    }
#endif
    return QGuiApplication::focusWindow() != nullptr;
}

TWmHints WmHintsFor(TBorderStyle style, TBorderIcons icons) {
    TWmHints hints;
    if (style == TBorderStyle::bsNone) return hints;
    hints.Decorations = TWmHints::dcBorder | TWmHints::dcTitle;
    if (icons.SystemMenu) {
        hints.Decorations |= TWmHints::dcMenu;
        hints.Functions |= TWmHints::fnClose;
    }
    if (icons.Minimize) {
        hints.Decorations |= TWmHints::dcMinimize;
        hints.Functions |= TWmHints::fnMinimize;
    }
    if (icons.Maximize) {
        hints.Decorations |= TWmHints::dcMaximize;
        hints.Functions |= TWmHints::fnMaximize;
    }
    return hints;
}

namespace {
// Only an X11 window manager reads the hints; elsewhere the window flags are all there is.
void SetWmHints([[maybe_unused]] QWindow& window, [[maybe_unused]] const TWmHints& hints) {
#if QT_CONFIG(xcb) && defined(ZELVARY_XCB)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply) return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    const uint32_t data[5] = {hints.Flags, hints.Functions, hints.Decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5, data);
    xcb_flush(connection);
#endif
}
} // namespace

void StayAbove(QWidget& window, const QWidget* owner) {
    if (!window.isWindow() || !owner || !owner->windowHandle()) return;
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

// TForm

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setFont(DefaultFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ButtonFace);
    pal.setColor(QPalette::Button, ButtonFace);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    SetBorder(TBorderStyle::bsSingle, {true, true, true});
}

void TForm::SetBorder(TBorderStyle style, TBorderIcons icons) {
    Style = style;
    Icons = icons;
    Qt::WindowFlags flags;
    switch (style) {
    case TBorderStyle::bsSingle:
        flags = Qt::Window;
        break;
    case TBorderStyle::bsDialog:
        flags = Qt::Dialog;
        break;
    case TBorderStyle::bsToolWindow:
        flags = Qt::Tool;
        break;
    case TBorderStyle::bsNone:
        flags = Qt::Tool | Qt::FramelessWindowHint;
        break;
    }
    if (style != TBorderStyle::bsNone) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons.Minimize) flags |= Qt::WindowMinimizeButtonHint;
        if (icons.Maximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
}

void TForm::SetOwner(TForm* owner) {
    if (OwnerForm == owner) return;
    if (OwnerForm) OwnerForm->OwnedForms.removeAll(QPointer<TForm>(this));
    OwnerForm = owner;
    if (owner) owner->OwnedForms.push_back(this);
}

void TForm::BringToFront() {
    raise();
    activateWindow();
}

void TForm::ComeBackOnTop() {
    if (ProgramPlacesWindows() || isModal()) {
        BringToFront();
        return;
    }
    // Shown anew only from behind: hiding the active window would hand the focus on.
    if (!isVisible() || isActiveWindow()) return;
    ShowingAnew = true;
    QWidget::setVisible(false);
    QWidget::setVisible(true);
    ShowingAnew = false;
    activateWindow();
}

void TForm::setVisible(bool visible) {
    // A put-away window asked back on its own (a task bar, a restore) brings the whole game
    // back with it, so it never shows over a minimised owner that still holds it parked.
    if (visible && Parked && OwnerForm && (OwnerForm->windowState() & Qt::WindowMinimized)) {
        OwnerForm->setWindowState(OwnerForm->windowState() & ~Qt::WindowMinimized);
        OwnerForm->show();
        return;
    }
    if (visible && !isVisible()) PrepareNativeWindow();
    QWidget::setVisible(visible);
    // Shown while the game is minimised (a rip that ends meanwhile): it waits with the rest.
    if (visible && isVisible() && !Parked && !isModal() && OwnerForm &&
        (OwnerForm->windowState() & Qt::WindowMinimized)) {
        Parked = true;
        OwnerForm->ParkedForms.push_back(this);
        QWidget::setVisible(false);
    }
}

// The window manager reads the owner and the allowed functions when the window is mapped, so
// both are set on the native window before every show.
void TForm::PrepareNativeWindow() {
    if (!isWindow()) return;
    winId();
    StayAbove(*this, OwnerForm);
    if (QWindow* window = windowHandle()) SetWmHints(*window, WmHintsFor(Style, Icons));
}

void TForm::SetClientSize(int width, int height) {
    setFixedSize(width, height);
}

void TForm::PlaceAt(int x, int y) {
    ShownBefore = true;
    move(x, y);
}

namespace {
// The frame the window manager last put round a titled window (the loading window's, at
// start-up): the main window's first place is then where it stays once framed.
std::optional<QMargins> SeenFrame;
} // namespace

bool TForm::FrameIsReal() const {
    const QRect frame = frameGeometry(), client = geometry();
    if (minimumSize() == maximumSize() && client.size() != minimumSize()) return false;
    if (!frame.contains(client)) return false;
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    return std::max({margins.left(), margins.top(), margins.right(), margins.bottom()}) <=
           MaxFrameMargin;
}

void TForm::NoteFrame() const {
    if (!isWindow() || Style == TBorderStyle::bsNone) return;
    const QRect frame = frameGeometry(), client = geometry();
    if (frame.size() == client.size() || !FrameIsReal()) return;
    SeenFrame = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
}

// Not framed yet, but a frame has been seen round another window: this one's is taken to be
// the same.
// The native window's frame is asked afresh, as a move asks it: the widget's own copy may lag.
static bool GuessesFrame(const TForm& form) {
    if (!SeenFrame || !form.isWindow() || form.BorderStyle() == TBorderStyle::bsNone) return false;
    const QWindow* window = form.windowHandle();
    return window ? window->frameMargins().isNull() : form.frameGeometry().size() == form.size();
}

QPoint TForm::CentredPosition() const {
    const QRect area = ScreenRect();
    const QSize outer = GuessesFrame(*this) ? size().grownBy(*SeenFrame) : OuterSize();
    const int x = std::max(0, (area.width() - outer.width()) / 2);
    const int y = std::max(0, (area.height() - outer.height()) / 2);
    return area.topLeft() + QPoint(x, y);
}

void TForm::Centre() {
    if (ScreenRect().isEmpty()) return;
    QPoint place = CentredPosition();
    // Until it is framed, the window manager keeps the client where it is put and frames it
    // round: the frame lands on the place.
    if (GuessesFrame(*this)) place += QPoint(SeenFrame->left(), SeenFrame->top());
    move(place);
}

void TForm::ShowModal() {
    if (ModalLoopRunning) return;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QuitModalLoop = [&loop] { loop.quit(); };
    ModalLoopRunning = true;
    show();
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    ModalLoopRunning = false;
    QuitModalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || Parked || ShowingAnew) return;
    if (!ShownBefore) {
        ShownBefore = true;
        Centre();
        FrameGoal.reset();
        CentreOnFrame = FrameWaitTicks;
        QTimer::singleShot(FrameWaitTickMs, this, &TForm::CentreOnRealFrame);
    }
    FormShow();
}

// The first centring could only guess the frame: once the window manager has framed the
// window, it is centred on the real frame. Without a window manager no frame ever comes.
// A window manager may place the frame, not the client, where the client was asked to go (the
// gravity of the first showing): the next move makes up for what the last one missed.
// A place to go back to is in the same terms as the frame now, whatever frame is known; it is
// kept a little longer, as the window manager may map the window again late.
void TForm::CentreOnRealFrame() {
    if (CentreOnFrame <= 0 || !isVisible() || ScreenRect().isEmpty()) return;
    --CentreOnFrame;
    // A passing geometry is waited out: a place worked out from it can be anywhere.
    if (!FrameIsReal()) {
        QTimer::singleShot(FrameWaitTickMs, this, &TForm::CentreOnRealFrame);
        return;
    }
    NoteFrame();
    if (FrameGoal || frameGeometry().size() != size()) {
        const QPoint target = FrameGoal ? *FrameGoal : CentredPosition();
        const QPoint missed = frameGeometry().topLeft() - target;
        if (missed.isNull()) {
            if (++FrameSettledTicks >= (FrameGoal ? 20 : 3)) return;
        } else if (FrameMoves < 5) {
            FrameAsked = FrameMoves == 0 ? target : FrameAsked - missed;
            ++FrameMoves;
            FrameSettledTicks = 0;
            move(FrameAsked);
        } else {
            return;
        }
    }
    QTimer::singleShot(FrameWaitTickMs, this, &TForm::CentreOnRealFrame);
}

void TForm::ReturnFrameTo(QPoint place) {
    FrameGoal = place;
    CentreOnFrame = FrameWaitTicks;
    FrameMoves = 0;
    FrameSettledTicks = 0;
    QTimer::singleShot(FrameWaitTickMs, this, &TForm::CentreOnRealFrame);
}

TForm* TForm::DialogInCharge() const {
    const TForm* root = OwnerForm ? OwnerForm.data() : this;
    TForm* inCharge = nullptr;
    for (const QPointer<TForm>& form : root->OwnedForms) {
        if (!form || !form->isVisible() || !form->isEnabled()) continue;
        if (form->BorderStyle() == TBorderStyle::bsNone) continue;
        if (form->isModal()) return form;
        inCharge = form;
    }
    return inCharge;
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A click on a window a dialog holds disabled lets the window manager raise it: the dialog
    // in charge comes back on top with the keys, as over a disabled owner on the platform the
    // windows were drawn for.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() &&
        !isEnabled()) {
        if (TForm* dialog = DialogInCharge(); dialog && dialog != this)
            QTimer::singleShot(0, dialog, [dialog] { dialog->ComeBackOnTop(); });
        return;
    }
    if (event->type() != QEvent::WindowStateChange) return;
    MinimizedBefore = MinimizedNow;
    MinimizedNow = windowState() & Qt::WindowMinimized;
    const bool was = MinimizedBefore;
    const bool now = MinimizedNow;
    if (was == now) return;
    if (!OwnedForms.isEmpty()) {
        if (now)
            ParkOwnedWindows();
        else
            BringBackOwnedWindows();
        return;
    }
    if (!now || !OwnerForm) return;
    // A window manager may hide a window of its own accord and show it again moments later
    // (KWin hides a new tool window while another program is active, then gives it the keys and
    // shows it again 200 ms on): its word is waited for before the owner follows.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        FollowOwnMinimise();
    } else if (!OwnMinimiseDue) {
        OwnMinimiseDue = true;
        QTimer::singleShot(HiddenByDesktopMs, this, &TForm::FollowOwnMinimise);
    }
}

// Minimised on its own (a shortcut, a task bar): the whole application goes with it, so a
// dialog never hides while the windows behind it stay disabled.
// A window the desktop hides of its own accord is reported minimised too: before its owner is
// on screen, and while another program or no window at all has the keys (KWin hides a program's
// tool windows then, and shows them again once it is active). The owner is then left as it is:
// minimised, the game would start, or stay, as a task bar entry alone.
void TForm::FollowOwnMinimise() {
    OwnMinimiseDue = false;
    if (!(windowState() & Qt::WindowMinimized) || !isVisible() || Parked) return;
    if (OwnerForm && OwnerForm->isVisible() && !(OwnerForm->windowState() & Qt::WindowMinimized) &&
        ProgramHasTheFocus())
        OwnerForm->showMinimized();
}

void TForm::ParkOwnedWindows() {
    for (const QPointer<TForm>& form : OwnedForms) {
        if (!form || !form->isWindow() || !form->isVisible()) continue;
        form->PlaceWhenParked = form->frameGeometry().topLeft();
        form->Parked = true;
        ParkedForms.push_back(form);
        form->hide();
    }
}

// Back in the order they lie: the disabled ones under the one in charge, a modal window on
// top; the one in charge takes the focus.
void TForm::BringBackOwnedWindows() {
    const auto rank = [](const QPointer<TForm>& form) {
        return !form ? 0 : form->isModal() ? 2 : form->isEnabled() ? 1 : 0;
    };
    std::stable_sort(ParkedForms.begin(), ParkedForms.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (const QPointer<TForm>& form : std::as_const(ParkedForms)) {
        if (!form) continue;
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        form->show();
        form->Parked = false;
        if (ProgramPlacesWindows()) form->ReturnFrameTo(form->PlaceWhenParked);
    }
    ParkedForms.clear();
    if (TForm* inCharge = DialogInCharge()) inCharge->BringToFront();
}

void TForm::closeEvent(QCloseEvent* event) {
    if ((ClosedByProgramOnly && event->spontaneous()) || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && QuitModalLoop && !Parked && !ShowingAnew) QuitModalLoop();
}

// TBevel

TBevel::TBevel(QWidget* parent, TShape shape, TStyle style)
    : QWidget(parent), Shape(shape), BevelStyle(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor shadow(160, 160, 160);
    const QColor light(255, 255, 255);
    const QColor first = BevelStyle == bsLowered ? shadow : light;
    const QColor second = BevelStyle == bsLowered ? light : shadow;
    const int r = width() - 1, b = height() - 1;
    if (Shape == bsFrame) {
        p.setPen(first);
        p.drawRect(0, 0, r - 1, b - 1);
        p.setPen(second);
        p.drawRect(1, 1, r - 1, b - 1);
        return;
    }
    p.setPen(first);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(second);
    p.drawLine(r, 0, r, b);
    p.drawLine(0, b, r, b);
}

// TGauge

TGauge::TGauge(QWidget* parent, TKind kind, int maxValue, QColor backColor, QColor foreColor)
    : QWidget(parent), GaugeKind(kind), Max(maxValue), Back(backColor), Fore(foreColor) {
    InstallAccessibleWidgets();
}

void TGauge::SetProgress(int value) {
    const int kept = std::clamp(value, 0, Max);
    if (kept == Value) return;
    Value = kept;
    update();
    QAccessibleValueChangeEvent changed(this, SpokenValue());
    QAccessible::updateAccessibility(&changed);
}

QString TGauge::SpokenValueText() const {
    return tr("%1 из %2").arg(SpokenValue()).arg(Max);
}

QString TGauge::SpokenText() const {
    return accessibleName() + QStringLiteral(": ") + SpokenValueText();
}

void TGauge::ShowFiguresOver(QWidget* cover) {
    cover->installEventFilter(this);
}

bool TGauge::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), SpokenText(), this);
        return true;
    }
    return QWidget::event(event);
}

bool TGauge::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), SpokenText(), this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TGauge::FillLength() const {
    const int along = GaugeKind == gkHorizontalBar ? width() - 2 : height() - 2;
    if (Max <= 0 || along <= 0) return 0;
    return along * Value / Max;
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inner, Back);
    const int fill = FillLength();
    if (fill > 0) {
        if (GaugeKind == gkHorizontalBar)
            p.fillRect(QRect(inner.left(), inner.top(), fill, inner.height()), Fore);
        else
            p.fillRect(QRect(inner.left(), inner.bottom() + 1 - fill, inner.width(), fill), Fore);
    }
    // The frame as four filled strips: at a scale of 2 a drawn outline lies a device pixel
    // inside the gauge on the right and at the bottom, where the scale's lines cover it.
    const int w = width(), h = height();
    for (const QRect& strip :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
        p.fillRect(strip, Qt::black);
}

// TStatusBar

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    InstallAccessibleWidgets();
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    setAutoFillBackground(false);
}

void TStatusBar::AddPanel(int width, Qt::Alignment alignment, const QString& text, bool ownerDraw) {
    Panels.push_back({width, alignment, text, ownerDraw});
    update();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= Panels.size() || Panels[index].Text == text) return;
    Panels[index].Text = text;
    update(PanelRect(index));
    if (text.isEmpty()) return;
    // Qt here has no announcement event. The bar's description changes, and its last child,
    // a notification, shows with the text: readers speak a notification that shows.
    Spoken = text;
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    if (QAccessible::isActive()) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(this);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        shown.setChild(bar->childCount() - 1);
        QAccessible::updateAccessibility(&shown);
    }
}

QString TStatusBar::PanelText(int index) const {
    if (index < 0 || index >= Panels.size()) return {};
    return Panels[index].Text;
}

void TStatusBar::SetPanelWidth(int index, int width) {
    if (index < 0 || index >= Panels.size()) return;
    Panels[index].Width = width;
    update();
}

int TStatusBar::PanelWidth(int index) const {
    if (index < 0 || index >= Panels.size()) return 0;
    return Panels[index].Width;
}

QRect TStatusBar::PanelRect(int index) const {
    if (index < 0 || index >= Panels.size()) return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += Panels[i].Width;
    const bool last = index == Panels.size() - 1;
    const int right = last ? width() : left + Panels[index].Width - 2;
    return QRect(left, 2, std::max(0, right - left), std::max(0, height() - 2));
}

QRect TStatusBar::TextRect(int index) const {
    return PanelRect(index).adjusted(3, 1, -3, -1);
}

QString TStatusBar::ShownText(int index) const {
    if (index < 0 || index >= Panels.size()) return {};
    // A centred text wider than its panel would show its middle only, cut at both ends.
    return fontMetrics().elidedText(Panels[index].Text, Qt::ElideRight, TextRect(index).width());
}

bool TStatusBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    for (int i = 0; i < Panels.size(); ++i) {
        if (Panels[i].OwnerDraw || !PanelRect(i).contains(at)) continue;
        if (ShownText(i) != Panels[i].Text) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Panels[i].Text, this,
                               PanelRect(i));
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ButtonFace);
    const QColor shadow(160, 160, 160);
    for (int i = 0; i < Panels.size(); ++i) {
        const QRect r = PanelRect(i);
        if (r.isEmpty()) continue;
        if (Panels[i].OwnerDraw) {
            if (!DrawPanel) continue;
            p.save();
            p.setFont(font());
            p.setPen(Qt::black);
            p.setBrush(ButtonFace);
            p.setBackground(ButtonFace);
            p.setBackgroundMode(Qt::OpaqueMode);
            DrawPanel(p, i, r);
            p.restore();
            continue;
        }
        p.setPen(shadow);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(Qt::white);
        p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        p.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
        p.setPen(Qt::black);
        p.drawText(TextRect(i), int(Panels[i].Alignment | Qt::AlignVCenter), ShownText(i));
    }
}

} // namespace zel::win
