// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainUnit.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "assets/Pictures.h"
#include "core/Match.h"
#include "sound/SoundEvents.h"
#include "view/FieldCanvas.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "view/FieldInput.h"
#include "windows/DataDir.h"
#include "windows/Dialogs.h"
#include "windows/Forms.h"
#include "windows/HelpUnit.h"
#include "windows/ResUnit.h"

namespace zel::win {

// The desktop's viewer for the help file when it has one, otherwise our own rules window.
std::function<void(const QUrl&)> TMainForm::HelpViewer = ShowHelp;

namespace {
// The window is built in the large layout; the resolution check switches it later.
constexpr int ClientWidth = LargeLayout.Client().width();
constexpr int ClientHeight = LargeLayout.Client().height();
constexpr int GaugeWidth = LargeLayout.GaugeWidth;
// The rip-count draw ticks every 280 ms (the melody plays too): the answer the original gave
// on every platform but the old 9x family, which Linux is not.
constexpr int DrawIntervalMs = 280;
constexpr int GaugeHeight = 15;
constexpr int StatusHeight = 19;
constexpr int Panel1Height = 17;

QLabel* NameLabel(QWidget* parent, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(DefaultFont());
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}
} // namespace

TCellMark::TCellMark(QWidget* field) : QWidget(field) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CellMark"));
    hide();
}

void TCellMark::ShowAt(int col, int row) {
    setGeometry(col * zel::view::CellSize, row * zel::view::CellSize, zel::view::PictureSize,
                zel::view::PictureSize);
    show();
    raise();
}

void TCellMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 0, 70));
    QPen pen(QColor(255, 255, 0), 4);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(rect().adjusted(2, 2, -2, -2));
}

