// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainUnit.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include "assets/Pictures.h"
#include "core/Match.h"
#include "sound/SoundEvents.h"
#include "view/FieldCanvas.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "view/FieldInput.h"
#include "windows/DataDir.h"
#include "windows/FieldKeys.h"
#include "windows/Forms.h"
#include "windows/HelpUnit.h"
#include "windows/MainMenu.h"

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

// The label lies over a gauge, so its background is see-through and the mouse passes through it to
// what is beneath. Only the WindowText colour of the palette is changed, which is the one a label
// writes with.
QLabel* NameLabel(QWidget* parent, const QColor& colour) {
    auto* label = new QLabel(parent);
    // Player names are typed by people. Left to detect the format itself, the label would
    // interpret a name that looks like markup instead of showing it as typed.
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

// The frame takes no mouse input, so a press on a marked cell still reaches the field image below.
// The explicit hide matters: a child that was never hidden appears together with its parent.
TCellMark::TCellMark(QWidget* field) : QWidget(field) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CellMark"));
    hide();
}

// The coordinates are the field image's own, so the frame scrolls along with its cell. Cells are
// CellSize apart but the frame is PictureSize wide and high, covering the picture only. Raising it
// puts it above marks created later.
void TCellMark::ShowAt(int col, int row) {
    setGeometry(col * zel::view::CellSize, row * zel::view::CellSize, zel::view::PictureSize,
                zel::view::PictureSize);
    show();
    raise();
}

void TCellMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An alpha of 70 out of 255 tints the tile and leaves it recognisable.
    p.fillRect(rect(), QColor(255, 255, 0, 70));
    QPen pen(QColor(255, 255, 0), 4);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // A pen 4 pixels wide reaches 2 pixels to either side of the line it follows, so the rectangle
    // is drawn 2 pixels in. In a widget 40 wide the line runs from 2 to 38 and the stroke fills 0
    // to 40; without the inset its outer half would be cut off.
    p.drawRect(rect().adjusted(2, 2, -2, -2));
}

// The order of the steps is fixed by what each one uses. CreateControls measures the menu bar, so
// the menu comes first; CreateField needs the canvas and the field image; the layout and the keys
// are handed finished controls; FormCreate touches the menu, the canvas and the gauges, so it
// closes the list.
TMainForm::TMainForm(QWidget* parent) : TForm(parent) {
    SetBorder(TBorderStyle::bsSingle, {true, true, false});
    setWindowTitle(QString(ApplicationTitle));
    setWindowIcon(zel::art::ProgramIcon());
    Menu = new TMainMenu(this);
    CreateControls();
    CreateField();
    Layout = new TMainLayout({static_cast<const TMainControls&>(*this), this, Menu->Bar()}, *Menu);
    Layout->AppMinimized = [this] { return AppMinimized(); };
    Keys = new TFieldKeys(*this, *ScrollBox, *FieldInput);
    CellMark = new TCellMark(imField);

    connect(Menu, &TMainMenu::GameMenuOpened, this, [this] {
        // The message is set before the signal goes out, so a directly connected slot that writes
        // its own message has the last word.
        StatusBar1->SetPanelText(spMessage, MsgNotNeeded);
        emit GameMenuOpened();
    });
    // The menu is private to the window, so its requests are passed on signal to signal and the
    // match flow connects to the window alone.
    connect(Menu, &TMainMenu::NewGameAsked, this, &TMainForm::NewGameAsked);
    connect(Menu, &TMainMenu::DemoAsked, this, &TMainForm::DemoAsked);
    connect(Menu, &TMainMenu::NetworkAsked, this, &TMainForm::NetworkAsked);
    connect(Menu, &TMainMenu::HintAsked, this, &TMainForm::HintAsked);
    connect(Menu, &TMainMenu::UndoAsked, this, &TMainForm::UndoAsked);
    connect(Menu, &TMainMenu::ExitAsked, this, &TMainForm::ExitAsked);
    connect(Menu, &TMainMenu::AboutAsked, this, &TMainForm::AboutAsked);
    connect(Menu, &TMainMenu::RulesAsked, this, [] {
        // The viewer is looked up at the moment of the request, so replacing HelpViewer later
        // takes effect at once. An empty one makes the item do nothing, where calling it would
        // throw.
        if (HelpViewer) HelpViewer(QUrl::fromLocalFile(DataPath(QString::fromLatin1(HelpFile))));
    });
    connect(Menu, &TMainMenu::MusicSwitched, this, [this] {
        // SoundEvents stays null until UseSounds is called, after construction, so every use of it
        // in this class checks first.
        if (SoundEvents) SoundEvents->MusicSwitched();
    });
    connect(Keys, &TFieldKeys::DrawKey, this, &TMainForm::DrawKey);
    connect(Keys, &TFieldKeys::HintKey, Menu, &TMainMenu::ChooseHint);
    connect(Layout, &TMainLayout::LayoutApplied, this, &TMainForm::LayoutApplied);

    OpenPlayers();
    FormCreate();
}

