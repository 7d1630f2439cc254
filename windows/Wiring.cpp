// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Wiring.h"

#include "net/Protocol.h"
#include "sound/SoundEvents.h"
#include "windows/AbUnit.h"
#include "windows/AnnoUnit.h"
#include "windows/ExUnit.h"
#include "windows/GFXUnit.h"
#include "windows/MainUnit.h"
#include "windows/NamesUnit.h"
#include "windows/NetUnit.h"
#include "windows/RestartUnit.h"
#include "windows/WinrUnit.h"
#include "windows/XUnit.h"

namespace zel::win {

namespace {
// The sound events read the main window's switches and whether the winner window is up.
zel::snd::TSoundState SoundStateOf(TMatchRoom& room) {
    // Each answer looks its window up when asked and keeps no pointer to it, so a window not in
    // the list simply counts as switched off or not visible.
    zel::snd::TSoundState state;
    state.SoundOn = [&room] {
        auto* main = room.Flow.Windows().Find<TMainForm>();
        return main && main->SoundOn();
    };
    state.MusicOn = [&room] {
        auto* main = room.Flow.Windows().Find<TMainForm>();
        return main && main->MusicOn();
    };
    state.WinnerVisible = [&room] {
        auto* winner = room.Flow.Windows().Find<TfmWinner>();
        return winner && winner->isVisible();
    };
    return state;
}

// A window the flow has, shown when it exists.
template <class TWindow> void ShowWindow(TMatchFlow& flow) {
    if (auto* window = flow.Windows().Find<TWindow>()) window->show();
}
} // namespace

// SoundStateOf runs before Flow is built. That works because its lambdas only keep the reference
// to the room and reach Flow when called, so nothing may ask them until the constructor is
// through. Sounds has to stay declared ahead of Flow, whose constructor takes it.
TMatchRoom::TMatchRoom(zel::TMatch& match) : Sounds(SoundStateOf(*this)), Flow(match, Sounds) {}

// The connections here and in the other overloads take the flow as context, so they end with the
// flow or with the window, whichever goes first, and the captured references are not used after
// that. They hold the room's address: it must stay where it is once a window is wired.
void Wire(TMatchRoom& room, TMainForm& window) {
    TMatchFlow& flow = room.Flow;
    window.UseSounds(&room.Sounds);
    window.UseWindowList(&flow.Windows());
    auto& players = room.Sounds.Players();
    // Borrowed from the window, which keeps the ownership.
    players.mpClick = window.mpClick();
    players.mpShot = window.mpShot();
    players.mpOops = window.mpOops();
    // The signal comes from the QObject destructor, when the TMainForm part is already gone, so
    // the handler touches only the room. Sounds outlives the flow, so it is still there whenever
    // this runs.
    QObject::connect(&window, &QObject::destroyed, &flow, [&room] {
        auto& gone = room.Sounds.Players();
        gone.mpClick = gone.mpShot = gone.mpOops = nullptr;
    });
    QObject::connect(&window, &TMainForm::StartGameClicked, &flow, &TMatchFlow::DealMatch);
    QObject::connect(&window, &TMainForm::NewGameAsked, &flow, [&room] {
        // During a demonstration the command only ends it; the restart window takes a second
        // request.
        if (room.Demonstration.Running()) {
            room.Demonstration.End();
            return;
        }
        room.Flow.ShowWhenFree([&room] { ShowWindow<TfmRestart>(room.Flow); });
    });
    QObject::connect(&window, &TMainForm::ExitAsked, &flow, [&room] {
        // Captures nothing but the room, so it can be kept and run after this handler has
        // returned. The exit window is looked up at that later moment.
        const auto showExit = [&room] { ShowWindow<TfmExit>(room.Flow); };
        if (room.Demonstration.Running()) {
            // Unlike a new game, the request is not used up by ending the demonstration: the exit
            // window is passed along as what follows.
            room.Demonstration.End(showExit);
            return;
        }
        room.Flow.ShowWhenFree(showExit);
    });
    QObject::connect(&window, &TMainForm::AboutAsked, &flow, [&flow] {
        if (auto* about = flow.Windows().Find<TfmAbout>()) about->ShowModal();
    });
    QObject::connect(&window, &TMainForm::DemoAsked, &flow,
                     [&room] { room.Demonstration.Start(); });
    QObject::connect(&window, &TMainForm::NetworkAsked, &flow,
                     [&room] { room.Flow.ShowWhenFree([&room] { room.Network.Open(); }); });
    QObject::connect(&window, &TMainForm::HintAsked, &flow, [&room] { room.Hint.Show(); });
    QObject::connect(&window, &TMainForm::UndoAsked, &flow, [&room] { room.Undo.Take(); });
    QObject::connect(&window, &TMainForm::GameMenuOpened, &flow,
                     [&flow] { flow.Assistants().StepTaken(); });
    QObject::connect(&window, &TMainForm::DrawKey, &flow, [&flow] {
        auto* panel = flow.Windows().Find<TXForm>();
        // ClickPusk tests the button in its turn and clicks it, so the key arrives at PressDraw
        // through PuskClicked just as a mouse press does.
        if (panel && panel->isEnabled()) panel->ClickPusk();
    });
    QObject::connect(&window, &TMainForm::RipStarted, &flow, &TMatchFlow::RipStarted);
    QObject::connect(&window, &TMainForm::RipFinished, &flow, &TMatchFlow::RipFinished);
    QObject::connect(&window, &TMainForm::Moved, &flow, [&flow, &window] {
        auto* panel = flow.Windows().Find<TXForm>();
        // Docks the panel again at once; left to Timer1 it could trail the main window by up to
        // 500 ms.
        if (panel && window.isVisible()) panel->Timer1Timer();
    });
    QObject::connect(&window, &TMainForm::LayoutApplied, &flow, [&flow, &window](TLayoutKind kind) {
        auto* panel = flow.Windows().Find<TXForm>();
        if (!panel) return;
        // Before the scale is set, since both SetScale and SetScaleToGauge measure the gauge this
        // lays out. A panel height of 505 gives a gauge of 505 - 105 = 400, and the whole field's
        // strip is then 396 tall with marks at 78, 158, 237 and 317.
        panel->SetPanelHeight(window.OuterSize().height());
        auto* gfx = flow.Windows().Find<TfmGfx>();
        if (!gfx) return;
        switch (kind) {
        case lkSmall:
            // The panel keeps the picture and fits it anew at each change of height, so it gets
            // pixels of its own.
            panel->SetScale(gfx->ScalePicture(true).copy());
            break;
        case lkLarge:
            panel->SetScale(gfx->ScalePicture(false).copy());
            break;
        case lkWholeField:
            panel->SetScaleToGauge();
            break;
        }
    });
}

void Wire(TMatchRoom& room, TfmGfx& window) {
    TMatchFlow& flow = room.Flow;
    room.Sounds.Players().mpMusic = window.mpMusic();
    QObject::connect(&window, &TfmGfx::MusicEnded, &flow, [&room] { room.Sounds.MusicNotify(); });
    QObject::connect(&window, &QObject::destroyed, &flow,
                     [&room] { room.Sounds.Players().mpMusic = nullptr; });
}

void Wire(TMatchRoom& room, TNamesForm& window) {
    TMatchFlow& flow = room.Flow;
    QObject::connect(&window, &TNamesForm::PlayClicked, &flow,
                     [&flow](const QString& name1, const QString& name2) {
                         // Looked at on each click, so a handler may be set after the wiring. When
                         // set it takes the place of the flow's own PlayClicked.
                         if (flow.PlayHandler)
                             flow.PlayHandler(name1, name2);
                         else
                             flow.PlayClicked(name1, name2);
                     });
    // The row and the menu's items choose the same: each follows the other.
    QObject::connect(&window, &TNamesForm::OpponentChanged, &flow,
                     [&flow](const TOpponentChoice& choice) {
                         flow.Seats().SetPersonSide(choice.PersonSide);
                         if (auto* main = flow.Windows().Find<TMainForm>())
                             main->ShowComputerChoice(choice.Computer, choice.Strength);
                     });
    QObject::connect(&window, &TNamesForm::ExitClicked, &flow,
                     [&flow] { ShowWindow<TfmExit>(flow); });
    // The menu is out of reach while the names window is in charge.
    QObject::connect(&window, &TNamesForm::NetworkClicked, &flow, [&room] { room.Network.Open(); });
}

void Wire(TMatchRoom& room, TXForm& window) {
    TMatchFlow& flow = room.Flow;
    // Looked up once, now: the main window and the pictures window have to be attached before the
    // panel, or it goes without its dock, symbols, scale and draw interval.
    auto* main = flow.Windows().Find<TMainForm>();
    auto* gfx = flow.Windows().Find<TfmGfx>();
    window.SetOwner(main);
    flow.Windows().SetWindowsBehind(main, &window);
    if (gfx) window.SetSymbols(gfx->SideSymbol(sdRoaches), gfx->SideSymbol(sdFlies));
    // After SetSymbols: with a null picture it returns and leaves the label empty.
    window.ShowSideSymbol();
    // Ahead of SetPanelHeight, which asks the docked window for the height when the panel lies
    // inside it.
    window.DockTo(main);
    if (main) window.SetPanelHeight(main->OuterSize().height());
    // The same picture as the large layout's; set after the height, so that it is fitted to the
    // final gauge.
    if (gfx) window.SetScale(gfx->ScalePicture(false));
    // The main window's Tag carries the draw's tick in milliseconds.
    if (main) window.SetDrawInterval(main->Tag);
    // Attaching the side panel starts the names-window opener.
    flow.namestimer->start();
    QObject::connect(&window, &TXForm::PuskClicked, &flow, &TMatchFlow::PressDraw);
    // One step of the draw for each timeout of the panel's RandTimer.
    QObject::connect(&window, &TXForm::DrawTicked, &flow, [&flow] { flow.Match().DrawTick(); });
    // Last, so the panel first appears with its symbol, scale and connections in place.
    window.Open();
}

void Wire(TMatchRoom& room, TfmAnno& window) {
    TMatchFlow& flow = room.Flow;
    // The name is read from the handover window as it appears, so the main window shows the same
    // one.
    QObject::connect(&window, &TfmAnno::Shown, &flow, [&flow, &window] {
        if (auto* main = flow.Windows().Find<TMainForm>())
            main->ShowHandoverName(window.ShownName());
    });
    QObject::connect(&window, &TfmAnno::Closed, &flow, &TMatchFlow::HandoverClosed);
}

void Wire(TMatchRoom& room, TfmRestart& window) {
    TMatchFlow& flow = room.Flow;
    QObject::connect(&window, &TfmRestart::Confirmed, &flow, [&flow] {
        // An addition, not a replacement: the names window's timer starts with or without a
        // handler. Starting a running QTimer only begins its wait again, so a repeated
        // confirmation does not queue a second opening.
        if (flow.RestartHandler) flow.RestartHandler();
        flow.namestimer->start();
    });
}

void Wire(TMatchRoom& room, TfmExit& window) {
    TMatchFlow& flow = room.Flow;
    // The names window waits disabled behind the exit window even while it is hidden: the
    // opener may show it meanwhile.
    QObject::connect(&window, &TfmExit::Opening, &flow, [&flow] {
        if (auto* names = flow.Windows().Find<TNamesForm>()) names->setEnabled(false);
    });
    QObject::connect(&window, &TfmExit::Cancelled, &flow, [&flow] {
        // The winner window's "Выход" disabled it before opening this one.
        if (auto* winner = flow.Windows().Find<TfmWinner>()) winner->setEnabled(true);
    });
    // The counterpart of Opening: without it the names window would stay disabled.
    QObject::connect(&window, &TfmExit::Closing, &flow, [&flow] {
        if (auto* names = flow.Windows().Find<TNamesForm>()) names->setEnabled(true);
    });
}

void Wire(TMatchRoom& room, TfmWinner& window) {
    TMatchFlow& flow = room.Flow;
    // Null when the window was built without audio.
    room.Sounds.Players().mpWin = window.mpWin();
    QObject::connect(&window, &QObject::destroyed, &flow,
                     [&room] { room.Sounds.Players().mpWin = nullptr; });
    QObject::connect(&window, &TfmWinner::Shown, &flow, [&room] { room.Sounds.WinnerShown(); });
    QObject::connect(&window, &TfmWinner::NewGameClicked, &flow, [&flow, &window] {
        // The field is cleared and this window closed before anything of the next match begins, so
        // neither the handler nor the names window meets them.
        if (auto* main = flow.Windows().Find<TMainForm>()) main->ClearField();
        window.close();
        // Here the handler replaces the timer, unlike RestartHandler: with one set, the names
        // window is not started from here.
        if (flow.AgainHandler) return flow.AgainHandler();
        flow.namestimer->start();
    });
    QObject::connect(&window, &TfmWinner::ExitClicked, &flow,
                     [&flow] { ShowWindow<TfmExit>(flow); });
}

void Wire(TMatchRoom& room, TfmNet& window) {
    TMatchFlow& flow = room.Flow;
    TNetworkDoor& door = room.Network;
    // What the person does in the window goes to the network play, loaded by the time the
    // window is open.
    QObject::connect(
        &window, &TfmNet::HostClicked, &flow, [&door](const QString& name, const QString& port) {
            // An empty port means DefaultPort. Otherwise toUShort reads it: "7000" gives 7000,
            // while text that is no number from 0 to 65535, such as "70000", gives 0.
            if (INetPlay* net = door.Net())
                net->Host(port.isEmpty() ? zel::net::DefaultPort : port.toUShort(), {}, name);
        });
    QObject::connect(&window, &TfmNet::JoinClicked, &flow,
                     [&door](const QString& name, const QString& address, const QString& code) {
                         // The order changes on the way: the signal brings name, address, code,
                         // and Join takes address, code, name. All three are QStrings, so the
                         // compiler would not notice a swap.
                         if (INetPlay* net = door.Net()) net->Join(address, code, name);
                     });
    QObject::connect(&window, &TfmNet::CancelClicked, &flow, [&door] {
        // Cancelling is no reason to ask for network play that was not loaded.
        if (door.Loaded()) door.Net()->Cancel();
    });
    QObject::connect(&window, &TfmNet::Hidden, &flow, [&door] {
        // Runs before the other Hidden handler below, as Qt calls slots in the order they were
        // connected: browsing stops first, then the names window is let go.
        if (door.Loaded()) door.Net()->StopBrowsing();
    });
    // Until the other player is in, the network window is in charge: its code and addresses
    // are read out from it, its progress and refusals read in it. The names window, up or on
    // its way, waits hidden; it comes back when the window closes (with the other player's
    // name once he is in).
    QObject::connect(&window, &TfmNet::Shown, &flow, [&flow] {
        auto* names = flow.Windows().Find<TNamesForm>();
        // An active timer means the names window is on its way, a visible one that it is up. In
        // neither case, as in the middle of a match, nothing is held.
        if (flow.namestimer->isActive() || (names && names->isVisible())) flow.HoldNames(true);
    });
    // Sent at each hiding, also when Shown had held nothing.
    QObject::connect(&window, &TfmNet::Hidden, &flow, [&flow] { flow.HoldNames(false); });
}

} // namespace zel::win