TMainForm::TMainForm(QWidget* parent) : TForm(parent) {
    SetBorder(TBorderStyle::bsSingle, {true, true, false});
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setWindowIcon(zel::art::ProgramIcon());
    CreateMenu();
    CreateControls();
    CreateTimers();
    CellMark = new TCellMark(imField);
    OpenPlayers();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setAccessibleName(QStringLiteral("Главное меню"));

    mmGame = MainMenu1->addMenu(QStringLiteral("&Игра"));
    N3 = mmGame->addAction(QStringLiteral("Новая"));
    N3->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)});
    N3->setShortcutContext(Qt::ApplicationShortcut);
    btDemo = mmGame->addAction(QStringLiteral("Демонстрация"));
    btHint = mmGame->addAction(QStringLiteral("Подсказка"));
    // The main window's own: typed into the names window, H is a letter of a name.
    btHint->setShortcut(QKeySequence(Qt::Key_H));
    btHint->setShortcutContext(Qt::WindowShortcut);
    btHint->setEnabled(false);
    // Against the computer: the person's last turn and the computer's reply taken back.
    btUndo = mmGame->addAction(QStringLiteral("Отменить ход"));
    btUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    btUndo->setShortcutContext(Qt::WindowShortcut);
    btUndo->setEnabled(false);
    connect(btUndo, &QAction::triggered, this, &TMainForm::UndoAsked);
    mmGame->addSeparator();
    mmExit = mmGame->addAction(QStringLiteral("Выход"));
    mmExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mmExit->setShortcutContext(Qt::ApplicationShortcut);

    N2 = MainMenu1->addMenu(QStringLiteral("Разрешение"));
    btLowRes = N2->addAction(QStringLiteral("640x480"));
    btLowRes->setCheckable(true);
    btLowRes->setChecked(false);
    btHiRes = N2->addAction(QStringLiteral("Больше"));
    btHiRes->setCheckable(true);
    btHiRes->setChecked(true);
    N2->menuAction()->setVisible(false);

    N6 = MainMenu1->addMenu(QStringLiteral("&Опции"));
    btSound = N6->addAction(QStringLiteral("Звук"));
    btSound->setCheckable(true);
    btSound->setChecked(true);
    btMusic = N6->addAction(QStringLiteral("Музыка"));
    btMusic->setCheckable(true);
    btMusic->setChecked(true);
    btWholeField = N6->addAction(QStringLiteral("Всё поле"));
    btWholeField->setCheckable(true);
    btWholeField->setChecked(false);
    N6->addSeparator();
    btComputer = N6->addAction(QStringLiteral("Против компьютера"));
    btComputer->setCheckable(true);
    btComputer->setChecked(false);
    mmStrength = N6->addMenu(QStringLiteral("Сила компьютера"));
    auto* strengths = new QActionGroup(this);
    for (QAction** item : {&btNovice, &btAmateur, &btMaster}) {
        *item = mmStrength->addAction(QString());
        (*item)->setCheckable(true);
        strengths->addAction(*item);
    }
    btNovice->setText(QStringLiteral("Новичок"));
    btAmateur->setText(QStringLiteral("Любитель"));
    btMaster->setText(QStringLiteral("Мастер"));
    btAmateur->setChecked(true);

    N7 = MainMenu1->addMenu(QStringLiteral("&Справка"));
    btContent = N7->addAction(QStringLiteral("Содержание"));
    btContent->setShortcut(Qt::Key_F1);
    btContent->setShortcutContext(Qt::ApplicationShortcut);
    N7->addSeparator();
    btAbout = N7->addAction(QStringLiteral("О программе"));

    connect(mmGame, &QMenu::aboutToShow, this, &TMainForm::mmGameClick);
    connect(N3, &QAction::triggered, this, &TMainForm::N3Click);
    connect(btDemo, &QAction::triggered, this, &TMainForm::btDemoClick);
    connect(btHint, &QAction::triggered, this, &TMainForm::btHintClick);
    connect(mmExit, &QAction::triggered, this, &TMainForm::mmExitClick);
    // The layout switches set both check marks themselves: the mark the action flipped on its
    // own is put back first.
    connect(btLowRes, &QAction::triggered, this, [this] {
        btLowRes->setChecked(!btLowRes->isChecked());
        btLowResClick();
    });
    connect(btHiRes, &QAction::triggered, this, [this] {
        btHiRes->setChecked(!btHiRes->isChecked());
        btHiResClick();
    });
    connect(btSound, &QAction::triggered, this, &TMainForm::btSoundClick);
    connect(btMusic, &QAction::triggered, this, &TMainForm::btMusicClick);
    connect(btComputer, &QAction::triggered, this, &TMainForm::btComputerClick);
    for (QAction* item : {btNovice, btAmateur, btMaster})
        connect(item, &QAction::triggered, this, &TMainForm::btComputerClick);
    connect(btWholeField, &QAction::triggered, this, &TMainForm::btWholeFieldClick);
    // The screen may have changed since the menu was last open.
    connect(N6, &QMenu::aboutToShow, this,
            [this] { btWholeField->setEnabled(btWholeField->isChecked() || WholeFieldFits()); });
    connect(btContent, &QAction::triggered, this, &TMainForm::btContentClick);
    connect(btAbout, &QAction::triggered, this, &TMainForm::btAboutClick);

    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, ClientWidth, menuHeight);
    Client = new QWidget(this);
    Client->setGeometry(0, menuHeight, ClientWidth, ClientHeight);
    Client->installEventFilter(this);
    SetClientSize(ClientWidth, menuHeight + ClientHeight);
}

