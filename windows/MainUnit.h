// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Side.h"
#include "core/TileKind.h"
#include "view/FieldInput.h"
#include "windows/Constants.h"
#include "windows/widgets/FormBase.h"

namespace zel::view {
class TFieldCanvas;
class TFieldImage;
class TFieldController;
} // namespace zel::view

namespace zel::snd {
class IAudioPlayer;
class TSoundEvents;
} // namespace zel::snd

namespace zel::win {

class TWindowList;

// A frame drawn over one cell of the field, above the field image: the tile the computer is
// about to tear, or the hint's. It never touches the canvas, whose pixels the rip animation
// reads.
class TCellMark : public QWidget {
    Q_OBJECT
  public:
    explicit TCellMark(QWidget* field);
    void ShowAt(int col, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The main window: the field in its scroll box, the energy panel, the status bar, the menu and
// the timers of a match. It shows what the match flow tells it and tells the flow what the
// person did.
//
// The client area (the large layout's, 675 x 489) is the widget Client under the menu bar; every
// control's position is within it. The status panels are named by TStatusPanel.
class TMainForm : public TForm, public IPanelHost {
    Q_OBJECT
  public:
    // Opens the effect players through Audio() when it is set; throws std::exception when one
    // cannot be opened.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, by their design names.
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Client = nullptr;
    QScrollArea* ScrollBox = nullptr;
    zel::view::TFieldImage* imField = nullptr;
    // Never shown; kept outside the window so that its click works while the window is
    // disabled (the names window clicks it then).
    QPushButton* btStartGame = nullptr;
    QLabel* Panel1 = nullptr;
    TGauge* pl1Gauge = nullptr;
    TGauge* pl2Gauge = nullptr;
    QLabel* pl1energyname = nullptr;
    QLabel* pl2energyname = nullptr;
    QLabel* oPanel = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    QMenu* mmGame = nullptr;
    QAction* N3 = nullptr;
    QAction* btDemo = nullptr; // "Демонстрация"
    QAction* btHint = nullptr; // "Подсказка"
    QAction* btUndo = nullptr; // "Отменить ход"
    QAction* mmExit = nullptr;
    QMenu* N2 = nullptr;
    QAction* btLowRes = nullptr;
    QAction* btHiRes = nullptr;
    QMenu* N6 = nullptr;
    QAction* btSound = nullptr;
    QAction* btMusic = nullptr;
    QAction* btWholeField = nullptr;
    QAction* btComputer = nullptr; // "Против компьютера"
    QMenu* mmStrength = nullptr;
    QAction* btNovice = nullptr;
    QAction* btAmateur = nullptr;
    QAction* btMaster = nullptr;
    QMenu* N7 = nullptr;
    QAction* btContent = nullptr;
    QAction* btAbout = nullptr;

    QTimer* tmRip = nullptr;
    // On while the resolution check may run. The check runs when something it reads has
    // changed (RequestResCheck); the timer itself only looks again now and then, for what
    // changes without telling us.
    QTimer* tmRes = nullptr;
    static constexpr int ResSafetyPoll = 500; // ms

    // The sound events and the window list, the match flow's.
    void UseSounds(zel::snd::TSoundEvents* sounds) { SoundEvents = sounds; }
    void UseWindowList(const TWindowList* windows) { Windows = windows; }
    zel::snd::IAudioPlayer* mpClick() const { return Click.get(); }
    zel::snd::IAudioPlayer* mpShot() const { return Shot.get(); }
    zel::snd::IAudioPlayer* mpOops() const { return Oops.get(); }

    // The field canvas, the field's input and the rip animation.
    zel::view::TFieldCanvas& FieldCanvas() { return *Canvas; }
    zel::view::TFieldController& Field() { return *FieldInput; }
    int SelCol() const;
    int SelRow() const;
    bool WheelHorizontal() const;
    bool AppMinimized() const;

    // The help viewer F1 and "Содержание" hand the help file to (the desktop by default).
    static std::function<void(const QUrl&)> HelpViewer;

    // The menu's switches, as the flow reads them.
    bool SoundOn() const;
    bool MusicOn() const;
    bool SmallLayoutOn() const;
    bool ComputerWanted() const;
    int ComputerStrength() const;
    // The names window chose so: the menu's items follow.
    void ShowComputerChoice(bool on, int strength);

    // What the match flow has the window show.
    void ShowPlayerNames(const QString& name1, const QString& name2);
    void ClickStartGame();
    void ShowHandoverName(const QString& name); // the handover window has opened
    void AwaitDraw();                           // the handover is acknowledged
    void ShowDrawPrompt();                      // the draw runs
    void ShowPusk();                            // the prompt back to "Пуск"
    void OpenField(bool toPerson);              // the draw stopped: the field for the rips
    void PressCell(int col, int row);           // a left press at the cell's middle
    bool RipRunning() const;
    int RipInterval() const;
    void CancelRip();
    void ClearField();
    void DrawField();
    void ShowMessage(const QString& text);
    void SpeakCursor();
    void ShowMark(int col, int row);
    // The cells a marked rip tears along with its tile, framed alike until HideMark.
    void ShowTargetMarks(const std::vector<zel::TCell>& cells);
    void HideMark();
    // The person's view through the computer's turn: the scroll position kept and the keyboard
    // cursor hidden, then both brought back (or forgotten, at a new match).
    void KeepPersonsView();
    void RestorePersonsView();
    void ForgetPersonsView();
    // The computer's turn: the prompt and the status bar say so.
    void ShowComputerPlaying();
    // The line that sums up the computer's turn: in the status bar, which a screen reader
    // speaks, and above the prompt for the person's draw.
    void ShowTurnSummary(const QString& text);
    // The cell's place in the status bar, which a screen reader speaks.
    void SpeakHint(int col, int row);
    void EnableHint(bool enabled);
    void EnableUndo(bool enabled);
    bool IsFieldWidget(const QObject* object) const;
    QWidget* Mark() const;
    // On a 640-pixel screen the window moves to the side to move.
    void ShiftForHandover(zel::TSide newSide);

    enum TLayoutKind { lkSmall, lkLarge, lkWholeField };

    // Handlers.
    void btStartGameClick();
    void mmGameClick();
    void N3Click();
    void mmExitClick();
    void btContentClick();
    void btAboutClick();
    void btSoundClick();
    void btMusicClick();
    void btLowResClick();
    void btWholeFieldClick();
    // Whether the screen holds the main window showing the whole field, with the side panel
    // beside it on either side.
    bool WholeFieldFits() const;
    void btHiResClick();
    void btComputerClick();
    void btDemoClick();
    void btHintClick();
    void tmRipTimer();
    void tmResTimer();
    // Runs tmResTimer soon, once however often it is asked, if tmRes is on by then.
    void RequestResCheck();
    void imFieldMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void StatusBar1DrawPanel(QPainter& canvas, int index, const QRect& rect);
    void ApplicationEvents1Minimize();
    void ApplicationEvents1Restore();

    // Sets both gauges from the energies (pl1Gauge: 250 - roaches' energy; pl2Gauge: flies').
    void SetGauges(int energy1, int energy2);
    // The gauges' spoken names: "Энергия" and the player's name (the title before names).
    void SpeakGaugeNames();

    // The window with its frame (ResUnit.h says how the frame is counted).
    QSize OuterSize() const override;

    // Texts of the window.
    static inline const QString PromptPusk =
        QStringLiteral("Нажмите кнопку \"Пуск\" в соседнем окне");
    static inline const QString& PromptStop = zel::win::PromptStop;
    static inline const QString MsgComputerPlays = QStringLiteral("Ходит компьютер");
    static inline const QString MsgNotNeeded = QStringLiteral("А может не надо?");
    static inline const QString HintPrefix = QStringLiteral("Подсказка: ");

  signals:
    // What the person did, for the match flow.
    void StartGameClicked();
    void NewGameAsked();
    void ExitAsked();
    void AboutAsked();
    void DemoAsked();
    void HintAsked();
    void UndoAsked();
    void GameMenuOpened();
    void DrawKey(); // Space while the draw waits or runs
    void RipFinished(int col, int row);
    // The window has moved, changed size or state: the side panel docks again.
    void Moved();
    // A layout was applied: the side panel follows its height and scale.
    void LayoutApplied(zel::win::TMainForm::TLayoutKind kind);

  protected:
    void FormCreate();
    bool FormCloseQuery() override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateMenu();
    void CreateControls();
    void CreateTimers();
    void OpenPlayers();
    void WheelNotches(int angleDelta);
    // Arrows, Enter, Space, "?" and the context-menu key on the field; true when taken.
    bool FieldKey(QKeyEvent* event);
    bool ShortcutsActive() const;
    // Lays the energy panel, the status bar and the prompt out for the client area's size.
    void LayOutClient();

    // A side panel lying inside the window (IPanelHost, ResUnit.cpp).
    void HoldPanel(QWidget* panel, bool atLeft, int room) override;
    int PanelHeight() const override;
    QPointer<QWidget> HeldPanel;
    bool HeldPanelAtLeft = false;
    int HeldPanelRoom = 0;

    // The resolution check's parts (ResUnit.cpp).
    void SetClientArea(int width, int height);
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    void SetGaugeWidths(int width);
    void FitNameLabels();
    void ApplySmallLayout();
    void ApplyLargeLayout();
    void ApplyWholeField();
    void ShowResMessageOnce(const QString& text);
    void ResumeResCheck();
    void CentreVisibleDialogs(bool refocus);
    // What the check reads: the screens and the dialogs it waits for or centres.
    void WatchScreens();
    void WatchDialogs();
    QObject* DialogWatch = nullptr;
    bool ResMessageOpen = false;
    bool ResCheckQueued = false;
    // The side panel docks again wherever the main window goes.
    void DockSidePanel();

    std::unique_ptr<zel::view::TFieldCanvas> Canvas;
    zel::view::TFieldController* FieldInput = nullptr;
    std::unique_ptr<QPushButton> StartButton;
    zel::snd::TSoundEvents* SoundEvents = nullptr;
    const TWindowList* Windows = nullptr;
    QWidget* CellMark = nullptr;
    std::vector<QWidget*> TargetMarks;
    struct TPersonsView {
        QPoint Scroll;
        std::optional<zel::TCell> Cursor;
    };
    std::optional<TPersonsView> KeptView;
    std::unique_ptr<zel::snd::IAudioPlayer> Click;
    std::unique_ptr<zel::snd::IAudioPlayer> Shot;
    std::unique_ptr<zel::snd::IAudioPlayer> Oops;
    zel::view::TWheelAccumulator Wheel;
    QRect oPanelMargins; // left, top, right, bottom margins kept by oPanel
};

} // namespace zel::win
