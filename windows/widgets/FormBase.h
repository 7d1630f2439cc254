// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small component layer the windows are built from: a top-level form with the border
// styles, sizes and events the game's windows rely on, the bar gauge, the bevel, the status bar.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

namespace zel::win {

// The platform fonts the windows are designed in, mapped to the fonts of this system:
// "MS Sans Serif" -> "Liberation Sans", "Courier New" -> "Liberation Mono",
// "Times New Roman" -> "Liberation Serif", "Comic Sans MS" -> "Comfortaa" (a casual face with
// Cyrillic), "Tahoma" -> "DejaVu Sans". pixelHeight is the character height in pixels (11 for 8
// points).
QString MapFontFamily(const QString& designFamily);
QFont DesignFont(const QString& designFamily, int pixelHeight, bool bold = false);
// MS Sans Serif 8 points: the default font of every window.
QFont DefaultFont();

// Makes the gauges and the status bar known to screen readers (done once; their constructors
// call it).
void InstallAccessibleWidgets();

// The primary screen's rectangle, read afresh at every call. Tests put a screen of their own
// in ScreenRectSource; empty, it means the real primary screen.
QRect ScreenRect();
extern std::function<QRect()> ScreenRectSource;

// Whether the program puts its windows where it wants them. A Wayland client cannot, and sway
// places every floating window itself (in the middle), X windows too; there the windows also
// stack as the desktop decides. Tests put an answer of their own in WindowPlacementSource;
// empty, it means the running platform's.
bool ProgramPlacesWindows();
extern std::function<bool()> WindowPlacementSource;

// Whether one of this program's windows has the keys, as the window manager sees it now. A
// window manager hides a program's windows of its own accord while another has the keys (KWin
// its tool windows, the dialogs and the side panel, while another program is active, and while
// no window is at all) and says so as it says a window was minimised; the owner is then left
// alone. On X the window manager's active window is asked: Qt hears that its window has lost
// the keys only some time after the window manager has acted. Tests put an answer of their own
// in ProgramFocusSource; empty, it means the window system's.
bool ProgramHasTheFocus();
extern std::function<bool()> ProgramFocusSource;

// A window that a side panel lies inside where the program cannot place windows: it lays its own
// controls out round the panel, a child of it.
class IPanelHost {
  public:
    virtual ~IPanelHost() = default;
    // Puts `panel` beside the client area under the menu bar, at the left edge or the right,
    // with `room` pixels for it, the window as much wider; and keeps it so through later layouts.
    virtual void HoldPanel(QWidget* panel, bool atLeft, int room) = 0;
    // The height the panel lying inside takes: the client area's.
    virtual int PanelHeight() const = 0;
};

// The button-face colour of the windows' backgrounds.
inline const QColor ButtonFace = QColor(240, 240, 240);
inline const QColor clNavy = QColor(0, 0, 128);
inline const QColor clMaroon = QColor(128, 0, 0);
inline const QColor clLime = QColor(0, 255, 0);
inline const QColor clFuchsia = QColor(255, 0, 255);

enum class TBorderStyle {
    bsSingle,     // caption, fixed size
    bsDialog,     // caption, fixed size, dialog frame
    bsToolWindow, // small caption, fixed size, no task bar entry
    bsNone,       // no frame, no caption, no task bar entry
};

// Caption buttons. With none of them the title bar shows no button at all.
struct TBorderIcons {
    bool SystemMenu = false; // the close box
    bool Minimize = false;
    bool Maximize = false;
};

// What a window manager is told a window may do and draw (the Motif hints). Qt alone offers
// every function to a window without caption buttons, so the game states them itself.
struct TWmHints {
    enum : unsigned {
        hfFunctions = 1,
        hfDecorations = 2,
    };
    enum : unsigned {
        fnResize = 2,
        fnMove = 4,
        fnMinimize = 8,
        fnMaximize = 16,
        fnClose = 32,
    };
    enum : unsigned {
        dcBorder = 2,
        dcTitle = 8,
        dcMenu = 16,
        dcMinimize = 32,
        dcMaximize = 64,
    };
    unsigned Flags = hfFunctions | hfDecorations;
    unsigned Functions = fnMove;
    unsigned Decorations = 0;
};
TWmHints WmHintsFor(TBorderStyle style, TBorderIcons icons);

// Keeps a top-level window above owner's window (when owner is on screen) without making it a
// widget child of it; takes effect at the window's next show.
void StayAbove(QWidget& window, const QWidget* owner);

// A top-level window. Its size is its client area; it is centred on the primary screen the
// first time it is shown (once more when the window manager's frame becomes known) and shown
// again where it was after that. FormShow runs on every show (before the window appears),
// FormCloseQuery on every close request (false keeps it open), FormClose when it closes.
// Close the window with close(), which runs both hooks.
//
// A window with an owner (every window but the main one) stays above its owner, is not a
// widget child of it (disabling the owner leaves it usable) and leaves and comes back with it:
// when the owner is minimised its windows are put away, when it is restored they come back in
// front and the one in charge takes the focus. Minimised on its own while the program has the
// keys, it minimises its owner.
class TForm : public QWidget {
    Q_OBJECT
  public:
    explicit TForm(QWidget* parent = nullptr);