void TMainForm::CreateControls() {
    ScrollBox = new QScrollArea(Client);
    ScrollBox->setGeometry(QRect(QPoint(0, 0), LargeLayout.ScrollBox));
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas = std::make_unique<zel::view::TFieldCanvas>();
    imField = new zel::view::TFieldImage(*Canvas);
    ScrollBox->setWidget(imField);
    ScrollBox->setEnabled(false);
    ScrollBox->setAccessibleName(QStringLiteral("Прокрутка поля"));
    // The scroll box keeps the keyboard cursor in view.
    connect(imField, &zel::view::TFieldImage::cursorChanged, this, [this] {
        if (!imField->CursorShown()) return;
        const QRect cell = zel::view::TFieldImage::CellRect(imField->CursorCell());
        // The margins reach one pixel past the cell: the scroll box leaves the far one out.
        ScrollBox->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                                 cell.height() / 2 + 1);
    });
    for (QObject* o : std::initializer_list<QObject*>{ScrollBox, ScrollBox->viewport(),
                                                      ScrollBox->horizontalScrollBar(),
                                                      ScrollBox->verticalScrollBar(), imField})
        o->installEventFilter(this);

    StartButton = std::make_unique<QPushButton>(QStringLiteral("btStartGame"));
    btStartGame = StartButton.get();
    btStartGame->setGeometry(552, 240, 75, 25);
    connect(btStartGame, &QPushButton::clicked, this, &TMainForm::btStartGameClick);

    Panel1 = new QLabel(QStringLiteral("К.О."), Client);
    Panel1->setGeometry(0, ClientHeight - StatusHeight - Panel1Height, ClientWidth, Panel1Height);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, Qt::red);
    Panel1->setPalette(red);
    Panel1->setAccessibleName(QStringLiteral("Энергия игроков"));

    pl1Gauge = new TGauge(Panel1, TGauge::gkHorizontalBar, StartEnergy, clNavy, ButtonFace);
    pl1Gauge->setGeometry(1, 1, GaugeWidth, GaugeHeight);
    pl1Gauge->SetSpokenValueFromEnd(true); // its fill is the energy spent
    pl2Gauge = new TGauge(Panel1, TGauge::gkHorizontalBar, StartEnergy, ButtonFace, clMaroon);
    pl2Gauge->setGeometry(ClientWidth - 1 - GaugeWidth, 1, GaugeWidth, GaugeHeight);
    pl1energyname = NameLabel(Panel1, clLime);
    pl1energyname->setGeometry(1, 1, GaugeWidth, GaugeHeight);
    pl2energyname = NameLabel(Panel1, clFuchsia);
    pl2energyname->setGeometry(350, 1, GaugeWidth, GaugeHeight);
    pl1Gauge->ShowFiguresOver(pl1energyname);
    pl2Gauge->ShowFiguresOver(pl2energyname);

    oPanel = new QLabel(PromptPusk, Client);
    oPanel->setTextFormat(Qt::PlainText);
    oPanel->setGeometry(121, 116, 433, 209);
    oPanel->setAlignment(Qt::AlignCenter);
    oPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    oPanel->setLineWidth(1);
    oPanel->setAutoFillBackground(true);
    oPanel->hide();
    oPanelMargins = QRect(QPoint(121, 116), QPoint(121, 164));

    StatusBar1 = new TStatusBar(Client);
    StatusBar1->setGeometry(0, ClientHeight - StatusHeight, ClientWidth, StatusHeight);
    StatusBar1->setAccessibleName(QStringLiteral("Строка состояния"));
    // Added in TStatusPanel's order.
    StatusBar1->AddPanel(160, Qt::AlignLeft);
    StatusBar1->AddPanel(90, Qt::AlignHCenter, zel::view::MsgWheelVertical);
    StatusBar1->AddPanel(LargeLayout.MessagePanelWidth, Qt::AlignHCenter,
                         QStringLiteral("Приступаем к игре!"));
    StatusBar1->AddPanel(LargeLayout.LayoutPanelWidth, Qt::AlignHCenter,
                         QString::fromUtf8(LargeLayout.Name));
    StatusBar1->AddPanel(50, Qt::AlignLeft, {}, true);
    StatusBar1->DrawPanel = [this](QPainter& canvas, int index, const QRect& rect) {
        StatusBar1DrawPanel(canvas, index, rect);
    };
}

void TMainForm::CreateTimers() {
    FieldInput = new zel::view::TFieldController(Game(), *Canvas, *imField, this);
    tmRip = FieldInput->tmRip;
    FieldInput->SetHooks({
        [this](int panel, const QString& text) { StatusBar1->SetPanelText(panel, text); },
        [this] {
            if (SoundEvents) SoundEvents->RipTick();
        },
        [this](int col, int row) { emit RipFinished(col, row); },
    });

    tmRes = new QTimer(this);
    tmRes->setObjectName(QStringLiteral("tmRes"));
    tmRes->setInterval(ResSafetyPoll);
    connect(tmRes, &QTimer::timeout, this, &TMainForm::tmResTimer);
    tmRes->start();
    WatchScreens();
}

void TMainForm::OpenPlayers() {
    if (!HasAudio()) return;
    Click = zel::snd::OpenSound(Audio(), zel::snd::ESound::Click);
    Shot = zel::snd::OpenSound(Audio(), zel::snd::ESound::Shot);
    Oops = zel::snd::OpenSound(Audio(), zel::snd::ESound::Oops);
}

void TMainForm::FormCreate() {
    Tag = DrawIntervalMs;
    // Without a sound device the game plays on silently, its switches off and greyed.
    if (HasAudio() && !Audio().Audible())
        for (QAction* item : {btSound, btMusic}) {
            item->setChecked(false);
            item->setEnabled(false);
        }
    Canvas->ClearField();
    const auto& energy = Game().State().Energy;
    SetGauges(energy[zel::sdRoaches], energy[zel::sdFlies]);
    SpeakGaugeNames();
}

