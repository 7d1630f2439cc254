// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Texts.h"

namespace zel::net::text {

QString WaitingForGuest() {
    return QStringLiteral("Ждём соперника…");
}

QString WrongCode() {
    return QStringLiteral("Неверный код: соперник не пустил в игру.");
}

QString VersionMismatch(int ours, int theirs) {
    return QStringLiteral("Другая версия сетевой игры: у вас %1, у соперника %2. "
                          "Сыграть можно только на одинаковых версиях.")
        .arg(ours)
        .arg(theirs);
}

QString LockedOut() {
    return QStringLiteral("Слишком много неверных кодов: соперник не принимает подключения "
                          "минуту. Попробуйте позже.");
}

QString HostLockedOut() {
    return QStringLiteral("Пять неверных кодов за минуту: подключения не принимаются минуту.");
}

QString HostBusy() {
    return QStringLiteral("К этой игре уже подключился другой игрок.");
}

QString PeerLeft() {
    return QStringLiteral("Соперник вышел из сетевой игры.");
}

QString PeerLost() {
    return QStringLiteral("Связь с соперником потеряна: сетевая игра окончена.");
}

QString Mismatch() {
    return QStringLiteral("Игра на двух компьютерах разошлась: сетевая игра окончена.");
}

QString ProtocolFault(std::uint8_t fault) {
    QString what;
    switch (fault) {
    case ftUnreadable:
        what = QStringLiteral("соперник прислал неразборчивые данные");
        break;
    case ftOutOfOrder:
        what = QStringLiteral("соперник прислал сообщение не к месту");
        break;
    case ftOutOfTurn:
        what = QStringLiteral("соперник сделал ход не в свою очередь");
        break;
    case ftBadCount:
        what = QStringLiteral("соперник вытянул число вне 1–5");
        break;
    case ftNotPlain:
        what = QStringLiteral("соперник вырвал клетку, на которой нет плитки");
        break;
    case ftBadDigest:
        what = QStringLiteral("соперник сверил не тот ход");
        break;
    default:
        what = QStringLiteral("соперник счёл наши данные неверными");
        break;
    }
    return QStringLiteral("Ошибка сетевой игры: %1. Сетевая игра окончена.").arg(what);
}

QString BadAddress(const QString& text) {
    return QStringLiteral("Не понимаю адрес «%1»: нужен компьютер, компьютер:порт или "
                          "[IPv6-адрес]:порт.")
        .arg(text);
}

QString BadCode() {
    return QStringLiteral("Код — это шесть цифр.");
}

QString CannotReach(const QString& host, TUnreachable why) {
    switch (why) {
    case urNotFound:
        return QStringLiteral("Компьютер «%1» не найден.").arg(host);
    case urRefused:
        return QStringLiteral("Компьютер «%1» не принимает подключения: игра там не создана.")
            .arg(host);
    case urSilent:
        return QStringLiteral("Компьютер «%1» не отвечает.").arg(host);
    case urOther:
        break;
    }
    return QStringLiteral("Не удалось подключиться к «%1».").arg(host);
}

QString NoAnswer(const QString& host) {
    return QStringLiteral("Компьютер «%1» не ответил как сетевая игра.").arg(host);
}

QString CannotListen(int port, const QString& why) {
    return QStringLiteral("Не удалось открыть порт %1 (%2).").arg(port).arg(why);
}

QString CannotSearch() {
    return QStringLiteral("Поиск игр в локальной сети недоступен: служба Avahi не запущена. "
                          "Адрес можно ввести вручную.");
}

QString ServiceName(const QString& player, const QString& machine) {
    return QStringLiteral("%1 на %2").arg(player, machine);
}

} // namespace zel::net::text
