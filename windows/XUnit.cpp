// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/XUnit.h"

#include <QApplication>
#include <QPainter>

#include "assets/Pictures.h"

#include "core/Match.h"
#include "view/FieldImage.h"
#include "windows/Forms.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"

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
    XForm = this;
    SetOwner(MainForm);
    SetBorder(TBorderStyle::bsNone);
    if (!ProgramPlacesWindows()) setParent(MainForm, Qt::Widget);
    // A title of its own: a desktop numbers the windows that share one ("Зельвары Pro <2>").
    setWindowTitle(QStringLiteral("Панель хода"));
    SetClientSize(108, 348);
    setAccessibleName(QStringLiteral("Панель хода"));

    Bevel1 = new TBevel(this, TBevel::bsBox, TBevel::bsRaised);
    imSymbol = new QLabel(this);
    imSymbol->setGeometry(3, 3, 49, 49);
    imSymbol->setScaledContents(true);
    btPusk = new QPushButton(CaptionPusk, this);
    btPusk->setGeometry(3, 64, 49, 25);
    numZel = new TGauge(this, TGauge::gkVerticalBar, MaxRipsPerTurn, Qt::yellow, Qt::blue);
    numZel->SetProgress(1);
    numZel->setAccessibleName(QStringLiteral("Осталось вырвать"));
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

    ShowSideSymbol();
    FormCreate();
    PlaceAt(524, 77);
    if (DocksInside()) DockInside();
    show();
}

TXForm::~TXForm() {
    if (XForm == this) XForm = nullptr;
}

void TXForm::FormCreate() {
    SetPanelHeight(MainForm->OuterSize().height());
    SetScale(fmGfx->splImage800);
    RandTimer->setInterval(MainForm->Tag);
    MainForm->namestimer->start();
}

void TXForm::SetPanelHeight(int height) {
    if (DocksInside() && MainForm) height = MainForm->Client->height();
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

void TXForm::Timer1Timer() {
    if (!MainForm) return;
    if (DocksInside()) {
        DockInside();
        return;
    }
    const QRect main(MainForm->frameGeometry().topLeft(), MainForm->OuterSize());
    // The panel is as tall as the main window's outer size, which the desktop settles only
    // once the window is on screen.
    if (height() != main.height()) SetPanelHeight(main.height());
    // Docked beside the edge of the side to move: the roaches' left, the flies' right.
    const int left = Game().State().CurrentSide == zel::sdRoaches ? main.left() - DockGap
                                                                  : main.left() + main.width();
    if (pos() != QPoint(left, main.top())) move(left, main.top());
}

void TXForm::DockInside() {
    QWidget* client = MainForm->Client;
    QWidget* menu = MainForm->MainMenu1;
    const int top = menu->height();
    const QSize outer(client->width() + DockGap, top + client->height());
    if (MainForm->size() != outer || MainForm->maximumSize() != outer)
        MainForm->SetClientSize(outer.width(), outer.height());
    if (menu->width() != outer.width()) menu->resize(outer.width(), top);
    if (height() != client->height()) SetPanelHeight(client->height());
    // The roaches' panel at the left edge, the flies' at the right, one pixel from the client.
    const bool roaches = Game().State().CurrentSide == zel::sdRoaches;
    const QPoint clientAt(roaches ? DockGap : 0, top);
    if (client->pos() != clientAt) client->move(clientAt);
    const QPoint panelAt(roaches ? 0 : client->width() + 1, top);
    if (pos() != panelAt) move(panelAt);
}

void TXForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    // Before the main window is shown the panel stays where it was created.
    if (MainForm && MainForm->isVisible()) Timer1Timer();
}

void TXForm::btPuskClick() {
    if (btPusk->text() == CaptionPusk) {
        btPusk->setText(CaptionStop);
        MainForm->oPanel->setText(PromptStop);
        Game().BeginDraw();
        RandTimer->start();
        return;
    }
    btPusk->setEnabled(false);
    RandTimer->stop();
    Game().EndDraw();
    MainForm->oPanel->hide();
    MainForm->oPanel->setText(TMainForm::PromptPusk);
    MainForm->ScrollBox->setEnabled(true);
    MainForm->activateWindow();
    MainForm->setFocus();
    MainForm->imField->FocusCursor(); // a keyboard player goes on from the cursor's cell
}

void TXForm::RandTimerTimer() {
    Game().DrawTick();
}

void TXForm::ResetButton() {
    numZel->SetProgress(Game().State().RipsLeft);
    btPusk->setText(CaptionPusk);
    btPusk->setEnabled(true);
}

void TXForm::ShowSideSymbol() {
    if (!fmGfx) return;
    const bool roaches = Game().State().CurrentSide == zel::sdRoaches;
    const QImage& insect = roaches ? fmGfx->imBwRoach : fmGfx->imBwFly;
    // On a screen of more than one pixel per point, drawn from the art at that scale.
    const qreal scale = qApp->devicePixelRatio();
    imSymbol->setPixmap(
        QPixmap::fromImage(scale == 1 ? insect
                                      : zel::art::PictureAt(roaches ? zel::art::EPicture::imBwRoach
                                                                    : zel::art::EPicture::imBwFly,
                                                            scale)));
    imSymbol->setAccessibleName(Game().State().CurrentSide == zel::sdRoaches
                                    ? QStringLiteral("Ходят тараканы")
                                    : QStringLiteral("Ходят мухи"));
}

void TXForm::StopDraw() {
    RandTimer->stop();
    if (MainForm) MainForm->oPanel->setText(TMainForm::PromptPusk);
}

} // namespace zel::win