// Defined here because the header only forward declares the canvas and the audio player, and
// deleting through a unique_ptr needs the complete types.
TMainForm::~TMainForm() = default;

void TMainForm::UseWindowList(const TWindowList* windows) {
    Layout->UseWindowList(windows);
}

void TMainForm::CreateControls() {
    // The client area under the menu bar, as the large layout has it.
    const int menuHeight = Menu->Bar()->sizeHint().height();
    // The window stacks from the top: the menu bar at its natural height, which depends on the
    // font, then the client area. Everything below is placed relative to the client area, so a
    // taller menu bar moves it all down without changing any other number.
    Menu->Bar()->setGeometry(0, 0, ClientWidth, menuHeight);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setGeometry(0, menuHeight, ClientWidth, ClientHeight);
    SetClientSize(ClientWidth, menuHeight + ClientHeight);

    ScrollBox = new QScrollArea(Client);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setGeometry(QRect(QPoint(0, 0), LargeLayout.ScrollBox));
    // The field image keeps its own size, and what does not fit is reached by scrolling; a
    // resizable widget would be fitted to the view.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas = std::make_unique<zel::view::TFieldCanvas>();
    imField = new zel::view::TFieldImage(*Canvas);
    imField->setObjectName(QStringLiteral("imField"));
    // The image is created without a parent; from here the scroll area owns it and deletes it.
    ScrollBox->setWidget(imField);
    // The field starts shut. OpenField opens it once the draw has stopped.
    ScrollBox->setEnabled(false);
    ScrollBox->setAccessibleName(tr("Прокрутка поля"));
    // The scroll box keeps the keyboard cursor in view.
    connect(imField, &zel::view::TFieldImage::cursorChanged, this, [this] {
        // A change that leaves the cursor hidden must not move the view.
        if (!imField->CursorShown()) return;
        const QRect cell = zel::view::TFieldImage::CellRect(imField->CursorCell());
        // The margins reach one pixel past the cell: the scroll box leaves the far one out.
        ScrollBox->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                                 cell.height() / 2 + 1);
    });

    btStartGame = std::make_unique<QPushButton>(QStringLiteral("btStartGame"));
    btStartGame->setObjectName(QStringLiteral("btStartGame"));
    btStartGame->setGeometry(552, 240, 75, 25);
    connect(btStartGame.get(), &QPushButton::clicked, this, &TMainForm::btStartGameClick);

    Panel1 = new QLabel(tr("К.О."), Client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, ClientHeight - StatusHeight - EnergyPanelHeight, ClientWidth,
                        EnergyPanelHeight);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // A label paints no background of its own by default, so without this the red set below would
    // not show.
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, Qt::red);
    Panel1->setPalette(red);
    Panel1->setAccessibleName(tr("Энергия игроков"));

    pl1Gauge = new TGauge(Panel1, TGauge::gkHorizontalBar, StartEnergy, clNavy, ButtonFace);
    pl1Gauge->setObjectName(QStringLiteral("pl1Gauge"));
    pl1Gauge->setGeometry(1, 1, GaugeWidth, GaugeHeight);
    pl1Gauge->SetSpokenValueFromEnd(true); // its fill is the energy spent
    // The two colours change places compared with the first gauge because the progress means the
    // opposite: SetGauges gives this one the energy left, and the first one the energy spent.
    pl2Gauge = new TGauge(Panel1, TGauge::gkHorizontalBar, StartEnergy, ButtonFace, clMaroon);
    pl2Gauge->setObjectName(QStringLiteral("pl2Gauge"));
    // Mirrors the first gauge: one pixel is left free at the right edge, as there at the left, for
    // the panel's sunken frame.
    pl2Gauge->setGeometry(ClientWidth - 1 - GaugeWidth, 1, GaugeWidth, GaugeHeight);
    pl1energyname = NameLabel(Panel1, clLime);
    pl1energyname->setObjectName(QStringLiteral("pl1energyname"));
    pl1energyname->setGeometry(1, 1, GaugeWidth, GaugeHeight);
    pl2energyname = NameLabel(Panel1, clFuchsia);
    pl2energyname->setObjectName(QStringLiteral("pl2energyname"));
    pl2energyname->setGeometry(350, 1, GaugeWidth, GaugeHeight);
    pl1Gauge->ShowFiguresOver(pl1energyname);
    pl2Gauge->ShowFiguresOver(pl2energyname);

    oPanel = new QLabel(PromptPusk, Client);
    oPanel->setObjectName(QStringLiteral("oPanel"));
    // Plain text keeps the line breaks that ShowTurnSummary puts in; rich text would run them
    // together.
    oPanel->setTextFormat(Qt::PlainText);
    // The margins are in the order left, top, right, bottom: entries 0 and 2 come off the width, 1
    // and 3 off the height.
    oPanel->setGeometry(PromptMargins[0], PromptMargins[1],
                        ClientWidth - PromptMargins[0] - PromptMargins[2],
                        ClientHeight - PromptMargins[1] - PromptMargins[3]);
    oPanel->setAlignment(Qt::AlignCenter);
    oPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    oPanel->setLineWidth(1);
    oPanel->setAutoFillBackground(true);
    oPanel->hide();

    StatusBar1 = new TStatusBar(Client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, ClientHeight - StatusHeight, ClientWidth, StatusHeight);
    StatusBar1->setAccessibleName(tr("Строка состояния"));
    // Added in TStatusPanel's order.
    StatusBar1->AddPanel(160, Qt::AlignLeft);
    StatusBar1->AddPanel(90, Qt::AlignHCenter, zel::view::MsgWheelVertical);
    StatusBar1->AddPanel(LargeLayout.MessagePanelWidth, Qt::AlignHCenter, tr("Приступаем к игре!"));
    StatusBar1->AddPanel(LargeLayout.LayoutPanelWidth, Qt::AlignHCenter, LargeLayout.ShownName());
    StatusBar1->AddPanel(50, Qt::AlignLeft, {}, true);
    StatusBar1->DrawPanel = [this](QPainter& canvas, int index, const QRect& rect) {
        StatusBar1DrawPanel(canvas, index, rect);
    };
}

