// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include "view/FieldCanvas.h"
#include "windows/Constants.h"
#include "windows/Dialogs.h"
#include "windows/MainMenu.h"
#include "windows/ResUnit.h"
#include "windows/widgets/FormBase.h"

namespace zel::win {

namespace {
// Asks for the check whenever a dialog it waits for or centres shows, hides or moves.
class TDialogWatch : public QObject {
  public:
    explicit TDialogWatch(TMainLayout* layout) : QObject(layout), Layout(layout) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move)
            Layout->RequestResCheck();
        return false;
    }

  private:
    TMainLayout* Layout;
};

// Where a name label stood before the whole field: kept on the label itself.
constexpr const char* PlaceBeforeWholeField = "zelPlaceBeforeWholeField";

QSize WholeFieldBox(const QScrollArea& box) {
    const int frame = 2 * box.frameWidth();
    return QSize(zel::view::FieldWidth + frame, zel::view::FieldHeight + frame);
}
QSize WholeFieldClient(const QScrollArea& box) {
    const QSize field = WholeFieldBox(box);
    const QSize large = LargeLayout.Client();
    // Below the scroll box, as much as in the large layout.
    return QSize(field.width(), field.height() + large.height() - LargeLayout.ScrollBox.height());
}
} // namespace

TMainLayout::TMainLayout(const TMainParts& parts, TMainMenu& menu)
    : QObject(parts.Window), P(parts), Menu(menu) {
    setObjectName(QStringLiteral("MainLayout"));
    oPanelMargins = QRect(QPoint(PromptMargins[0], PromptMargins[1]),
                          QPoint(PromptMargins[2], PromptMargins[3]));
    P.Client->installEventFilter(this);

    connect(&Menu, &TMainMenu::SmallLayoutChosen, this, &TMainLayout::btLowResClick);
    connect(&Menu, &TMainMenu::LargeLayoutChosen, this, &TMainLayout::btHiResClick);
    connect(&Menu, &TMainMenu::WholeFieldChosen, this, &TMainLayout::btWholeFieldClick);
    // The screen may have changed since the menu was last open.
    connect(&Menu, &TMainMenu::OptionsOpening, this,
            [this] { Menu.EnableWholeField(Menu.WholeFieldOn() || WholeFieldFits()); });

    tmRes = new QTimer(this);
    tmRes->setObjectName(QStringLiteral("tmRes"));
    tmRes->setInterval(ResSafetyPoll);
    connect(tmRes, &QTimer::timeout, this, &TMainLayout::tmResTimer);
    tmRes->start();
    WatchScreens();
}

bool TMainLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == P.Client && event->type() == QEvent::Resize) LayOutClient();
    return false;
}

// The client area

void TMainLayout::LayOutClient() {
    const int w = P.Client->width(), h = P.Client->height();
    P.oPanel->setGeometry(oPanelMargins.left(), oPanelMargins.top(),
                          w - oPanelMargins.left() - oPanelMargins.right(),
                          h - oPanelMargins.top() - oPanelMargins.bottom());
    P.StatusBar1->setGeometry(0, h - StatusHeight, w, StatusHeight);
    P.Panel1->setGeometry(0, h - StatusHeight - EnergyPanelHeight, w, EnergyPanelHeight);
    // pl2Gauge keeps to the energy panel's right edge.
    P.pl2Gauge->move(w - 1 - P.pl2Gauge->width(), P.pl2Gauge->y());
}

void TMainLayout::SetClientArea(int width, int height) {
    const int menu = P.MainMenu1->height();
    P.Window->SetClientSize(width, menu + height);
    P.MainMenu1->setGeometry(0, 0, width, menu);
    P.Client->setGeometry(0, menu, width, height);
    LayOutClient();
    // A side panel inside the window takes its room again.
    if (HeldPanel) HoldPanel(HeldPanel, HeldPanelAtLeft, HeldPanelRoom);
}

void TMainLayout::HoldPanel(QWidget* panel, bool atLeft, int room) {
    HeldPanel = panel;
    HeldPanelAtLeft = atLeft;
    HeldPanelRoom = room;
    TForm& window = *P.Window;
    const int top = P.MainMenu1->height();
    const QSize outer(P.Client->width() + room, top + P.Client->height());
    if (window.size() != outer || window.maximumSize() != outer)
        window.SetClientSize(outer.width(), outer.height());
    if (P.MainMenu1->width() != outer.width()) P.MainMenu1->resize(outer.width(), top);
    // The client area one pixel from the panel.
    const QPoint clientAt(atLeft ? room : 0, top);
    if (P.Client->pos() != clientAt) P.Client->move(clientAt);
    const QPoint panelAt(atLeft ? 0 : P.Client->width() + 1, top);
    if (panel->pos() != panelAt) panel->move(panelAt);
}

