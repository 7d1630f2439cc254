// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "windows/NetPlay.h"
#include "windows/widgets/DialogParts.h"

namespace zel::win {

// "Сетевая игра…": host a game (its addresses, port and join code while it waits for the
// other player) or join one, found on the local network or typed as an address, with the code.
class TfmNet : public TDialogForm, public INetWindow {
    Q_OBJECT
  public:
    explicit TfmNet(QWidget* parent = nullptr);
    ~TfmNet() override;

    QLineEdit* edName = nullptr;
    QLineEdit* edPort = nullptr;
    QPushButton* btHost = nullptr;
    QLabel* lbHosting = nullptr; // addresses, port and code
    QLabel* lbWaiting = nullptr;
    QLabel* lbLock = nullptr;
    QPushButton* btCancel = nullptr;
    QListWidget* lsGames = nullptr;
    QLineEdit* edAddress = nullptr;
    QLineEdit* edCode = nullptr;
    QPushButton* btJoin = nullptr;
    QLabel* lbJoining = nullptr;       // "Подключаемся…" while a join is on its way
    QPushButton* btStopJoin = nullptr; // gives that join up
    QLabel* lbError = nullptr;
    QPushButton* btClose = nullptr;

    static inline const zel::view::TText TextTitle = ZEL_TEXT("zel::win::TfmNet", "Сетевая игра");
    static inline const zel::view::TText TextHost = ZEL_TEXT("zel::win::TfmNet", "Создать игру");
    static inline const zel::view::TText TextJoin = ZEL_TEXT("zel::win::TfmNet", "Подключиться");

    // What the flow has the window show.
    QWidget* Widget() override { return this; }
    void ShowHosting(const QStringList& addresses, quint16 port, const QString& code) override;
    void ShowWaitingText(const QString& text) override;
    void ShowLockout(const QString& text) override; // empty: none
    void ShowJoining(const QString& text) override; // "Подключаемся…", empty when over
    void ShowIdle() override;                       // neither hosting nor joining
    void ShowError(const QString& text) override;
    void ClearGames() override;
    void AddGame(const QString& key, const QString& text, const QString& address) override;
    void RemoveGame(const QString& key) override;
    void ShowCannotSearch(const QString& text) override;
    void SetAddress(const QString& address, const QString& code) override;
    // Network play cannot be had (its module is missing): the reason, and nothing to press
    // but "Закрыть".
    void ShowUnavailable(const QString& text);
    QString PlayerName() const;

  signals:
    void HostClicked(const QString& name, const QString& port);
    void JoinClicked(const QString& name, const QString& address, const QString& code);
    void CancelClicked();
    void Shown();
    void Hidden();

  protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace zel::win
