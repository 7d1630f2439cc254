// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Side.h"
#include "core/TileKind.h"
#include "windows/Constants.h"
#include "windows/MainLayout.h"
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
class TMainMenu;
class TFieldKeys;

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

// The main window: the field in its scroll box, the energy panel, the status bar and the prompt.
// It shows what the match flow tells it and tells the flow what the person did. Its jobs are
// parts of their own: the menu (TMainMenu), the field's keys and wheel (TFieldKeys), and the
// layout with the resolution check and the docking (TMainLayout). The controls keep their
// design names as object names; the status panels are named by TStatusPanel.
class TMainForm : public TForm, public IPanelHost, private TMainControls {
    Q_OBJECT
  public:
    // Opens the effect players through Audio() when it is set; throws std::exception when one
    // cannot be opened.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The sound events and the window list, the match flow's.
    void UseSounds(zel::snd::TSoundEvents* sounds) { SoundEvents = sounds; }
    void UseWindowList(const TWindowList* windows);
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
    // The other side's turn, played by the computer or at another machine: the prompt and the
    // status bar say whose it is.
    void ShowOpponentPlaying(const QString& text);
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
    // Sets both gauges from the energies (pl1Gauge: 250 - roaches' energy; pl2Gauge: flies').
    void SetGauges(int energy1, int energy2);
    // The gauges' spoken names: "Энергия" and the player's name (the title before names).
    void SpeakGaugeNames();

    // The application's minimise and restore: the sounds pause, the resolution check waits.
    void ApplicationEvents1Minimize();
    void ApplicationEvents1Restore();

    // The window with its frame (ResUnit.h says how the frame is counted).
    QSize OuterSize() const override;

    // Texts of the window.
    static inline const zel::view::TText PromptPusk =
        ZEL_TEXT("zel::win::TMainForm", "Нажмите кнопку \"Пуск\" в соседнем окне");
    static inline const zel::view::TText& PromptStop = zel::win::PromptStop;
    static inline const zel::view::TText MsgComputerPlays =
        ZEL_TEXT("zel::win::TMainForm", "Ходит компьютер");
    static inline const zel::view::TText MsgNotNeeded =
        ZEL_TEXT("zel::win::TMainForm", "А может не надо?");
    static inline const zel::view::TText HintPrefix =
        ZEL_TEXT("zel::win::TMainForm", "Подсказка: ");

  signals:
    // What the person did, for the match flow.
    void StartGameClicked();
    void NewGameAsked();
    void ExitAsked();
    void AboutAsked();
    void DemoAsked();
    void NetworkAsked();
    void HintAsked();
    void UndoAsked();
    void GameMenuOpened();
    void DrawKey(); // Space while the draw waits or runs
    void RipStarted(int col, int row);
    void RipFinished(int col, int row);
    // The window has moved, changed size or state: the side panel docks again.
    void Moved();
    // A layout was applied: the side panel follows its height and scale.
    void LayoutApplied(zel::win::TLayoutKind kind);

  protected:
    bool FormCloseQuery() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateControls();
    void CreateField();
    void OpenPlayers();
    void FormCreate();
    void btStartGameClick();
    void StatusBar1DrawPanel(QPainter& canvas, int index, const QRect& rect);
    // The side panel docks again wherever the main window goes.
    void DockSidePanel();

    // A side panel lying inside the window (IPanelHost).
    void HoldPanel(QWidget* panel, bool atLeft, int room) override;
    int PanelHeight() const override;

    // The controls are TMainControls (MainLayout.h). The start button is never shown; it is
    // kept outside the window so that its click works while the window is disabled (the names
    // window clicks it then).
    std::unique_ptr<QPushButton> btStartGame;

    TMainMenu* Menu = nullptr;
    TFieldKeys* Keys = nullptr;
    TMainLayout* Layout = nullptr;

    std::unique_ptr<zel::view::TFieldCanvas> Canvas;
    zel::view::TFieldController* FieldInput = nullptr;
    zel::snd::TSoundEvents* SoundEvents = nullptr;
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
};

} // namespace zel::win
