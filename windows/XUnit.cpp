// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/XUnit.h"

#include <QApplication>
#include <QPainter>

#include "assets/CodePictures.h"
#include "assets/Pictures.h"

#include "core/Match.h"
#include "windows/Forms.h"

namespace zel::win {

// TTransparentImage

TTransparentImage::TTransparentImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTransparentImage::SetPicture(const QImage& picture) {
    Shown = picture.convertToFormat(QImage::Format_ARGB32);
    if (!Shown.isNull()) {
        const QRgb key = Shown.pixel(0, Shown.height() - 1);
        for (int y = 0; y < Shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(Shown.scanLine(y));
            for (int x = 0; x < Shown.width(); ++x)
                if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    update();
}

void TTransparentImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), Shown);
}

QImage ScaleForGauge(const QImage& design, int gaugeHeight, int levels) {
    if (design.isNull() || gaugeHeight < 3 || levels < 1) return design;
    const QRgb key = design.pixel(0, design.height() - 1);
    QImage fitted(design.width(), gaugeHeight, design.format());
    fitted.fill(key);
    int level = 0;
    const int along = gaugeHeight - 2; // inside the gauge's frame
    for (int y = design.height() - 1; y >= 0 && level < levels - 1; --y) {
        if (design.pixel(0, y) == key) continue;
        ++level;
        const int row = gaugeHeight - 1 - along * level / levels;
        for (int x = 0; x < design.width(); ++x)
            fitted.setPixel(x, row, design.pixel(x, y));
    }
    return fitted;
}

// TXForm

TXForm::TXForm(QWidget* parent) : TForm(parent) {
    // The panel has no caption to bring it back: a close request from the window manager
    // (Alt+F4) would lose it for good, so only the program itself may close it.
    ClosedByProgramOnly = true;
    SetBorder(TBorderStyle::bsNone);
    // A title of its own: a desktop numbers the windows that share one ("Зельвары Pro <2>").
    setWindowTitle(tr("Панель хода"));
    SetClientSize(108, 348);
    setAccessibleName(tr("Панель хода"));

    Bevel1 = new TBevel(this, TBevel::bsBox, TBevel::bsRaised);
    imSymbol = new QLabel(this);
    imSymbol->setGeometry(3, 3, 49, 49);
    imSymbol->setScaledContents(true);
    btPusk = new QPushButton(CaptionPusk, this);
    btPusk->setGeometry(3, 64, 49, 25);
    numZel = new TGauge(this, TGauge::gkVerticalBar, MaxRipsPerTurn, Qt::yellow, Qt::blue);
    numZel->SetProgress(1);
    numZel->setAccessibleName(tr("Осталось вырвать"));
    splImage = new TTransparentImage(this);
    connect(btPusk, &QPushButton::clicked, this, &TXForm::btPuskClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(DockSafetyPoll);
    connect(Timer1, &QTimer::timeout, this, &TXForm::Timer1Timer);
    Timer1->start();
    RandTimer = new QTimer(this);
    RandTimer->setObjectName(QStringLiteral("RandTimer"));
    connect(RandTimer, &QTimer::timeout, this, &TXForm::RandTimerTimer);
}

TXForm::~TXForm() = default;

void TXForm::DockTo(TForm* window) {
    DockedTo = window;
    // Where the desktop places the windows itself the panel lies inside the window it docks to.
    if (window && !ProgramPlacesWindows()) setParent(window, Qt::Widget);
}

IPanelHost* TXForm::Host() const {
    return DocksInside() ? dynamic_cast<IPanelHost*>(DockedTo.data()) : nullptr;
}

void TXForm::Open() {
    PlaceAt(524, 77);
    if (DocksInside()) DockInside();
    show();
}

void TXForm::SetSymbols(const QImage& roach, const QImage& fly) {
    Symbols[zel::sdRoaches] = roach;
    Symbols[zel::sdFlies] = fly;
}

void TXForm::SetPanelHeight(int height) {
    if (const IPanelHost* host = Host()) height = host->PanelHeight();
    SetClientSize(PanelWidth, height);
    Bevel1->setGeometry(0, 0, PanelWidth, height);
    numZel->setGeometry(8, GaugeTop, 39, height - GaugeMargin);
    splImage->setGeometry(9, GaugeTop, 39, height - GaugeMargin);
    if (!ScaleDesign.isNull())
        splImage->SetPicture(ScaleForGauge(ScaleDesign, numZel->height(), numZel->MaxValue()));
}

void TXForm::SetScale(const QImage& picture) {
    ScaleDesign = picture;
    splImage->SetPicture(ScaleForGauge(ScaleDesign, numZel->height(), numZel->MaxValue()));
}

void TXForm::SetScaleToGauge() {
    const int gauge = numZel->height();
    SetScale(zel::art::detail::ScaleStrip(
        gauge - 4, {gauge / 5 - 2, 2 * gauge / 5 - 2, 3 * gauge / 5 - 3, 4 * gauge / 5 - 3}));
}

void TXForm::Timer1Timer() {
    if (!DockedTo) return;
    if (DocksInside()) {
        DockInside();
        return;
    }
    const QRect main(DockedTo->frameGeometry().topLeft(), DockedTo->OuterSize());
    // The panel is as tall as the main window's outer size, which the desktop settles only
    // once the window is on screen.
    if (height() != main.height()) SetPanelHeight(main.height());
    // Docked beside the edge of the side to move: the roaches' left, the flies' right.
    const int left = Game().State().CurrentSide == zel::sdRoaches ? main.left() - DockGap
                                                                  : main.left() + main.width();
    if (pos() != QPoint(left, main.top())) move(left, main.top());
}

void TXForm::DockInside() {
    IPanelHost* host = Host();
    if (!host) return;
    if (height() != host->PanelHeight()) SetPanelHeight(host->PanelHeight());
    // The roaches' panel at the left edge, the flies' at the right.
    host->HoldPanel(this, Game().State().CurrentSide == zel::sdRoaches, DockGap);
}

void TXForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    // Before the main window is shown the panel stays where it was created.
    if (DockedTo && DockedTo->isVisible()) Timer1Timer();
}