void TMainForm::SpeakGaugeNames() {
    const auto name = [](const QLabel* label, zel::TSide side) {
        return QStringLiteral("Энергия ") +
               (label->text().isEmpty() ? PlayerTitle[side] : label->text());
    };
    pl1Gauge->setAccessibleName(name(pl1energyname, zel::sdRoaches));
    pl2Gauge->setAccessibleName(name(pl2energyname, zel::sdFlies));
}

int TMainForm::SelCol() const {
    return FieldInput->SelCol;
}
int TMainForm::SelRow() const {
    return FieldInput->SelRow;
}
bool TMainForm::WheelHorizontal() const {
    return FieldInput->WheelHorizontal;
}
bool TMainForm::AppMinimized() const {
    return SoundEvents && SoundEvents->AppMinimized();
}

bool TMainForm::SoundOn() const {
    return btSound->isChecked();
}
bool TMainForm::MusicOn() const {
    return btMusic->isChecked();
}
bool TMainForm::SmallLayoutOn() const {
    return btLowRes->isChecked();
}
bool TMainForm::ComputerWanted() const {
    return btComputer->isChecked();
}
// The choice counts from the next "Играть !": a match under way goes on as it began.
int TMainForm::ComputerStrength() const {
    return btNovice->isChecked() ? 1 : (btMaster->isChecked() ? 3 : 2);
}

void TMainForm::ShowComputerChoice(bool on, int strength) {
    btComputer->setChecked(on);
    if (on) (strength <= 1 ? btNovice : (strength >= 3 ? btMaster : btAmateur))->setChecked(true);
}

// What the match flow has the window show

void TMainForm::ShowPlayerNames(const QString& name1, const QString& name2) {
    pl1energyname->setText(name1);
    pl2energyname->setText(name2);
}

void TMainForm::ClickStartGame() {
    btStartGame->click();
}

void TMainForm::ShowHandoverName(const QString& name) {
    StatusBar1->SetPanelText(spPlayer, name);
    if (StatusBar1->PanelText(spMessage) == MsgOwnKill) StatusBar1->SetPanelText(spMessage, {});
}

void TMainForm::AwaitDraw() {
    ScrollBox->setEnabled(false);
    oPanel->show();
    activateWindow();
}

void TMainForm::ShowDrawPrompt() {
    oPanel->setText(PromptStop);
}

void TMainForm::ShowPusk() {
    oPanel->setText(PromptPusk);
}

void TMainForm::OpenField(bool toPerson) {
    oPanel->hide();
    oPanel->setText(PromptPusk);
    ScrollBox->setEnabled(true);
    activateWindow();
    setFocus();
    imField->FocusCursor(); // a keyboard player goes on from the cursor's cell
    // The field stays shut to the person's clicks through a seat's rips.
    if (!toPerson) ScrollBox->setEnabled(false);
}

void TMainForm::PressCell(int col, int row) {
    using zel::view::CellSize;
    // The same press a person's click gives: the animation, the sounds, then the rip.
    FieldInput->imFieldMouseDown(Qt::LeftButton, col * CellSize + zel::view::PictureSize / 2,
                                 row * CellSize + zel::view::PictureSize / 2);
}

bool TMainForm::RipRunning() const {
    return FieldInput->RipRunning();
}
int TMainForm::RipInterval() const {
    return FieldInput->RipInterval;
}
void TMainForm::CancelRip() {
    FieldInput->CancelRip();
}
void TMainForm::ClearField() {
    Canvas->ClearField();
}
void TMainForm::DrawField() {
    Canvas->DrawField(Game().State().Grid);
    imField->SpeakCursor();
}
void TMainForm::ShowMessage(const QString& text) {
    StatusBar1->SetPanelText(spMessage, text);
}
void TMainForm::SpeakCursor() {
    imField->SpeakCursor();
}

void TMainForm::ShowMark(int col, int row) {
    using zel::view::CellSize;
    ScrollBox->ensureVisible(col * CellSize + zel::view::PictureSize / 2,
                             row * CellSize + zel::view::PictureSize / 2, CellSize, CellSize);
    static_cast<TCellMark*>(CellMark)->ShowAt(col, row);
}

