// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NetUnit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zel::win {

namespace {
// Builds the network game dialog and turns its buttons into signals that carry the typed text,
// doing no network work itself. Whoever handles those signals answers through the Show methods,
// which switch the labels, cancel buttons and enabled states between idle, hosting and joining.
// ShowIdle is the common ground: the constructor ends with it, and it undoes what the hosting and
// joining displays changed. The list of games is keyed, and choosing an entry only fills in the
// address field.
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 470;
constexpr int NameChars = 12; // as the names window takes a name
// Holds the address to join; the next role, UserRole + 1, holds the key by which RemoveGame finds
// an entry.
constexpr int ItemAddressRole = Qt::UserRole;
} // namespace

TfmNet::TfmNet(QWidget* parent) : TDialogForm(parent) {
    setObjectName(QStringLiteral("fmNet"));
    ClosedByProgramOnly = false;
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(TextTitle);
    SetClientSize(ClientWidth, ClientHeight);

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(NameChars);
    // textEdited fires for the user's typing but not for setText, so the handler does not call
    // itself. setText moves the cursor to the end, so its place is saved and put back to allow
    // typing in the middle of a name.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int pos = edName->cursorPosition();
        edName->setText(text.toUpper());
        edName->setCursorPosition(pos);
    });
    auto* nameLabel = new QLabel(tr("Ваше &имя:"), this);
    nameLabel->setBuddy(edName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(edName, 1);
    layout->addLayout(nameRow);

    auto* host = new QGroupBox(TextHost, this);
    auto* hostGrid = new QGridLayout(host);
    edPort = new QLineEdit(this);
    edPort->setObjectName(QStringLiteral("edPort"));
    // The range is that of a 16-bit port. An empty field can still be sent, as HostClicked passes
    // the text unparsed.
    edPort->setValidator(new QIntValidator(0, 65535, edPort));
    auto* portLabel = new QLabel(tr("&Порт:"), this);
    portLabel->setBuddy(edPort);
    btHost = new QPushButton(TextHost, this);
    btHost->setObjectName(QStringLiteral("btHost"));
    lbHosting = new QLabel(this);
    lbHosting->setObjectName(QStringLiteral("lbHosting"));
    lbHosting->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbHosting->setWordWrap(true);
    lbWaiting = new QLabel(this);
    lbWaiting->setObjectName(QStringLiteral("lbWaiting"));
    lbLock = new QLabel(this);
    lbLock->setObjectName(QStringLiteral("lbLock"));
    lbLock->setWordWrap(true);
    btCancel = new QPushButton(tr("Отмена"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    hostGrid->addWidget(portLabel, 0, 0);
    hostGrid->addWidget(edPort, 0, 1);
    hostGrid->addWidget(btHost, 0, 2);
    hostGrid->addWidget(lbHosting, 1, 0, 1, 3);
    hostGrid->addWidget(lbWaiting, 2, 0, 1, 2);
    hostGrid->addWidget(btCancel, 2, 2);
    hostGrid->addWidget(lbLock, 3, 0, 1, 3);
    layout->addWidget(host);

    auto* join = new QGroupBox(TextJoin, this);
    auto* joinGrid = new QGridLayout(join);
    lsGames = new QListWidget(this);
    lsGames->setObjectName(QStringLiteral("lsGames"));
    lsGames->setWordWrap(true);
    lsGames->setAccessibleName(tr("Игры в локальной сети"));
    edAddress = new QLineEdit(this);
    edAddress->setObjectName(QStringLiteral("edAddress"));
    auto* addressLabel = new QLabel(tr("&Адрес:"), this);
    addressLabel->setBuddy(edAddress);
    edCode = new QLineEdit(this);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->setMaxLength(6);
    // The pattern also accepts fewer than six digits, as it must while a code is being typed, so
    // "12" can reach JoinClicked; the length is for the receiver to check.
    edCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edCode));
    auto* codeLabel = new QLabel(tr("&Код:"), this);
    codeLabel->setBuddy(edCode);
    btJoin = new QPushButton(TextJoin, this);
    btJoin->setObjectName(QStringLiteral("btJoin"));
    lbJoining = new QLabel(this);
    lbJoining->setObjectName(QStringLiteral("lbJoining"));
    btStopJoin = new QPushButton(tr("Отмена"), this);
    btStopJoin->setObjectName(QStringLiteral("btStopJoin"));
    lbError = new QLabel(this);
    lbError->setObjectName(QStringLiteral("lbError"));
    lbError->setWordWrap(true);
    joinGrid->addWidget(new QLabel(tr("Игры в локальной сети:"), this), 0, 0, 1, 3);
    joinGrid->addWidget(lsGames, 1, 0, 1, 3);
    joinGrid->addWidget(addressLabel, 2, 0);
    joinGrid->addWidget(edAddress, 2, 1, 1, 2);
    joinGrid->addWidget(codeLabel, 3, 0);
    joinGrid->addWidget(edCode, 3, 1);
    joinGrid->addWidget(btJoin, 3, 2);
    joinGrid->addWidget(lbJoining, 4, 0, 1, 2);
    joinGrid->addWidget(btStopJoin, 4, 2);
    joinGrid->addWidget(lbError, 5, 0, 1, 3);
    layout->addWidget(join, 1);

    btClose = new QPushButton(tr("Закрыть"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    layout->addWidget(btClose, 0, Qt::AlignRight);

    connect(btHost, &QPushButton::clicked, this,
            [this] { emit HostClicked(PlayerName(), edPort->text()); });
    connect(btJoin, &QPushButton::clicked, this, [this] {
        // Cleared before the signal, so that an error shown while the signal is being handled
        // stays visible.
        lbError->clear();
        emit JoinClicked(PlayerName(), edAddress->text(), edCode->text());
    });
    // Both cancel buttons share one signal, so the receiver must know for itself whether it was
    // hosting or joining.
    connect(btCancel, &QPushButton::clicked, this, &TfmNet::CancelClicked);
    connect(btStopJoin, &QPushButton::clicked, this, &TfmNet::CancelClicked);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lsGames, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list loses its current entry, and the line from
        // ShowCannotSearch has no address; neither may overwrite what was typed.
        if (item && item->data(ItemAddressRole).isValid()) {
            edAddress->setText(item->data(ItemAddressRole).toString());
            edCode->setFocus();
        }
    });
    ShowIdle();
}

