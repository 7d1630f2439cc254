// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Avahi.h"

#include "net/Protocol.h"
#include "net/Texts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace zel::net {

namespace {

// Announces a hosted game through Avahi's D-Bus interface and lists the games other machines
// announce. Publishing is a chain of blocking calls: get an entry group, add one service, commit;
// the group's path is kept for as long as the announcement stands. Browsing gets a browser object
// and connects its signals; each new name is then resolved by an asynchronous call whose reply
// fills Found and emits GameFound. An empty GroupPath or BrowserPath means idle, and both
// destructors free what the daemon still holds.
const QString AvahiService = QStringLiteral("org.freedesktop.Avahi");
const QString ServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString Server2Interface = QStringLiteral("org.freedesktop.Avahi.Server2"); // Avahi 0.8
const QString GroupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
const QString BrowserInterface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
constexpr int AnyInterface = -1; // AVAHI_IF_UNSPEC
constexpr int AnyProtocol = -1;  // AVAHI_PROTO_UNSPEC
constexpr int CallTimeoutMs = 2000;
constexpr int MaxServiceNameBytes = 63; // one DNS label

// Blocks the calling thread for up to CallTimeoutMs. Errors and timeouts come back as a message of
// another type than ReplyMessage, so callers test type() before they read the arguments.
QDBusMessage Call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(AvahiService, path, interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, CallTimeoutMs);
}

// Qt can put the TXT list into a D-Bus message, or read it from one, only once its type is
// registered. The static makes that happen once per process, whichever class is built first.
void RegisterTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<QList<QByteArray>>();
        return true;
    }();
    (void)done;
}

// The limit counts UTF-8 bytes while chop removes UTF-16 units, so the size is measured anew after
// each cut: 40 letters of two bytes each (80 bytes) end as 31 letters (62 bytes).
QString ShortName(const QString& name) {
    QString s = name;
    while (s.toUtf8().size() > MaxServiceNameBytes)
        s.chop(1);
    return s;
}

} // namespace

TAvahiPublisher::TAvahiPublisher(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), Bus(bus) {
    RegisterTypes();
}

TAvahiPublisher::~TAvahiPublisher() {
    Withdraw();
}

bool TAvahiPublisher::Publish(const QString& player, const QString& machine, quint16 port) {
    // An earlier announcement goes first, so one publisher never holds two groups.
    Withdraw();
    Error.clear();
    if (!Bus.isConnected()) {
        Error = text::CannotSearch();
        return false;
    }
    const QDBusMessage group = Call(Bus, "/", ServerInterface, "EntryGroupNew", {});
    if (group.type() != QDBusMessage::ReplyMessage || group.arguments().isEmpty()) {
        Error = text::CannotSearch();
        return false;
    }
    // Kept before anything is added to the group, so that Withdraw can free it if a later call
    // fails.
    GroupPath = group.arguments().at(0).value<QDBusObjectPath>().path();
    // TAvahiBrowser::OnItemNew reads these same three keys; a key renamed here must be renamed
    // there.
    const QList<QByteArray> txt = {"player=" + player.toUtf8(), "machine=" + machine.toUtf8(),
                                   "proto=" + QByteArray::number(ProtocolVersion)};
    // D-Bus checks argument types: the port must travel as an unsigned 16-bit value, hence the
    // explicit fromValue, since a plain number would go out as a 32-bit int.
    const QDBusMessage added =
        Call(Bus, GroupPath, GroupInterface, "AddService",
             {AnyInterface, AnyProtocol, 0u, ShortName(text::ServiceName(player, machine)),
              QString(ServiceType), QString(), QString(), QVariant::fromValue(quint16(port)),
              QVariant::fromValue(txt)});
    // Commits only what was added. A failed AddService passes its own error on, so one test below
    // covers both calls.
    const QDBusMessage committed = added.type() == QDBusMessage::ReplyMessage
                                       ? Call(Bus, GroupPath, GroupInterface, "Commit", {})
                                       : added;
    if (committed.type() != QDBusMessage::ReplyMessage) {
        Error = committed.errorMessage();
        Withdraw();
        return false;
    }
    return true;
}

// Does nothing without a group, so it may be called at any time. The path is cleared whatever Free
// answers, and Published() turns false.
void TAvahiPublisher::Withdraw() {
    if (GroupPath.isEmpty()) return;
    Call(Bus, GroupPath, GroupInterface, "Free", {});
    GroupPath.clear();
}

TAvahiBrowser::TAvahiBrowser(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), Bus(bus) {
    RegisterTypes();
}

TAvahiBrowser::~TAvahiBrowser() {
    Stop();
}

// Error is set before the signal, so a slot that asks ErrorText() already sees the new text.
void TAvahiBrowser::Fail() {
    Error = text::CannotSearch();
    emit Unavailable(Error);
}