void TMainForm::CreateField() {
    FieldInput = new zel::view::TFieldController(Game(), *Canvas, *imField, this);
    FieldInput->setObjectName(QStringLiteral("FieldInput"));
    // The hooks are matched by position: panel text, rip tick, rip finished, rip started. The last
    // two take the same arguments, so swapping them would compile and exchange the two signals.
    FieldInput->SetHooks({
        [this](int panel, const QString& text) { StatusBar1->SetPanelText(panel, text); },
        [this] {
            if (SoundEvents) SoundEvents->RipTick();
        },
        [this](int col, int row) { emit RipFinished(col, row); },
        [this](int col, int row) { emit RipStarted(col, row); },
    });
}

void TMainForm::OpenPlayers() {
    // Without audio the three players stay null, and mpClick, mpShot and mpOops return null.
    if (!HasAudio()) return;
    Click = zel::snd::OpenSound(Audio(), zel::snd::ESound::Click);
    Shot = zel::snd::OpenSound(Audio(), zel::snd::ESound::Shot);
    Oops = zel::snd::OpenSound(Audio(), zel::snd::ESound::Oops);
}

void TMainForm::FormCreate() {
    Tag = DrawIntervalMs;
    // Without a sound device the game plays on silently, its switches off and greyed.
    if (HasAudio() && !Audio().Audible()) Menu->SilenceSwitches();
    Canvas->ClearField();
    const auto& energy = Game().State().Energy;
    SetGauges(energy[zel::sdRoaches], energy[zel::sdFlies]);
    SpeakGaugeNames();
}