TfmNet::~TfmNet() = default;

QString TfmNet::PlayerName() const {
    return edName->text();
}

void TfmNet::FormShow() {
    EnableWindowsBehind(false);
    edName->setFocus();
    activateWindow();
    emit Shown();
}

void TfmNet::FormClose() {
    // Closing the window gives up a game it was hosting or joining.
    emit CancelClicked();
    emit Hidden();
    // A dialog still up (the exit window, whose close box works behind it) keeps the main
    // window and the side panel out of reach.
    if (!OtherVisibleDialogs().empty()) return;
    EnableWindowsBehind(true);
    ActivateMainWindow();
}

void TfmNet::ShowHosting(const QStringList& addresses, quint16 port, const QString& code) {
    lbHosting->setText(tr("Адреса этого компьютера: %1\nПорт: %2\nКод для соперника: %3")
                           .arg(addresses.join(QStringLiteral(", ")))
                           .arg(port)
                           .arg(code));
    lbHosting->show();
    lbWaiting->show();
    btCancel->show();
    // One game at a time: neither hosting nor joining can be started, nor the port changed, until
    // ShowIdle enables them again.
    btHost->setEnabled(false);
    btJoin->setEnabled(false);
    edPort->setEnabled(false);
}

void TfmNet::ShowWaitingText(const QString& text) {
    lbWaiting->setText(text);
}

void TfmNet::ShowLockout(const QString& text) {
    lbLock->setText(text);
    // The label is hidden when empty, so one call both sets and removes the notice.
    lbLock->setVisible(!text.isEmpty());
}

// In the box of the join it tells of.
void TfmNet::ShowJoining(const QString& text) {
    lbJoining->setText(text);
    lbJoining->setVisible(!text.isEmpty());
    btStopJoin->setVisible(!text.isEmpty());
    // Everything here follows from whether the text is empty: a text locks both start buttons and
    // offers the cancel button, an empty one reverses that.
    btJoin->setEnabled(text.isEmpty());
    btHost->setEnabled(text.isEmpty());
}

// lbError is left alone, so the reason for a failed attempt can stay on screen after the return to
// idle.
void TfmNet::ShowIdle() {
    lbHosting->hide();
    lbWaiting->hide();
    lbLock->hide();
    btCancel->hide();
    lbJoining->hide();
    btStopJoin->hide();
    btHost->setEnabled(true);
    btJoin->setEnabled(true);
    edPort->setEnabled(true);
}

void TfmNet::ShowError(const QString& text) {
    lbError->setText(text);
}

void TfmNet::ShowUnavailable(const QString& text) {
    // Must come first, since it enables the very controls that are disabled next; a later ShowIdle
    // would enable them again.
    ShowIdle();
    btHost->setEnabled(false);
    btJoin->setEnabled(false);
    edPort->setEnabled(false);
    lsGames->clear();
    lbError->setText(text);
}

void TfmNet::ClearGames() {
    lsGames->clear();
}

void TfmNet::AddGame(const QString& key, const QString& text, const QString& address) {
    // Keeps one entry per key: a game announced again loses its old line and is added at the end
    // with the new text and address.
    RemoveGame(key);
    auto* item = new QListWidgetItem(text, lsGames);
    item->setData(Qt::UserRole + 1, key);
    item->setData(ItemAddressRole, address);
}

void TfmNet::RemoveGame(const QString& key) {
    // Runs backwards because taking an item out shifts the later ones down. takeItem hands
    // ownership to the caller, hence the delete; an unknown key changes nothing.
    for (int i = lsGames->count() - 1; i >= 0; --i)
        if (lsGames->item(i)->data(Qt::UserRole + 1).toString() == key) delete lsGames->takeItem(i);
}

void TfmNet::ShowCannotSearch(const QString& text) {
    lsGames->clear();
    auto* item = new QListWidgetItem(text, lsGames);
    // Without flags the line can be neither selected nor activated, so it reads as a notice among
    // the games. It stays until the list is cleared.
    item->setFlags(Qt::NoItemFlags);
}

void TfmNet::SetAddress(const QString& address, const QString& code) {
    // setText does not apply a validator, so the code's digits are not checked here, though the
    // field's maximum length still cuts it to six characters.
    edAddress->setText(address);
    edCode->setText(code);
}

} // namespace zel::win
