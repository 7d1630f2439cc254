// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "core/MatchObserver.h"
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

class TComputerPlayer;

// The main window: the field in its scroll box, the energy panel, the status bar, the menu and
// the timers of a match. It answers the match's notifications.
//
// The client area (the large layout's, 675 x 489) is the widget Client under the menu bar; every
// control's position is within it. The status panels are named by TStatusPanel.
class TMainForm : public TForm, public zel::IMatchObserver {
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
    QTimer* namestimer = nullptr;
    static constexpr int ResSafetyPoll = 500; // ms

    zel::snd::TSoundEvents& Sounds() { return *SoundEvents; }
    // The computer opponent and the menu's choice of it.
    TComputerPlayer& Computer() { return *ComputerPlayer; }
    void btComputerClick();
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

    // Handlers.
    void btStartGameClick();
    void mmGameClick();
    void N3Click();
    void mmExitClick();
    void ShowWhenFree(std::function<void()> show);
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
    void tmRipTimer();
    void tmResTimer();
    // Runs tmResTimer soon, once however often it is asked, if tmRes is on by then.
    void RequestResCheck();
    void namestimerTimer();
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

    // IMatchObserver
    void OnEnergyChanged(int energy1, int energy2) override;
    void OnInsectKilled(bool ownKill) override;
    void OnFieldChanged() override;
    void OnRipsLeftChanged(int ripsLeft) override;
    void OnMatchStarted() override;
    void OnTurnPassed(TSide newSide) override;
    void OnMatchOver(zel::TMatchOutcome outcome) override;

    // Texts of the window.
    static inline const QString PromptPusk =
        QStringLiteral("Нажмите кнопку \"Пуск\" в соседнем окне");
    static inline const QString MsgNotNeeded = QStringLiteral("А может не надо?");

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
    void ShiftForHandover(zel::TSide newSide);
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
    std::unique_ptr<zel::snd::TSoundEvents> SoundEvents;
    TComputerPlayer* ComputerPlayer = nullptr;
    std::unique_ptr<zel::snd::IAudioPlayer> Click;
    std::unique_ptr<zel::snd::IAudioPlayer> Shot;
    std::unique_ptr<zel::snd::IAudioPlayer> Oops;
    zel::view::TWheelAccumulator Wheel;
    QRect oPanelMargins; // left, top, right, bottom margins kept by oPanel
};

} // namespace zel::win