// The names are read from the labels at the time of the call. ShowPlayerNames does not refresh
// them, so this has to run again once the names have changed, as the match flow does when a match
// starts.
void TMainForm::SpeakGaugeNames() {
    const auto name = [](const QLabel* label, zel::TSide side) {
        return tr("Энергия %1")
            .arg(label->text().isEmpty() ? QString(PlayerTitle[side]) : label->text());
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
// Answers false as long as no sound events have been handed over.
bool TMainForm::AppMinimized() const {
    return SoundEvents && SoundEvents->AppMinimized();
}

bool TMainForm::SoundOn() const {
    return Menu->SoundOn();
}
bool TMainForm::MusicOn() const {
    return Menu->MusicOn();
}
bool TMainForm::SmallLayoutOn() const {
    return Menu->SmallLayoutOn();
}
bool TMainForm::ComputerWanted() const {
    return Menu->ComputerWanted();
}
int TMainForm::ComputerStrength() const {
    return Menu->ComputerStrength();
}

void TMainForm::ShowComputerChoice(bool on, int strength) {
    Menu->ShowComputerChoice(on, strength);
}

// What the match flow has the window show

void TMainForm::ShowPlayerNames(const QString& name1, const QString& name2) {
    pl1energyname->setText(name1);
    pl2energyname->setText(name2);
}

// The click is synchronous: slots connected directly to StartGameClicked have run when this
// returns. TMatchFlow::PlayClicked relies on that order and shows the handover window only
// afterwards.
void TMainForm::ClickStartGame() {
    btStartGame->click();
}

void TMainForm::ShowHandoverName(const QString& name) {
    StatusBar1->SetPanelText(spPlayer, name);
    // Only the message about an own kill is cleared at a handover, recognised by its text. Any
    // other message stays.
    if (StatusBar1->PanelText(spMessage) == MsgOwnKill) StatusBar1->SetPanelText(spMessage, {});
}

// Shuts the field and lays the prompt over it until OpenField. The prompt's text is left as it is,
// so a turn summary set earlier is still there to read.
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
    // Reset while the panel is hidden, so that the next AwaitDraw does not bring up the text of
    // the draw just finished.
    oPanel->setText(PromptPusk);
    // A disabled widget cannot take the keyboard focus, so the box is enabled before the cursor is
    // focused, even in a turn where it is shut again at the end.
    ScrollBox->setEnabled(true);
    activateWindow();
    setFocus();
    imField->FocusCursor(); // a keyboard player goes on from the cursor's cell
    // The field stays shut to the person's clicks through a seat's rips.
    if (!toPerson) ScrollBox->setEnabled(false);
}

// The handler is called directly, not through a mouse event, so it also works in a seat's turn,
// when OpenField has left the scroll box disabled and real clicks do not arrive. Half a picture is
// added to the cell's corner to hit its middle.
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
    // The tile under the cursor may have changed with the redraw, so it is spoken again.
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
    // The margins are counted from the middle of the picture, so a full CellSize on each side
    // brings some of the neighbouring cells into view as well.
    ScrollBox->ensureVisible(col * CellSize + zel::view::PictureSize / 2,
                             row * CellSize + zel::view::PictureSize / 2, CellSize, CellSize);
    // The header knows the mark only as a QWidget; the cast holds because the constructor creates
    // it as a TCellMark. The same goes for TargetMarks.
    static_cast<TCellMark*>(CellMark)->ShowAt(col, row);
}

// The frames form a pool that grows and is then reused: five cells create five frames, and three
// cells later reuse the first three. The other two are not hidden here, so HideMark has to come
// before a smaller set is shown.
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
    // Only the first call of a turn records the view. The match flow calls again for each marked
    // rip, when ShowMark may have scrolled the field and the cursor is already hidden; recording
    // then would overwrite the person's view with the computer's.
    if (!KeptView) {
        KeptView = TPersonsView{
            {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()},
            {}};
        // Left empty when no cursor was showing, so that restoring does not give one to a person
        // who plays with the mouse.
        if (imField->CursorShown()) KeptView->Cursor = imField->CursorCell();
    }
    imField->HideCursor();
}

void TMainForm::RestorePersonsView() {
    if (!KeptView) return;
    // The cursor first: the view follows it, and then goes back to where the person had it.
    if (KeptView->Cursor) imField->ShowCursor(*KeptView->Cursor);
    // A scroll bar limits the value to its current range, so a position kept before the view
    // changed size ends at the nearest one still possible.
    ScrollBox->horizontalScrollBar()->setValue(KeptView->Scroll.x());
    ScrollBox->verticalScrollBar()->setValue(KeptView->Scroll.y());
    KeptView.reset();
}

// Leaves the scrolling and the hidden cursor as they are; it only lets the next KeepPersonsView
// record afresh.
void TMainForm::ForgetPersonsView() {
    KeptView.reset();
}

void TMainForm::ShowComputerPlaying() {
    ShowOpponentPlaying(MsgComputerPlays);
}

// In such a turn PressDraw leaves out ShowDrawPrompt, so this text stands through the draw until
// OpenField or ShowPusk replaces it.
void TMainForm::ShowOpponentPlaying(const QString& text) {
    oPanel->setText(text);
    ShowMessage(text);
}

