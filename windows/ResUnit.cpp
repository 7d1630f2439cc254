// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution check of the main window: tmRes, the two layout switches, the shift of the
// main window at a handover.
#include "windows/ResUnit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "view/FieldCanvas.h"

#include "windows/Dialogs.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"

namespace zel::win {

void ResMessageBox(const QString& text, const QWidget* owner) {
    // No parent: the names-window opener may disable the main window while the box is open,
    // and a box of the main window's would be disabled with it.
    QMessageBox box(QMessageBox::Information, ResMessageTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // Qt's Russian texts would rename the button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    StayAbove(box, owner);
    box.exec();
}

std::function<void(const QString& text)> ShowResMessage;

// Outer size

QSize TMainForm::OuterSize() const {
    const QRect frame = frameGeometry();
    // Not yet on screen: no frame at all. On screen: the frame the window system reports, or
    // the design's own while it reports none.
    if (!isVisible() || frame.size() != size()) return frame.size();
    return Client->size() + DesignFrame;
}

void TMainForm::SetClientArea(int width, int height) {
    const int menu = MainMenu1->height();
    SetClientSize(width, menu + height);
    MainMenu1->setGeometry(0, 0, width, menu);
    Client->setGeometry(0, menu, width, height);
    LayOutClient();
    // A side panel inside the window takes its room again.
    if (HeldPanel) HoldPanel(HeldPanel, HeldPanelAtLeft, HeldPanelRoom);
}

void TMainForm::HoldPanel(QWidget* panel, bool atLeft, int room) {
    HeldPanel = panel;
    HeldPanelAtLeft = atLeft;
    HeldPanelRoom = room;
    const int top = MainMenu1->height();
    const QSize outer(Client->width() + room, top + Client->height());
    if (size() != outer || maximumSize() != outer) SetClientSize(outer.width(), outer.height());
    if (MainMenu1->width() != outer.width()) MainMenu1->resize(outer.width(), top);
    // The client area one pixel from the panel.
    const QPoint clientAt(atLeft ? room : 0, top);
    if (Client->pos() != clientAt) Client->move(clientAt);
    const QPoint panelAt(atLeft ? 0 : Client->width() + 1, top);
    if (panel->pos() != panelAt) panel->move(panelAt);
}

int TMainForm::PanelHeight() const {
    return Client->height();
}

void TMainForm::SetOuterWidth(int width) {
    SetClientArea(width - DesignFrame.width(), Client->height());
}

void TMainForm::SetOuterHeight(int height) {
    SetClientArea(Client->width(), height - DesignFrame.height());
}

void TMainForm::SetGaugeWidths(int width) {
    pl1Gauge->resize(width, pl1Gauge->height());
    // pl2Gauge keeps its right edge.
    const int right = pl2Gauge->x() + pl2Gauge->width();
    pl2Gauge->setGeometry(right - width, pl2Gauge->y(), width, pl2Gauge->height());
}

void TMainForm::FitNameLabels() {
    for (auto [label, gauge] : {std::pair{pl1energyname, pl1Gauge}, {pl2energyname, pl2Gauge}}) {
        label->setGeometry(gauge->geometry());
        label->setAlignment(Qt::AlignCenter);
        label->repaint();
    }
}

// The check

void TMainForm::ShowResMessageOnce(const QString& text) {
    tmRes->stop();
    ResMessageOpen = true;
    if (ShowResMessage)
        ShowResMessage(text);
    else
        ResMessageBox(text, this);
    ResMessageOpen = false;
}

// What the check reads, and who tells us it has changed: the primary screen and its size (the
// platform), the About window that holds the check and the dialogs it centres (their show, hide
// and move events), the minimise and restore of the application (changeEvent), the end of an
// information box (the check itself).

void TMainForm::WatchScreens() {
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &TMainForm::RequestResCheck);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        RequestResCheck();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TMainForm::RequestResCheck);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &TMainForm::RequestResCheck);
}

namespace {
// Asks for the check whenever a dialog it waits for or centres shows, hides or moves.
class TDialogWatch : public QObject {
  public:
    explicit TDialogWatch(TMainForm* main) : QObject(main), Main(main) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move)
            Main->RequestResCheck();
        return false;
    }

  private:
    TMainForm* Main;
};
} // namespace

void TMainForm::WatchDialogs() {
    if (!DialogWatch) DialogWatch = new TDialogWatch(this);
    // Installing again is harmless: a filter is called once however often it was installed.
    if (!Windows) return;
    for (const TDialog& dialog : Windows->Dialogs())
        if (dialog.Recentred && dialog.Window) dialog.Window->installEventFilter(DialogWatch);
    for (TForm* modal : Windows->Modals())
        modal->installEventFilter(DialogWatch);
}

