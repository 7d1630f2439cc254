// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Texts.h"

#include <QCoreApplication>

namespace zel::net::text {

// Builds the Russian sentences of network play, some worded for the guest, some for the host and
// some for either. The functions share no state: a call looks its literal up through
// QCoreApplication::translate in the context zel::net::text and then fills the numbered markers
// with arg. The literal is both the lookup key and the text returned when no translation is found,
// so rewording one detaches its translations. ProtocolFault and CannotReach first choose a
// sentence by a code; the others have one sentence each.
QString WaitingForGuest() {
    return QCoreApplication::translate("zel::net::text", "Ждём соперника…");
}

QString WrongCode() {
    return QCoreApplication::translate("zel::net::text",
                                       "Неверный код: соперник не пустил в игру.");
}

// Each arg call fills the lowest-numbered marker still left, so our version has to come before
// theirs: ours 3 and theirs 4 read «у вас 3, у соперника 4». A translation may reorder %1 and %2
// without a change here.
QString VersionMismatch(int ours, int theirs) {
    return QCoreApplication::translate("zel::net::text",
                                       "Другая версия сетевой игры: у вас %1, у соперника %2. "
                                       "Сыграть можно только на одинаковых версиях.")
        .arg(ours)
        .arg(theirs);
}

// The minute is written into the sentence, as it is in HostLockedOut: another lock time means
// changing both texts.
QString LockedOut() {
    return QCoreApplication::translate(
        "zel::net::text", "Слишком много неверных кодов с вашего адреса: соперник минуту не "
                          "примет с него подключений. Попробуйте позже.");
}

// Only the address is filled in. The five tries and the minute are plain words, so the caller
// cannot vary them.
QString HostLockedOut(const QString& address) {
    return QCoreApplication::translate(
               "zel::net::text", "Пять неверных кодов за минуту с адреса %1: с него подключения не "
                                 "принимаются минуту. Остальные подключаются как обычно.")
        .arg(address);
}

QString HostBusy() {
    return QCoreApplication::translate("zel::net::text",
                                       "К этой игре уже подключился другой игрок.");
}

QString PeerLeft() {
    return QCoreApplication::translate("zel::net::text", "Соперник вышел из сетевой игры.");
}

QString PeerLost() {
    return QCoreApplication::translate("zel::net::text",
                                       "Связь с соперником потеряна: сетевая игра окончена.");
}

// Not the same as ftBadDigest in ProtocolFault: that one is a digest for the wrong turn, this one
// is digests that differ, and the text blames neither player.
QString Mismatch() {
    return QCoreApplication::translate(
        "zel::net::text", "Игра на двух компьютерах разошлась: сетевая игра окончена.");
}

// Takes a raw byte rather than a TFault, so a number that names no fault still gets a sentence.
// The switch picks a clause, and the clause goes into %1 of the common frame: ftBadDigest gives
// «Ошибка сетевой игры: соперник сверил не тот ход. Сетевая игра окончена.»
QString ProtocolFault(std::uint8_t fault) {
    QString what;
    switch (fault) {
    // The clauses start in lower case and carry no full stop, because the frame puts a colon
    // before them and the stop after. A new clause has to keep to that.
    case ftUnreadable:
        what =
            QCoreApplication::translate("zel::net::text", "соперник прислал неразборчивые данные");
        break;
    case ftOutOfOrder:
        what =
            QCoreApplication::translate("zel::net::text", "соперник прислал сообщение не к месту");
        break;
    case ftOutOfTurn:
        what =
            QCoreApplication::translate("zel::net::text", "соперник сделал ход не в свою очередь");
        break;
    case ftBadCount:
        what = QCoreApplication::translate("zel::net::text", "соперник вытянул число вне 1–5");
        break;
    case ftNotPlain:
        what = QCoreApplication::translate("zel::net::text",
                                           "соперник вырвал клетку, на которой нет плитки");
        break;
    case ftBadDigest:
        what = QCoreApplication::translate("zel::net::text", "соперник сверил не тот ход");
        break;
    // ftPeerFault has no case of its own and comes here, as does a value outside the enum, such as
    // 200. A fault added to TFault would also read as the peer rejecting our data until it gets a
    // case.
    default:
        what = QCoreApplication::translate("zel::net::text", "соперник счёл наши данные неверными");
        break;
    }
    return QCoreApplication::translate("zel::net::text",
                                       "Ошибка сетевой игры: %1. Сетевая игра окончена.")
        .arg(what);
}

// The brackets matter for IPv6: in fe80::1:5000 nothing tells whether 5000 is a port or the last
// group, while [fe80::1]:5000 leaves no doubt.
QString BadAddress(const QString& text) {
    return QCoreApplication::translate("zel::net::text",
                                       "Не понимаю адрес «%1»: нужен компьютер, компьютер:порт или "
                                       "[IPv6-адрес]:порт.")
        .arg(text);
}

QString BadCode() {
    return QCoreApplication::translate("zel::net::text", "Код — это шесть цифр.");
}

// The port shows only in the refused and no-route texts, where one arg(port) fills both places of
// %2. The other sentences have no %2, so they take the host alone.
QString CannotReach(const QString& host, int port, TUnreachable why) {
    switch (why) {
    case urNotFound:
        return QCoreApplication::translate("zel::net::text", "Компьютер «%1» не найден.").arg(host);
    case urRefused:
        // A router or firewall that does not pass the port on refuses it exactly as a machine
        // without the game does: both are likely, and each has its remedy.
        return QCoreApplication::translate(
                   "zel::net::text",
                   "«%1» отказал в подключении к порту %2. Скорее всего, между "
                   "компьютерами роутер или брандмауэр, который не пропускает этот "
                   "порт, или игра там ещё не создана. Проверьте адрес и порт в окне "
                   "соперника. Если соперник за роутером, пусть он перенаправит на "
                   "роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, "
                   "а он подключится к вам.")
            .arg(host)
            .arg(port);
    case urNoRoute:
        return QCoreApplication::translate(
                   "zel::net::text",
                   "Нет пути к «%1»: роутер или брандмауэр между компьютерами не "
                   "пропускает подключение к порту %2. Проверьте адрес в окне "
                   "соперника. Если соперник за роутером, пусть он перенаправит на "
                   "роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, "
                   "а он подключится к вам.")
            .arg(host)
            .arg(port);
    case urSilent:
        return QCoreApplication::translate("zel::net::text", "Компьютер «%1» не отвечает.")
            .arg(host);
    // Leaves the switch for the general sentence below, which also serves a value outside the
    // enum.
    case urOther:
        break;
    }
    return QCoreApplication::translate("zel::net::text", "Не удалось подключиться к «%1».")
        .arg(host);
}

QString Connecting() {
    return QCoreApplication::translate("zel::net::text", "Подключаемся…");
}

QString NoAnswer(const QString& host) {
    return QCoreApplication::translate("zel::net::text",
                                       "Компьютер «%1» не ответил как сетевая игра.")
        .arg(host);
}

// The number goes in first and the free text last: a later arg call would scan the text already
// put in and could take a percent sequence inside `why` for a marker.
QString CannotListen(int port, const QString& why) {
    return QCoreApplication::translate("zel::net::text", "Не удалось открыть порт %1 (%2).")
        .arg(port)
        .arg(why);
}

QString CannotSearch() {
    return QCoreApplication::translate(
        "zel::net::text", "Поиск игр в локальной сети недоступен: служба Avahi не запущена. "
                          "Адрес можно ввести вручную.");
}

// Both names go in through one arg call, which replaces the markers in a single pass. A player
// named «%2» keeps that name; with two chained calls the machine's name would replace it.
QString ServiceName(const QString& player, const QString& machine) {
    return QCoreApplication::translate("zel::net::text", "%1 на %2").arg(player, machine);
}

QString RelayBadAddress(const QString& text) {
    return QCoreApplication::translate(
               "zel::net::text",
               "Не понимаю адрес сервера «%1»: нужен mqtts://сервер[:порт] или, для "
               "сервера без шифрования, mqtt://сервер[:порт].")
        .arg(text);
}

// One sentence serves several causes and so lists them all. A refusal by the broker itself has its
// own text in RelayRefused.
QString RelayCannotConnect(const QString& server) {
    return QCoreApplication::translate(
               "zel::net::text",
               "Не удалось подключиться к серверу %1: он не найден, недоступен или не "
               "принимает подключения.")
        .arg(server);
}

QString RelayNotTrusted(const QString& server) {
    return QCoreApplication::translate(
               "zel::net::text",
               "Защищённое соединение с сервером %1 не установлено: его сертификат не "
               "подтверждён. Сетевая игра через него невозможна.")
        .arg(server);
}

QString RelayRefused(const QString& server) {
    return QCoreApplication::translate("zel::net::text", "Сервер %1 отказал в подключении.")
        .arg(server);
}

QString RelayGarbage(const QString& server) {
    return QCoreApplication::translate("zel::net::text",
                                       "Сервер %1 ответил непонятно: похоже, это не сервер MQTT.")
        .arg(server);
}

QString RelaySilent(const QString& server) {
    return QCoreApplication::translate("zel::net::text", "Сервер %1 не отвечает.").arg(server);
}

QString RelayLost(const QString& server) {
    return QCoreApplication::translate("zel::net::text", "Связь с сервером %1 прервалась.")
        .arg(server);
}

QString TheirTurnLabel() {
    return QCoreApplication::translate("zel::net::text", "ХОДИТ");
}

QString TheirTurn() {
    return QCoreApplication::translate("zel::net::text", "Ходит соперник");
}

} // namespace zel::net::text