void TXForm::btPuskClick() {
    emit PuskClicked();
}

bool TXForm::DrawRunning() const {
    return btPusk->text() != CaptionPusk;
}

void TXForm::ShowDrawRunning() {
    btPusk->setText(CaptionStop);
}

void TXForm::StartDrawTicks() {
    RandTimer->start();
}

void TXForm::ShowDrawStopped() {
    btPusk->setEnabled(false);
    RandTimer->stop();
}

void TXForm::HoldButton() {
    btPusk->setEnabled(false);
}

void TXForm::ClickPusk() {
    if (btPusk->isEnabled()) btPusk->click();
}

void TXForm::ShowRipsLeft(int ripsLeft) {
    numZel->SetProgress(ripsLeft);
}

void TXForm::RandTimerTimer() {
    emit DrawTicked();
}

void TXForm::ResetButton() {
    numZel->SetProgress(Game().State().RipsLeft);
    btPusk->setText(CaptionPusk);
    btPusk->setEnabled(true);
}

void TXForm::ShowSideSymbol() {
    const bool roaches = Game().State().CurrentSide == zel::sdRoaches;
    const QImage& insect = Symbols[roaches ? zel::sdRoaches : zel::sdFlies];
    if (insect.isNull()) return;
    // On a screen of more than one pixel per point, drawn from the art at that scale.
    const qreal scale = qApp->devicePixelRatio();
    imSymbol->setPixmap(
        QPixmap::fromImage(scale == 1 ? insect
                                      : zel::art::PictureAt(roaches ? zel::art::EPicture::imBwRoach
                                                                    : zel::art::EPicture::imBwFly,
                                                            scale)));
    imSymbol->setAccessibleName(Game().State().CurrentSide == zel::sdRoaches ? tr("Ходят тараканы")
                                                                             : tr("Ходят мухи"));
}

void TXForm::StopDraw() {
    RandTimer->stop();
}

} // namespace zel::win
