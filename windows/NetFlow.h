// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The match flow's network part: hosting or joining from the network window or the command
// line, the names of a network match, its start on the shared deal, "Еще раз" on both machines,
// and its end for both when either player leaves. The other machine's player sits at his side
// as a TRemoteSeat; the flow plays everything else as it always does. It lives in the network
// module and reaches the flow and the window through their interfaces (windows/NetPlay.h).

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "net/Session.h"
#include "windows/NetPlay.h"
#include "windows/NetSeat.h"

namespace zel::net {
class TNetHost;
class TAvahiBrowser;
class TAvahiPublisher;
class TDealRandom;
} // namespace zel::net

namespace zel::win {

class TNetFlow : public QObject, public INetPlay {
    Q_OBJECT
  public:
    TNetFlow(INetTable& flow, INetWindow& window);
    ~TNetFlow() override; // leaves a network match under way

    void OpenWindow() override;
    bool Host(quint16 port, const QString& code = {}, const QString& name = {}) override;
    void Join(const QString& address, const QString& code, const QString& name = {}) override;
    void Cancel() override;
    void StopBrowsing() override { Browse(false); }
    void SetExitOnFailure(bool on) override { ExitOnFailure = on; }
    void KeepToLoopback() override;
    // Leaves the network match: the other player is told, this machine plays on by itself.
    void Leave();

    // Started with --join: the next join, refused or failed, ends the program with exit code 1
    // once its message is answered; no later join does.
    bool ExitOnFailure = false;
    // Tests shorten the heartbeats and fix the deals' seeds; the Avahi classes stay off.
    zel::net::TNetTiming Timing;
    zel::net::TNetSession::TSeedSource SeedSource;
    bool UseAvahi = true;
    QHostAddress ListenAddress = QHostAddress::Any; // tests: loopback only
    // Tests: a join goes to a loopback address written as such, never looked up by name.
    bool JoinLoopbackOnly = false;
    // The message of a network match's end or of a failed join; `answered` runs once the
    // player has read it. A message box by default.
    std::function<void(const QString& text, std::function<void()> answered)> ShowNotice;

    zel::net::TNetHost* Hosting() const { return HostNow.get(); }
    zel::net::TNetSession* Session() const { return SessionNow; }
    TRemoteSeat* Seat() const { return SeatNow; }

  signals:
    // A network match's end or a failed join was reported (tests).
    void Noticed(const QString& text);

  private:
    void Joined(zel::net::TNetSession* session);
    void MatchStarting(quint64 seed);
    void Ended(const QString& text);
    void Failed(const QString& text);
    void Notify(const QString& text, std::function<void()> answered = {});
    void StopHosting();
    void Browse(bool on);

    // The window while it exists.
    INetWindow* Window() const { return WindowAlive ? &WindowCalls : nullptr; }

    INetTable& Flow;
    INetWindow& WindowCalls;
    QPointer<QWidget> WindowAlive;
    std::unique_ptr<zel::net::TNetHost> HostNow;
    std::unique_ptr<zel::net::TAvahiPublisher> Publisher;
    std::unique_ptr<zel::net::TAvahiBrowser> Browser;
    QPointer<zel::net::TNetSession> SessionNow;
    QPointer<TRemoteSeat> SeatNow;
    std::unique_ptr<zel::net::TDealRandom> Deal;
    bool FailureEnds = false; // the join under way is the one --join started
    QString OwnName;          // as typed in the network window for this hosting or join
    QString JoinAddress;      // the join's address, as typed
};

} // namespace zel::win