    void SetOwner(TForm* owner);
    TForm* Owner() const { return OwnerForm; }
    // Put away while the owner is minimised.
    bool IsParked() const { return Parked; }
    // Brings the window to the front and gives it the keyboard focus.
    void BringToFront();
    // The same where the desktop stacks the windows itself and takes no request to raise one:
    // there the window is shown anew (its show hook not run again), which puts it on top with
    // the focus.
    void ComeBackOnTop();
    // The owner's visible window that takes input now (a modal one first, else the last
    // created), the side panel left out; none when no dialog is up.
    TForm* DialogInCharge() const;
    void setVisible(bool visible) override;

    void SetBorder(TBorderStyle style, TBorderIcons icons = {});
    TBorderStyle BorderStyle() const { return Style; }
    void SetClientSize(int width, int height);
    // Puts the window at a design position; it is then not centred at its first show.
    void PlaceAt(int x, int y);

    // Places the window (its outer size) in the middle of the screen, never above or left of
    // its top-left corner.
    void Centre();
    // Where Centre() puts the window's top-left corner (its frame's). Before the window manager
    // has framed the window, its frame is taken to be the one last seen round a titled window.
    QPoint CentredPosition() const;
    // Remembers the window manager's frame round this window, if it has one by now.
    void NoteFrame() const;
    // The window is at its own size and the frame reported round it is whole: round the window,
    // no side wider than a title bar. While mapping a window some window managers report
    // passing geometries (KWin through XWayland: the window one pixel high, a frame narrower
    // than the window); nothing is placed by those.
    bool FrameIsReal() const;
    // The window with its frame; the main window maps its own.
    virtual QSize OuterSize() const { return frameGeometry().size(); }

    // Shows the window modally and returns when it has been hidden or closed.
    void ShowModal();
    bool IsModalShowing() const { return ModalLoopRunning; }

    int Tag = 0;

  protected:
    virtual void FormShow() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    // A window without a close box of its own (a dialog, the side panel) closes only when the
    // program closes it: a close request from the window manager (Alt+F4) is refused.
    bool ClosedByProgramOnly = false;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Whether the window was minimised before the state change now being handled. The change
    // event's own old state is the native window's as it was when the window manager's answer
    // was queued: two answers queued together (minimised, then restored) both say "not
    // minimised before", and a restore would go unnoticed.
    bool WasMinimized() const { return MinimizedBefore; }

  private:
    void PrepareNativeWindow();
    void CentreOnRealFrame();
    // After the window is shown again, its frame goes back to where it was: a window manager
    // may map it again with the frame where the client was asked to go.
    void ReturnFrameTo(QPoint place);
    void FollowOwnMinimise();
    void ParkOwnedWindows();
    void BringBackOwnedWindows();