int TMainLayout::PanelHeight() const {
    return P.Client->height();
}

void TMainLayout::SetOuterWidth(int width) {
    SetClientArea(width - DesignFrame.width(), P.Client->height());
}

void TMainLayout::SetOuterHeight(int height) {
    SetClientArea(P.Client->width(), height - DesignFrame.height());
}

void TMainLayout::SetGaugeWidths(int width) {
    P.pl1Gauge->resize(width, P.pl1Gauge->height());
    // pl2Gauge keeps its right edge.
    const int right = P.pl2Gauge->x() + P.pl2Gauge->width();
    P.pl2Gauge->setGeometry(right - width, P.pl2Gauge->y(), width, P.pl2Gauge->height());
}

void TMainLayout::FitNameLabels() {
    for (auto [label, gauge] :
         {std::pair{P.pl1energyname, P.pl1Gauge}, {P.pl2energyname, P.pl2Gauge}}) {
        label->setGeometry(gauge->geometry());
        label->setAlignment(Qt::AlignCenter);
        label->repaint();
    }
}

// The check

void TMainLayout::ShowResMessageOnce(const QString& text) {
    tmRes->stop();
    ResMessageOpen = true;
    if (ShowResMessage)
        ShowResMessage(text);
    else
        ResMessageBox(text, P.Window);
    ResMessageOpen = false;
}

// What the check reads, and who tells us it has changed: the primary screen and its size (the
// platform), the About window that holds the check and the dialogs it centres (their show, hide
// and move events), the minimise and restore of the application (the main window), the end of an
// information box (the check itself).

void TMainLayout::WatchScreens() {
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &TMainLayout::RequestResCheck);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        RequestResCheck();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TMainLayout::RequestResCheck);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &TMainLayout::RequestResCheck);
}

void TMainLayout::WatchDialogs() {
    if (!DialogWatch) DialogWatch = new TDialogWatch(this);
    // Installing again is harmless: a filter is called once however often it was installed.
    if (!Windows) return;
    for (const TDialog& dialog : Windows->Dialogs())
        if (dialog.Recentred && dialog.Window) dialog.Window->installEventFilter(DialogWatch);
    for (TForm* modal : Windows->Modals())
        modal->installEventFilter(DialogWatch);
}

void TMainLayout::RequestResCheck() {
    if (ResCheckQueued) return;
    ResCheckQueued = true;
    // Never from inside the event that asked: the check may open a modal box.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ResCheckQueued = false;
            if (tmRes->isActive()) tmResTimer();
        },
        Qt::QueuedConnection);
}

void TMainLayout::tmResTimer() {
    if (Windows && Windows->ModalVisible()) return;
    const int width = ScreenRect().width();
    const bool small = Menu.SmallLayoutOn();
    if ((width == SmallScreenWidth && small) || (width > SmallScreenWidth && !small)) return;
    bool switched = false;
    const auto resume = [this] {
        if (!(AppMinimized && AppMinimized())) ResumeResCheck();
    };
    if (width == SmallScreenWidth && !Menu.SmallLayoutOn()) {
        ShowResMessageOnce(MsgToSmallLayout);
        Menu.ChooseSmallLayout();
        resume();
        switched = true;
    }
    if (width > SmallScreenWidth && Menu.SmallLayoutOn()) {
        ShowResMessageOnce(MsgToLargeLayout);
        Menu.ChooseLargeLayout();
        resume();
        switched = true;
    }
    WatchDialogs();
    CentreVisibleDialogs(switched);
}

void TMainLayout::PauseResCheck() {
    tmRes->stop();
}

void TMainLayout::ResumeAfterRestore() {
    // While an information box is open the check stays off; the box's end switches it on.
    if (!ResMessageOpen) ResumeResCheck();
}

void TMainLayout::ResumeResCheck() {
    tmRes->start();
    // A change while the box was open, or while minimised, went unchecked.
    RequestResCheck();
}

// After a switch the message box has taken the focus away: the dialog in charge (the last
// one raised that takes input) gets it back.
void TMainLayout::CentreVisibleDialogs(bool refocus) {
    if (!Windows) return;
    TForm* inCharge = nullptr;
    for (const TDialog& dialog : Windows->Dialogs()) {
        if (!dialog.Recentred || !dialog.Window || !dialog.Window->isVisible()) continue;
        dialog.Window->raise();
        dialog.Window->Centre();
        if (dialog.Window->isEnabled()) inCharge = dialog.Window;
    }
    // The one in charge comes above the others it held disabled.
    if (inCharge) inCharge->raise();
    if (refocus && inCharge) inCharge->activateWindow();
}