void TMainForm::ShowTargetMarks(const std::vector<zel::TCell>& cells) {
    while (TargetMarks.size() < cells.size()) {
        TargetMarks.push_back(new TCellMark(imField));
        TargetMarks.back()->setObjectName(QStringLiteral("TargetMark"));
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        static_cast<TCellMark*>(TargetMarks[i])->ShowAt(cells[i].Col, cells[i].Row);
}

void TMainForm::HideMark() {
    CellMark->hide();
    for (QWidget* mark : TargetMarks)
        mark->hide();
}

void TMainForm::KeepPersonsView() {
    if (!KeptView) {
        KeptView = TPersonsView{
            {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()},
            {}};
        if (imField->CursorShown()) KeptView->Cursor = imField->CursorCell();
    }
    imField->HideCursor();
}

void TMainForm::RestorePersonsView() {
    if (!KeptView) return;
    // The cursor first: the view follows it, and then goes back to where the person had it.
    if (KeptView->Cursor) imField->ShowCursor(*KeptView->Cursor);
    ScrollBox->horizontalScrollBar()->setValue(KeptView->Scroll.x());
    ScrollBox->verticalScrollBar()->setValue(KeptView->Scroll.y());
    KeptView.reset();
}

void TMainForm::ForgetPersonsView() {
    KeptView.reset();
}

void TMainForm::ShowComputerPlaying() {
    oPanel->setText(MsgComputerPlays);
    ShowMessage(MsgComputerPlays);
}

void TMainForm::ShowTurnSummary(const QString& text) {
    oPanel->setText(text + QStringLiteral("\n\n") + PromptPusk);
    ShowMessage(text);
}

QWidget* TMainForm::Mark() const {
    return CellMark;
}

void TMainForm::SpeakHint(int col, int row) {
    ShowMessage(HintPrefix + zel::view::TFieldImage::CellPosition({col, row}));
}

void TMainForm::EnableHint(bool enabled) {
    btHint->setEnabled(enabled);
}

void TMainForm::EnableUndo(bool enabled) {
    btUndo->setEnabled(enabled);
}

bool TMainForm::IsFieldWidget(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent())
        if (o == ScrollBox) return true;
    return false;
}

void TMainForm::SetGauges(int energy1, int energy2) {
    pl1Gauge->SetProgress(StartEnergy - energy1);
    pl2Gauge->SetProgress(energy2);
}

// Commands

void TMainForm::btStartGameClick() {
    emit StartGameClicked();
}

void TMainForm::mmGameClick() {
    StatusBar1->SetPanelText(spMessage, MsgNotNeeded);
    emit GameMenuOpened();
}

void TMainForm::N3Click() {
    emit NewGameAsked();
}

void TMainForm::mmExitClick() {
    emit ExitAsked();
}

void TMainForm::btDemoClick() {
    emit DemoAsked();
}

void TMainForm::btHintClick() {
    emit HintAsked();
}

void TMainForm::btContentClick() {
    if (HelpViewer) HelpViewer(QUrl::fromLocalFile(DataPath(QString::fromLatin1(HelpFile))));
}

void TMainForm::btAboutClick() {
    emit AboutAsked();
}

void TMainForm::btSoundClick() {
    // The check mark is the switch; the menu item has inverted it already.
}

// The menu's check marks are the choice; the flow reads them when a match starts.
void TMainForm::btComputerClick() {}

void TMainForm::btMusicClick() {
    if (SoundEvents) SoundEvents->MusicSwitched();
}

bool TMainForm::FormCloseQuery() {
    if (Terminating()) return true;
    mmExit->trigger();
    return false;
}

// The field

void TMainForm::tmRipTimer() {
    FieldInput->tmRipTimer();
}

void TMainForm::imFieldMouseDown(Qt::MouseButton button, int x, int y) {
    FieldInput->imFieldMouseDown(button, x, y);
}

void TMainForm::FormMouseWheelDown() {
    FieldInput->FormMouseWheel(*ScrollBox, true);
}

void TMainForm::FormMouseWheelUp() {
    FieldInput->FormMouseWheel(*ScrollBox, false);
}

void TMainForm::WheelNotches(int angleDelta) {
    const int notches = Wheel.Add(angleDelta);
    for (int i = 0; i < notches; ++i)
        FormMouseWheelUp();
    for (int i = 0; i > notches; --i)
        FormMouseWheelDown();
}

void TMainForm::wheelEvent(QWheelEvent* event) {
    WheelNotches(event->angleDelta().y());
    event->ignore();
}