void TMainForm::ShowTurnSummary(const QString& text) {
    oPanel->setText(text + QStringLiteral("\n\n") + PromptPusk);
    ShowMessage(text);
}

QWidget* TMainForm::Mark() const {
    return CellMark;
}

// The position is narrowed to 8 bits, so column and row must lie within 0 to 255.
void TMainForm::SpeakHint(int col, int row) {
    ShowMessage(HintPrefix +
                zel::view::TFieldImage::CellPosition({std::uint8_t(col), std::uint8_t(row)}));
}

void TMainForm::EnableHint(bool enabled) {
    Menu->EnableHint(enabled);
}

void TMainForm::EnableUndo(bool enabled) {
    Menu->EnableUndo(enabled);
}

void TMainForm::ShiftForHandover(zel::TSide newSide) {
    Layout->ShiftForHandover(newSide);
}

// Walks up the parents, so the scroll box itself, its scroll bars, the field image and the marks
// on it all count as the field. A null object gives false.
bool TMainForm::IsFieldWidget(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent())
        if (o == ScrollBox) return true;
    return false;
}

// The first gauge fills up as energy is lost, the second empties. With a start of 250 and energies
// of 200 and 180, the first is set to 50 and the second to 180.
void TMainForm::SetGauges(int energy1, int energy2) {
    pl1Gauge->SetProgress(StartEnergy - energy1);
    pl2Gauge->SetProgress(energy2);
}

// Commands

void TMainForm::btStartGameClick() {
    emit StartGameClicked();
}

// Closing the window is treated as choosing the exit item: the close is refused and the request
// goes to the match flow through ExitAsked. Only when the application is already terminating does
// the window really close.
bool TMainForm::FormCloseQuery() {
    if (Terminating()) return true;
    Menu->ChooseExit();
    return false;
}

// The window with its frame

QSize TMainForm::OuterSize() const {
    const QRect frame = frameGeometry();
    // Not yet on screen: no frame at all. On screen: the frame the window system reports, or
    // the design's own while it reports none or only a passing one.
    if (!isVisible() || (frame.size() != size() && FrameIsReal())) return frame.size();
    return Client->size() + DesignFrame;
}

void TMainForm::HoldPanel(QWidget* panel, bool atLeft, int room) {
    Layout->HoldPanel(panel, atLeft, room);
}

int TMainForm::PanelHeight() const {
    return Layout->PanelHeight();
}

void TMainForm::StatusBar1DrawPanel(QPainter& canvas, int index, const QRect& rect) {
    if (index != spBrand) return;
    const QString brand = QStringLiteral("Tolmar");
    const QFontMetrics metrics(canvas.font());
    // The background is filled only behind the word itself, measured in the panel's font, and the
    // rest of the panel keeps what is already painted there.
    const QRect textRect(rect.left() + 13, rect.top(), metrics.horizontalAdvance(brand),
                         metrics.height());
    canvas.fillRect(textRect, canvas.brush());
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, brand);
    const QImage grip = zel::art::Picture(zel::art::EPicture::Grip);
    // The grip sits 15 pixels in from the right and bottom edges: with a left edge of 590 and a
    // width of 50 it is drawn at x = 625.
    canvas.drawImage(QPoint(rect.left() + rect.width() - 15, rect.top() + rect.height() - 15),
                     grip);
}

// The application's minimise and restore

void TMainForm::ApplicationEvents1Minimize() {
    if (SoundEvents) SoundEvents->AppMinimize();
    Layout->PauseResCheck();
}

void TMainForm::ApplicationEvents1Restore() {
    // The reverse of the order used when minimising: the resolution check first, then the sounds.
    Layout->ResumeAfterRestore();
    if (SoundEvents) SoundEvents->AppRestore();
}

void TMainForm::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Acts on the change, not on the state: maximising a normal window gives false for both and
    // calls neither handler. The side panel is docked again after every state change.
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
    Layout->WatchDialogs();
    DockSidePanel();
    Layout->RequestResCheck();
}

void TMainForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    DockSidePanel();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    DockSidePanel();
}

// Does no docking itself, it only announces the move to whoever is connected. Events that reach a
// hidden window are dropped, and showEvent makes up for them by calling this once the window is
// visible.
void TMainForm::DockSidePanel() {
    if (isVisible()) emit Moved();
}

} // namespace zel::win