    TBorderStyle Style = TBorderStyle::bsSingle;
    TBorderIcons Icons{true, true, true};
    QPointer<TForm> OwnerForm;
    QVector<QPointer<TForm>> OwnedForms;
    QVector<QPointer<TForm>> ParkedForms;
    bool Parked = false;
    bool MinimizedBefore = false, MinimizedNow = false;
    // A minimise of this window's own waits this long for the window manager to take it back.
    bool OwnMinimiseDue = false;
    static constexpr int HiddenByDesktopMs = 500;
    QPoint PlaceWhenParked; // the frame's top-left corner
    bool ShowingAnew = false;
    int CentreOnFrame = 0;           // looks left for the window manager's frame
    std::optional<QPoint> FrameGoal; // where the frame goes; empty: the middle of the screen
    int FrameMoves = 0, FrameSettledTicks = 0;
    QPoint FrameAsked;
    static constexpr int FrameWaitTicks = 100, FrameWaitTickMs = 10;
    // No window manager here draws a side of its frame wider than this (a title bar, a border).
    static constexpr int MaxFrameMargin = 100;
    bool ShownBefore = false;
    bool ModalLoopRunning = false;
    std::function<void()> QuitModalLoop;
};

// A bevel: a one-pixel frame drawn around its own rectangle.
class TBevel : public QWidget {
    Q_OBJECT
  public:
    enum TShape { bsBox, bsFrame };
    enum TStyle { bsLowered, bsRaised };
    explicit TBevel(QWidget* parent, TShape shape = bsFrame, TStyle style = bsLowered);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TShape Shape;
    TStyle BevelStyle;
};

// A bar gauge without text: background over the whole bar inside a one-pixel black frame, then
// the fill over a length proportional to Progress / Max, from the left end (horizontal) or
// from the bottom (vertical). Progress is kept within MinValue..MaxValue.
class TGauge : public QWidget {
    Q_OBJECT
  public:
    enum TKind { gkHorizontalBar, gkVerticalBar };
    TGauge(QWidget* parent, TKind kind, int maxValue, QColor backColor, QColor foreColor);

    void SetProgress(int value);
    int Progress() const { return Value; }
    int MaxValue() const { return Max; }
    TKind Kind() const { return GaugeKind; }
    QColor BackColor() const { return Back; }
    QColor ForeColor() const { return Fore; }
    // Pixels of the fill along the bar for the current value.
    int FillLength() const;

    // What a screen reader hears: the gauge's accessible name and its value, counted from the
    // far end when the fill shows what is spent (player 1's energy): "Энергия ROACH: 238 из
    // 250". Every change of the value is announced.
    void SetSpokenValueFromEnd(bool fromEnd) { FromEnd = fromEnd; }
    int SpokenValue() const { return FromEnd ? Max - Value : Value; }
    QString SpokenValueText() const; // "238 из 250"
    QString SpokenText() const;      // name: value
    // The figures on demand: the mouse resting on the gauge, or on a widget laid over it (the
    // name over an energy gauge), shows SpokenText() as a tooltip.
    void ShowFiguresOver(QWidget* cover);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TKind GaugeKind;
    int Max;
    int Value = 0;
    bool FromEnd = false;
    QColor Back;
    QColor Fore;
};

// A status bar of panels side by side. Each panel but the last is as wide as set; the last runs
// to the right end. An owner-drawn panel is painted by DrawPanel with the panel's rectangle on
// a painter prepared with the bar's font, the button-text colour and a button-face background.
class TStatusBar : public QWidget {
    Q_OBJECT
  public:
    struct TPanel {
        int Width = 50;
        Qt::Alignment Alignment = Qt::AlignLeft;
        QString Text;
        bool OwnerDraw = false;
    };

    explicit TStatusBar(QWidget* parent);

    void AddPanel(int width, Qt::Alignment alignment, const QString& text = {},
                  bool ownerDraw = false);
    int PanelCount() const { return static_cast<int>(Panels.size()); }
    void SetPanelText(int index, const QString& text);
    QString PanelText(int index) const;
    void SetPanelWidth(int index, int width);
    int PanelWidth(int index) const;
    // The panel's rectangle within the bar (right and bottom exclusive as Right(), Bottom()+1).
    QRect PanelRect(int index) const;
    // The text as the panel shows it: cut with "…" at the end when it is wider than the panel
    // (the whole text then shows as the panel's tooltip).
    QString ShownText(int index) const;

    std::function<void(QPainter& canvas, int index, const QRect& rect)> DrawPanel;

    // A screen reader hears each text as it is put into a panel: the bar's accessible
    // description becomes that text and its change is announced (an empty text is not).
    QString LastSpoken() const { return Spoken; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QRect TextRect(int index) const;

    QVector<TPanel> Panels;
    QString Spoken;
};

} // namespace zel::win