// The field's keys. They reach the main window from whatever of it has the focus; a menu
// that is open takes its own keys first.
bool TMainForm::FieldKey(QKeyEvent* event) {
    if (!isEnabled() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // A held key presses once: a held Space would flip "ПУСК"/"СТОП" on and on.
    const bool repeat = event->isAutoRepeat();
    switch (event->key()) {
    case Qt::Key_Left:
        FieldInput->MoveCursor(-1, 0);
        return true;
    case Qt::Key_Right:
        FieldInput->MoveCursor(1, 0);
        return true;
    case Qt::Key_Up:
        FieldInput->MoveCursor(0, -1);
        return true;
    case Qt::Key_Down:
        FieldInput->MoveCursor(0, 1);
        return true;
    case Qt::Key_Space: {
        if (repeat) return true;
        // While the draw waits or runs, Space is the side panel's button.
        const TTurnPhase phase = Game().State().Phase;
        if (phase == tpAwaitDraw || phase == tpDrawing) {
            emit DrawKey();
            return true;
        }
        FieldInput->PressAtCursor(Qt::LeftButton);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!repeat) FieldInput->PressAtCursor(Qt::LeftButton);
        return true;
    case Qt::Key_Menu:
    case Qt::Key_Question:
        if (!repeat) FieldInput->PressAtCursor(Qt::RightButton);
        return true;
    default:
        // H is the hint in every layout: the Cyrillic one has "Р" on that key.
        if (!repeat &&
            (event->text() == QStringLiteral("р") || event->text() == QStringLiteral("Р"))) {
            if (btHint->isEnabled()) btHint->trigger();
            return true;
        }
        // "?" sits on other keys in other layouts.
        if (event->text() == QStringLiteral("?")) {
            if (!repeat) FieldInput->PressAtCursor(Qt::RightButton);
            return true;
        }
        return false;
    }
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (FieldKey(event)) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != Client &&
        FieldKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == Client && event->type() == QEvent::Resize) {
        LayOutClient();
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        // The scroll box does not scroll by itself: a notch moves the field by the wheel step.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (isEnabled()) WheelNotches(wheel->angleDelta().y());
        wheel->accept();
        return true;
    }
    return TForm::eventFilter(watched, event);
}

void TMainForm::LayOutClient() {
    const int w = Client->width(), h = Client->height();
    oPanel->setGeometry(oPanelMargins.left(), oPanelMargins.top(),
                        w - oPanelMargins.left() - oPanelMargins.right(),
                        h - oPanelMargins.top() - oPanelMargins.bottom());
    StatusBar1->setGeometry(0, h - StatusHeight, w, StatusHeight);
    Panel1->setGeometry(0, h - StatusHeight - Panel1Height, w, Panel1Height);
    // pl2Gauge keeps to the energy panel's right edge.
    pl2Gauge->move(w - 1 - pl2Gauge->width(), pl2Gauge->y());
}

void TMainForm::StatusBar1DrawPanel(QPainter& canvas, int index, const QRect& rect) {
    if (index != spBrand) return;
    const QString brand = QStringLiteral("Tolmar");
    const QFontMetrics metrics(canvas.font());
    const QRect textRect(rect.left() + 13, rect.top(), metrics.horizontalAdvance(brand),
                         metrics.height());
    canvas.fillRect(textRect, canvas.brush());
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, brand);
    const QImage grip = zel::art::Picture(zel::art::EPicture::Grip);
    canvas.drawImage(QPoint(rect.left() + rect.width() - 15, rect.top() + rect.height() - 15),
                     grip);
}

// The application's minimise and restore

void TMainForm::ApplicationEvents1Minimize() {
    if (SoundEvents) SoundEvents->AppMinimize();
    tmRes->stop();
}

void TMainForm::ApplicationEvents1Restore() {
    // While an information box is open the check stays off; the box's end switches it on.
    if (!ResMessageOpen) ResumeResCheck();
    if (SoundEvents) SoundEvents->AppRestore();
}

void TMainForm::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool was = WasMinimized();
    const bool now = windowState() & Qt::WindowMinimized;
    if (now && !was) ApplicationEvents1Minimize();
    if (was && !now) ApplicationEvents1Restore();
    DockSidePanel();
}

// The side panel follows the main window at once; before the message loop (the main window
// still hidden) it stays where it was created.

void TMainForm::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    WatchDialogs();
    DockSidePanel();
    RequestResCheck();
}

void TMainForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    DockSidePanel();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    DockSidePanel();
}

void TMainForm::DockSidePanel() {
    if (isVisible()) emit Moved();
}

} // namespace zel::win