void TMainForm::RequestResCheck() {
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

void TMainForm::tmResTimer() {
    if (Windows && Windows->ModalVisible()) return;
    const int width = ScreenRect().width();
    if ((width == SmallScreenWidth && btLowRes->isChecked()) ||
        (width > SmallScreenWidth && !btLowRes->isChecked()))
        return;
    bool switched = false;
    if (width == SmallScreenWidth && !btLowRes->isChecked()) {
        ShowResMessageOnce(MsgToSmallLayout);
        btLowRes->trigger();
        if (!AppMinimized()) ResumeResCheck();
        switched = true;
    }
    if (width > SmallScreenWidth && btLowRes->isChecked()) {
        ShowResMessageOnce(MsgToLargeLayout);
        btHiRes->trigger();
        if (!AppMinimized()) ResumeResCheck();
        switched = true;
    }
    WatchDialogs();
    CentreVisibleDialogs(switched);
}

void TMainForm::ResumeResCheck() {
    tmRes->start();
    // A change while the box was open, or while minimised, went unchecked.
    RequestResCheck();
}

// After a switch the message box has taken the focus away: the dialog in charge (the last
// one raised that takes input) gets it back.
void TMainForm::CentreVisibleDialogs(bool refocus) {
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

void TMainForm::btLowResClick() {
    // The whole field is a view of the large layout: it goes before the small one comes.
    if (btWholeField->isChecked()) {
        btWholeField->setChecked(false);
        btWholeFieldClick();
    }
    btLowRes->setChecked(!btLowRes->isChecked());
    btHiRes->setChecked(!btHiRes->isChecked());
    if (btLowRes->isChecked()) ApplySmallLayout();
}

void TMainForm::btHiResClick() {
    btLowRes->setChecked(!btLowRes->isChecked());
    btHiRes->setChecked(!btHiRes->isChecked());
    if (btHiRes->isChecked()) ApplyLargeLayout();
}

// The layouts: the two switches set the same things in different orders.

void TMainForm::ApplySmallLayout() {
    const TLayout& layout = SmallLayout;
    ScrollBox->resize(layout.ScrollBox);
    SetGaugeWidths(layout.GaugeWidth);
    StatusBar1->SetPanelWidth(spMessage, layout.MessagePanelWidth);
    StatusBar1->SetPanelWidth(spLayout, layout.LayoutPanelWidth);
    StatusBar1->SetPanelText(spLayout, QString::fromUtf8(layout.Name));
    SetOuterWidth(layout.Outer.width());
    FitNameLabels();
    SetOuterHeight(layout.Outer.height());
    emit LayoutApplied(lkSmall);
    Centre();
}

void TMainForm::ApplyLargeLayout() {
    const TLayout& layout = LargeLayout;
    StatusBar1->SetPanelWidth(spMessage, layout.MessagePanelWidth);
    StatusBar1->SetPanelWidth(spLayout, layout.LayoutPanelWidth);
    StatusBar1->SetPanelText(spLayout, QString::fromUtf8(layout.Name));
    SetOuterWidth(layout.Outer.width());
    SetOuterHeight(layout.Outer.height());
    ScrollBox->resize(layout.ScrollBox);
    SetGaugeWidths(layout.GaugeWidth);
    FitNameLabels();
    emit LayoutApplied(lkLarge);
    Centre();
}

// The whole field: the scroll box as large as the field, the energy panel and the status bar
// as wide as it; the side panel docks as ever, as tall as the window.

namespace {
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

bool TMainForm::WholeFieldFits() const {
    if (btLowRes->isChecked()) return false;
    const QSize frame = OuterSize() - Client->size();
    const QSize outer = WholeFieldClient(*ScrollBox) + frame;
    const QRect screen = ScreenRect();
    return outer.width() + 2 * SidePanelDockGap <= screen.width() &&
           outer.height() <= screen.height();
}

void TMainForm::btWholeFieldClick() {
    if (btWholeField->isChecked() && !WholeFieldFits()) {
        btWholeField->setChecked(false);
        btWholeField->setEnabled(false);
        return;
    }
    if (btWholeField->isChecked()) {
        ApplyWholeField();
        return;
    }
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyLargeLayout();
    // The labels go back where they were, which is not always over their gauges.
    for (QLabel* label : {pl1energyname, pl2energyname})
        label->setGeometry(label->property(PlaceBeforeWholeField).toRect());
}

void TMainForm::ApplyWholeField() {
    for (QLabel* label : {pl1energyname, pl2energyname})
        label->setProperty(PlaceBeforeWholeField, label->geometry());
    const QSize client = WholeFieldClient(*ScrollBox);
    const int wider = client.width() - LargeLayout.Client().width();
    StatusBar1->SetPanelWidth(spMessage, LargeLayout.MessagePanelWidth + wider);
    SetClientArea(client.width(), client.height());
    // Nothing to scroll: bars left on from the smaller box would cover the field's edges.
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->resize(WholeFieldBox(*ScrollBox));
    // The gauges share the wider panel as they share the large one, "К.О." between them.
    const int between = LargeLayout.Client().width() - 2 * LargeLayout.GaugeWidth;
    SetGaugeWidths((client.width() - between) / 2);
    FitNameLabels();
    emit LayoutApplied(lkWholeField);
    Centre();
}

// The handover

void TMainForm::ShiftForHandover(zel::TSide newSide) {
    if (ScreenRect().width() != SmallScreenWidth) return;
    move(HandoverLeft[newSide], y());
}

} // namespace zel::win