// The layout switches

void TMainLayout::btLowResClick() {
    // The whole field is a view of the large layout: it goes before the small one comes.
    if (Menu.WholeFieldOn()) {
        Menu.SetWholeField(false);
        btWholeFieldClick();
    }
    const bool small = !Menu.SmallLayoutOn();
    Menu.MarkSmallLayout(small);
    if (small) ApplySmallLayout();
}

void TMainLayout::btHiResClick() {
    const bool small = !Menu.SmallLayoutOn();
    Menu.MarkSmallLayout(small);
    if (!small) ApplyLargeLayout();
}

// The layouts: the two switches set the same things in different orders.

void TMainLayout::ApplySmallLayout() {
    const TLayout& layout = SmallLayout;
    P.ScrollBox->resize(layout.ScrollBox);
    SetGaugeWidths(layout.GaugeWidth);
    P.StatusBar1->SetPanelWidth(spMessage, layout.MessagePanelWidth);
    P.StatusBar1->SetPanelWidth(spLayout, layout.LayoutPanelWidth);
    P.StatusBar1->SetPanelText(spLayout, layout.ShownName());
    SetOuterWidth(layout.Outer.width());
    FitNameLabels();
    SetOuterHeight(layout.Outer.height());
    emit LayoutApplied(lkSmall);
    P.Window->Centre();
}

void TMainLayout::ApplyLargeLayout() {
    const TLayout& layout = LargeLayout;
    P.StatusBar1->SetPanelWidth(spMessage, layout.MessagePanelWidth);
    P.StatusBar1->SetPanelWidth(spLayout, layout.LayoutPanelWidth);
    P.StatusBar1->SetPanelText(spLayout, layout.ShownName());
    SetOuterWidth(layout.Outer.width());
    SetOuterHeight(layout.Outer.height());
    P.ScrollBox->resize(layout.ScrollBox);
    SetGaugeWidths(layout.GaugeWidth);
    FitNameLabels();
    emit LayoutApplied(lkLarge);
    P.Window->Centre();
}

// The whole field: the scroll box as large as the field, the energy panel and the status bar
// as wide as it; the side panel docks as ever, as tall as the window.

bool TMainLayout::WholeFieldFits() const {
    if (Menu.SmallLayoutOn()) return false;
    const QSize frame = P.Window->OuterSize() - P.Client->size();
    const QSize outer = WholeFieldClient(*P.ScrollBox) + frame;
    const QRect screen = ScreenRect();
    return outer.width() + 2 * SidePanelDockGap <= screen.width() &&
           outer.height() <= screen.height();
}

void TMainLayout::btWholeFieldClick() {
    if (Menu.WholeFieldOn() && !WholeFieldFits()) {
        Menu.SetWholeField(false);
        Menu.EnableWholeField(false);
        return;
    }
    if (Menu.WholeFieldOn()) {
        ApplyWholeField();
        return;
    }
    P.ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    P.ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyLargeLayout();
    // The labels go back where they were, which is not always over their gauges.
    for (QLabel* label : {P.pl1energyname, P.pl2energyname})
        label->setGeometry(label->property(PlaceBeforeWholeField).toRect());
}

void TMainLayout::ApplyWholeField() {
    for (QLabel* label : {P.pl1energyname, P.pl2energyname})
        label->setProperty(PlaceBeforeWholeField, label->geometry());
    const QSize client = WholeFieldClient(*P.ScrollBox);
    const int wider = client.width() - LargeLayout.Client().width();
    P.StatusBar1->SetPanelWidth(spMessage, LargeLayout.MessagePanelWidth + wider);
    SetClientArea(client.width(), client.height());
    // Nothing to scroll: bars left on from the smaller box would cover the field's edges.
    P.ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    P.ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    P.ScrollBox->resize(WholeFieldBox(*P.ScrollBox));
    // The gauges share the wider panel as they share the large one, "К.О." between them.
    const int between = LargeLayout.Client().width() - 2 * LargeLayout.GaugeWidth;
    SetGaugeWidths((client.width() - between) / 2);
    FitNameLabels();
    emit LayoutApplied(lkWholeField);
    P.Window->Centre();
}

// The handover

void TMainLayout::ShiftForHandover(zel::TSide newSide) {
    if (ScreenRect().width() != SmallScreenWidth) return;
    P.Window->move(HandoverLeft[newSide], P.Window->y());
}

} // namespace zel::win
