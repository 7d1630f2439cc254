// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Network play as the program sees it. The part that talks to the network (windows/NetFlow,
// windows/NetSeat and the net/ sessions) is a module of its own, loaded the first time network
// play is asked for, so that a game at one table never maps the network libraries. The module
// and the program know each other only through the three interfaces below: the module calls
// the match flow and the network window through their virtual calls, the program calls the
// module through INetPlay, and nothing else crosses.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/Side.h"
#include "windows/Seats.h"

class QWidget;

namespace zel {
class IRandomSource;
class TMatch;
} // namespace zel

namespace zel::win {

// What network play asks of the match flow (TMatchFlow, which describes each call), beside what
// its seat asks of it (ISeatTable).
class INetTable : public ISeatTable {
  public:
    virtual void SetFixedSeat(TSide side, ISeat* seat) = 0;
    virtual void SetDealSource(zel::IRandomSource* deal) = 0;
    virtual void SetRemotePlayer(std::optional<TSide> side, const QString& name) = 0;
    virtual void ShowOwnName(TSide side, const QString& name) = 0;
    virtual void StartMatchWithNames(const QString& name1, const QString& name2) = 0;
    virtual void ShowNamesWaiting(bool waiting) = 0;
    virtual void BackToNames() = 0;
    virtual void HoldNames(bool held) = 0;
    virtual void ShowStatus(const QString& text) = 0;

    // Set, the names window's "Играть !" comes here instead of starting the match, and the
    // winner window's "Еще раз" instead of opening the names window.
    std::function<void(const QString& name1, const QString& name2)> PlayHandler;
    std::function<void()> AgainHandler;
    // The restart window's "Да", before the names window opens.
    std::function<void()> RestartHandler;

  protected:
    ~INetTable() = default;
};

// What network play has the network window (TfmNet) show.
class INetWindow {
  public:
    virtual QWidget* Widget() = 0;
    virtual void ShowHosting(const QStringList& addresses, quint16 port, const QString& code) = 0;
    virtual void ShowWaitingText(const QString& text) = 0;
    virtual void ShowLockout(const QString& text) = 0; // empty: none
    virtual void ShowJoining(const QString& text) = 0; // "Подключаемся…", empty when over
    virtual void ShowIdle() = 0;                       // neither hosting nor joining
    virtual void ShowError(const QString& text) = 0;
    virtual void ClearGames() = 0;
    virtual void AddGame(const QString& key, const QString& text, const QString& address) = 0;
    virtual void RemoveGame(const QString& key) = 0;
    virtual void ShowCannotSearch(const QString& text) = 0;
    virtual void SetAddress(const QString& address, const QString& code) = 0;

  protected:
    ~INetWindow() = default;
};

// The module's network play (TNetFlow), as the match flow and the start-up routine use it.
class INetPlay {
  public:
    virtual ~INetPlay() = default;
    // "Сетевая игра…".
    virtual void OpenWindow() = 0;
    // Hosts on the port (0: any free one) with the code (empty: a fresh one); false, with the
    // reason shown, when the port cannot be opened.
    virtual bool Host(quint16 port, const QString& code = {}, const QString& name = {}) = 0;
    // Joins the game at the address ("host", "host:port", IPv4 or IPv6) with its code.
    virtual void Join(const QString& address, const QString& code, const QString& name = {}) = 0;
    // Stops hosting or joining before a match.
    virtual void Cancel() = 0;
    // The network window has closed: the search for games stops.
    virtual void StopBrowsing() = 0;
    // Started with --join: the next join, refused or failed, ends the program with exit code 1
    // once its message is answered; no later join does, whatever it meets.
    virtual void SetExitOnFailure(bool on) = 0;
    // Tests: hosting listens on loopback only, a join goes to a loopback address written as
    // such (no name is looked up), and nothing is published or browsed on the system's Avahi.
    virtual void KeepToLoopback() = 0;
};

// Loads the module, once per process, and makes the network play of the flow and the window;
// null with the reason, in Russian, in `error` when the module cannot be found or loaded. The
// module is looked for beside the program (the build tree), then in the installed library
// folder; ZELVARY_NETPLAY_MODULE names its file in place of both.
std::unique_ptr<INetPlay> MakeNetPlay(INetTable& table, INetWindow& window, QString& error);

// The message shown in the network window in place of network play.
QString NetPlayUnavailable(const QString& reason);

} // namespace zel::win

// The module's two entries, as MakeNetPlay finds them (extern "C" in windows/NetFlow.cpp): the
// game's version it was built as, used only when it equals the program's, and the maker.
namespace zel::win {
using TNetPlayVersion = const char* (*)();
using TNetPlayMaker = INetPlay* (*)(INetTable& table, INetWindow& window);
inline constexpr const char* NetPlayVersionSymbol = "zelvary_net_play_version";
inline constexpr const char* NetPlayMakerSymbol = "zelvary_make_net_play";
} // namespace zel::win