bool TAvahiBrowser::Start() {
    Stop();
    if (!Bus.isConnected()) {
        Fail();
        return false;
    }
    // Prepared, then started: no item can come before the signals are connected. Avahi before
    // 0.8 only creates running browsers, whose first items may be missed.
    const QVariantList args = {AnyInterface, AnyProtocol, QString(ServiceType), QString(), 0u};
    QDBusMessage browser = Call(Bus, "/", Server2Interface, "ServiceBrowserPrepare", args);
    // Remembered because only a prepared browser has to be started below.
    const bool prepared = browser.type() == QDBusMessage::ReplyMessage;
    if (!prepared) browser = Call(Bus, "/", ServerInterface, "ServiceBrowserNew", args);
    if (browser.type() != QDBusMessage::ReplyMessage || browser.arguments().isEmpty()) {
        Fail();
        return false;
    }
    BrowserPath = browser.arguments().at(0).value<QDBusObjectPath>().path();
    const auto hook = [this](const char* signal, const char* slot) {
        Bus.connect(AvahiService, BrowserPath, BrowserInterface, signal, this, slot);
    };
    // These connections are matched by text at run time, not by the compiler: a changed slot
    // signature must be changed here, in Stop and in the header alike.
    hook("ItemNew", SLOT(OnItemNew(int, int, QString, QString, QString, uint)));
    hook("ItemRemove", SLOT(OnItemRemove(int, int, QString, QString, QString, uint)));
    hook("Failure", SLOT(OnFailure(QString)));
    if (prepared && Call(Bus, BrowserPath, BrowserInterface, "Start", {}).type() !=
                        QDBusMessage::ReplyMessage) {
        Stop();
        Fail();
        return false;
    }
    return true;
}

// Runs while BrowserPath is still set, since each disconnect must name the same path and slot as
// its connect. The lists are emptied without a GameLost for each game.
void TAvahiBrowser::Stop() {
    if (BrowserPath.isEmpty()) return;
    Bus.disconnect(AvahiService, BrowserPath, BrowserInterface, "ItemNew", this,
                   SLOT(OnItemNew(int, int, QString, QString, QString, uint)));
    Bus.disconnect(AvahiService, BrowserPath, BrowserInterface, "ItemRemove", this,
                   SLOT(OnItemRemove(int, int, QString, QString, QString, uint)));
    Bus.disconnect(AvahiService, BrowserPath, BrowserInterface, "Failure", this,
                   SLOT(OnFailure(QString)));
    Call(Bus, BrowserPath, BrowserInterface, "Free", {});
    BrowserPath.clear();
    Found.clear();
    Items.clear();
}

void TAvahiBrowser::OnItemNew(int interface, int protocol, const QString& name, const QString& type,
                              const QString& domain, uint) {
    if (++Items[name] > 1) return; // the same game on another interface or protocol
    // Sent without waiting, unlike Call, so a slow resolve does not hold up the thread that
    // receives the signals.
    QDBusMessage m =
        QDBusMessage::createMethodCall(AvahiService, "/", ServerInterface, "ResolveService");
    m.setArguments({interface, protocol, name, type, domain, AnyProtocol, 0u});
    // Being a child of the browser, the watcher dies with it, and the lambda cannot run on a
    // destroyed object.
    auto* watcher = new QDBusPendingCallWatcher(Bus.asyncCall(m), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        const QVariantList a = reply.arguments();
        // A ResolveService reply holds eleven values; host name, address, port and TXT list are
        // numbers 5, 7, 8 and 9. After an error the name stays counted in Items but never enters
        // Found.
        if (reply.type() != QDBusMessage::ReplyMessage || a.size() < 11) return;
        if (!Items.contains(name) || BrowserPath.isEmpty()) return; // gone meanwhile
        TFoundGame game;
        game.ServiceName = name;
        game.HostName = a.at(5).toString();
        game.Address = a.at(7).toString();
        game.Port = static_cast<quint16>(a.at(8).toUInt());
        const auto txt = qdbus_cast<QList<QByteArray>>(a.at(9));
        for (const QByteArray& entry : txt) {
            // Splits at the first '=', so a value may contain more of them: "player=A=B" gives
            // "A=B". Entries without one are skipped.
            const qsizetype eq = entry.indexOf('=');
            if (eq < 0) continue;
            const QByteArray key = entry.left(eq);
            const QString value = QString::fromUtf8(entry.mid(eq + 1));
            // Another machine wrote these texts, so their length is cut here. A "proto" that is no
            // number becomes 0.
            if (key == "player") game.Player = value.left(MaxNameLength);
            if (key == "machine") game.Machine = value.left(64);
            if (key == "proto") game.Protocol = value.toInt();
        }
        Found.insert(name, game);
        emit GameFound(game);
    });
}

void TAvahiBrowser::OnItemRemove(int, int, const QString& name, const QString&, const QString&,
                                 uint) {
    const auto it = Items.find(name);
    // Counts down in the test itself: of two listings the first removal leaves 1 and returns, the
    // second reaches 0 and goes on. Unknown names are ignored.
    if (it == Items.end() || --*it > 0) return;
    Items.erase(it);
    // A game that was never resolved was never announced, so its loss is not either.
    if (Found.remove(name) > 0) emit GameLost(name);
}

// Stop comes first, so Searching() is already false when Unavailable is emitted.
void TAvahiBrowser::OnFailure(const QString&) {
    Stop();
    Fail();
}

} // namespace zel::net
