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
    return QStringLiteral("Слишком много неверных кодов с вашего адреса: соперник минуту не "
                          "примет с него подключений. Попробуйте позже.");
}

QString HostLockedOut(const QString& address) {
    return QStringLiteral("Пять неверных кодов за минуту с адреса %1: с него подключения не "
                          "принимаются минуту. Остальные подключаются как обычно.")
        .arg(address);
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

QString CannotReach(const QString& host, int port, TUnreachable why) {
    switch (why) {
    case urNotFound:
        return QStringLiteral("Компьютер «%1» не найден.").arg(host);
    case urRefused:
        // A router or firewall that does not pass the port on refuses it exactly as a machine
        // without the game does: both are likely, and each has its remedy.
        return QStringLiteral("«%1» отказал в подключении к порту %2. Скорее всего, между "
                              "компьютерами роутер или брандмауэр, который не пропускает этот "
                              "порт, или игра там ещё не создана. Проверьте адрес и порт в окне "
                              "соперника. Если соперник за роутером, пусть он перенаправит на "
                              "роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, "
                              "а он подключится к вам.")
            .arg(host)
            .arg(port);
    case urNoRoute:
        return QStringLiteral("Нет пути к «%1»: роутер или брандмауэр между компьютерами не "
                              "пропускает подключение к порту %2. Проверьте адрес в окне "
                              "соперника. Если соперник за роутером, пусть он перенаправит на "
                              "роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, "
                              "а он подключится к вам.")
            .arg(host)
            .arg(port);
    case urSilent:
        return QStringLiteral("Компьютер «%1» не отвечает.").arg(host);
    case urOther:
        break;
    }
    return QStringLiteral("Не удалось подключиться к «%1».").arg(host);
}

QString Connecting() {
    return QStringLiteral("Подключаемся…");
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

QString RelayBadAddress(const QString& text) {
    return QStringLiteral("Не понимаю адрес сервера «%1»: нужен mqtts://сервер[:порт] или, для "
                          "сервера без шифрования, mqtt://сервер[:порт].")
        .arg(text);
}

QString RelayCannotConnect(const QString& server) {
    return QStringLiteral("Не удалось подключиться к серверу %1: он не найден, недоступен или не "
                          "принимает подключения.")
        .arg(server);
}

QString RelayNotTrusted(const QString& server) {
    return QStringLiteral("Защищённое соединение с сервером %1 не установлено: его сертификат не "
                          "подтверждён. Сетевая игра через него невозможна.")
        .arg(server);
}

QString RelayRefused(const QString& server) {
    return QStringLiteral("Сервер %1 отказал в подключении.").arg(server);
}

QString RelayGarbage(const QString& server) {
    return QStringLiteral("Сервер %1 ответил непонятно: похоже, это не сервер MQTT.").arg(server);
}

QString RelaySilent(const QString& server) {
    return QStringLiteral("Сервер %1 не отвечает.").arg(server);
}

QString RelayLost(const QString& server) {
    return QStringLiteral("Связь с сервером %1 прервалась.").arg(server);
}

QString TheirTurnLabel() {
    return QStringLiteral("ХОДИТ");
}

QString TheirTurn() {
    return QStringLiteral("Ходит соперник");
}

} // namespace zel::net::text
