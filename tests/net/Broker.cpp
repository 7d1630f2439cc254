// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/net/Broker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <mosquitto.h>

#include <unistd.h>

namespace zel::net::test {

namespace {

// Runs the outside programs the network tests need and a client to watch them. MakeCertificates
// fills a directory through openssl; TBroker takes that directory, writes a configuration into its
// own temporary one, starts mosquitto and polls until the ports accept. TWatcher connects to the
// plain port, and its callbacks run on the library's thread, handing results over through a locked
// list and two atomics. Waits between polls go through Pause, which handles Qt events, so the
// caller's slots and timers may run meanwhile.
void Pause(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// File names in the arguments are relative to `dir`. A tool that cannot be started, runs past 30
// seconds or exits with another code than 0 gives false, with its merged output on the log.
bool RunTool(const QString& program, const QStringList& arguments, const QString& dir) {
    QProcess tool;
    tool.setWorkingDirectory(dir);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << tool.readAll();
        return false;
    }
    return true;
}

// A bare TCP connection, also for the TLS port: no handshake is made, and the connection ends with
// the probe. Blocks for up to 200 ms.
bool Accepts(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

} // namespace

// Without a port number the system picks one. The probe closes on return, which frees the port for
// the broker to bind; 0 means that listening failed.
quint16 FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    return probe.serverPort();
}

bool MakeCertificates(const QString& dir) {
    const QString openssl = QStringLiteral("openssl");
    // -nodes leaves the private keys unencrypted, so the broker can load them without asking for a
    // passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QFile ext(dir + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly)) return false;
    // Clients compare the address they connected to with this entry. It goes in a file because the
    // signing step takes its extensions from -extfile.
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // The order matters: signing, the last step, reads ca.pem, ca.key and server.csr from the
    // earlier ones. The && chain stops at the first failure.
    return RunTool(openssl,
                   QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-subj",
                                   "/CN=Zelvary test CA", "-days", "2"},
                   dir) &&
           RunTool(openssl,
                   QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", "other.key", "-out", "other.pem", "-subj",
                                   "/CN=Someone else's CA", "-days", "2"},
                   dir) &&
           RunTool(openssl,
                   QStringList{"req"} + ec +
                       QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                                   "/CN=127.0.0.1"},
                   dir) &&
           RunTool(openssl,
                   {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                    "server.ext"},
                   dir);
}

bool TBroker::Start(bool anonymous) {
    const bool tls = !Certificates.isEmpty();
    PlainPort = FreeLoopbackPort();
    TlsPort = tls ? FreeLoopbackPort() : 0;
    // The first probe has already released its port, so the second may be given the same number;
    // up to ten more tries look for another. Without TLS the port stays 0 and differs from any
    // plain port found.
    for (int again = 0; again < 10 && TlsPort == PlainPort; ++again)
        TlsPort = FreeLoopbackPort();
    if (!PlainPort || (tls && (!TlsPort || PlainPort == TlsPort))) return false;
    QFile config(Dir.filePath("mosquitto.conf"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    // A flood's messages all reach the channel: none is dropped by the broker's own queue
    // limit (1000 by default) when the machine is slow.
    QByteArray c = "persistence false\nlog_dest stderr\nper_listener_settings false\n"
                   "max_queued_messages 100000\n";
    // With per_listener_settings false, this one line governs the plain and the TLS listeners
    // alike.
    c += QByteArray("allow_anonymous ") + (anonymous ? "true" : "false") + "\n";
    if (geteuid() == 0) c += "user root\n"; // else it drops to its own user
    c += "listener " + QByteArray::number(PlainPort) + " 127.0.0.1\n";
    if (tls)
        for (const char* address : {"127.0.0.1", "127.0.0.2"}) {
            // The certificate options belong to the listener line before them, so they are
            // repeated for both addresses.
            c += "listener " + QByteArray::number(TlsPort) + " " + address + "\n";
            c += "cafile " + Certificates.toUtf8() + "/ca.pem\n";
            c += "certfile " + Certificates.toUtf8() + "/server.pem\n";
            c += "keyfile " + Certificates.toUtf8() + "/server.key\n";
        }
    config.write(c);
    // Closing flushes the configuration to disk before mosquitto is started to read it.
    config.close();
    Process.setProcessChannelMode(QProcess::MergedChannels);
    Process.start(Program(), {"-c", config.fileName()});
    if (!Process.waitForStarted(5000)) return false;
    // Ready once its ports take a connection; a bounded wait.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Accepts(PlainPort) && (!tls || Accepts(TlsPort))) return true;
        // A broker that has already exited, for example over its configuration, ends the wait
        // early. The 100 pauses of 50 ms come to at least 5 seconds otherwise, plus the time the
        // probes take.
        if (Process.state() != QProcess::Running) break;
        Pause(50);
    }
    qWarning().noquote() << Process.readAll();
    return false;
}

void TBroker::Stop() {
    // Makes a second call harmless, as when the destructor follows an explicit Stop.
    if (Process.state() == QProcess::NotRunning) return;
    Process.terminate();
    // Asks first and kills after 5 seconds. The wait below then collects the killed process, or
    // returns at once when it has already finished.
    if (!Process.waitForFinished(5000)) Process.kill();
    Process.waitForFinished(5000);
}

QString TBroker::Program() {
    // Given a list of directories, Qt searches those and not PATH. The result is empty when none
    // holds the program.
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                          {"/usr/sbin", "/usr/local/sbin", "/usr/bin"});
}

QString TBroker::PlainUrl() const {
    return QStringLiteral("mqtt://127.0.0.1:%1").arg(PlainPort);
}

QString TBroker::TlsUrl() const {
    return QStringLiteral("mqtts://127.0.0.1:%1").arg(TlsPort);
}

// The callbacks are set before the connection is made and the library's thread started, so no
// early answer is missed. `this` is handed to them as `self`, so the object must outlive that
// thread.
TWatcher::TWatcher(quint16 port, bool watch) {
    mosquitto_lib_init();
    Client = mosquitto_new(nullptr, true, this);
    mosquitto_message_callback_set(Client, [](mosquitto*, void* self, const mosquitto_message* m) {
        auto* w = static_cast<TWatcher*>(self);
        QMutexLocker lock(&w->Lock);
        // Topic and payload are copied, because the library frees the message after the callback.
        w->Seen.append({QByteArray(m->topic),
                        QByteArray(static_cast<const char*>(m->payload), m->payloadlen)});
    });
    mosquitto_subscribe_callback_set(Client, [](mosquitto*, void* self, int, int, const int*) {
        // Set when the broker confirms the subscription, not at connection, so messages published
        // after WaitSubscribed succeeds are seen.
        static_cast<TWatcher*>(self)->Subscribed.storeRelease(1);
    });
    mosquitto_publish_callback_set(Client, [](mosquitto*, void* self, int) {
        // At QoS 1 this callback comes with the broker's acknowledgement, not with the sending.
        static_cast<TWatcher*>(self)->Published.fetchAndAddRelease(1);
    });
    if (watch)
        mosquitto_connect_callback_set(Client, [](mosquitto* c, void*, int rc) {
            // Subscribing from the connect callback repeats it after a reconnect, which a clean
            // session needs. The "#" filter leaves out topics that begin with "$".
            if (rc == 0) mosquitto_subscribe(c, nullptr, "#", 1);
        });
    else
        mosquitto_connect_callback_set(Client, [](mosquitto*, void* self, int rc) {
            if (rc == 0) static_cast<TWatcher*>(self)->Subscribed.storeRelease(1);
        });
    mosquitto_connect(Client, "127.0.0.1", port, 30);
    mosquitto_loop_start(Client);
}

TWatcher::~TWatcher() {
    // The disconnect lets the library's thread end, the unforced stop waits for it, and only then
    // is the client destroyed, with no callback left to run.
    mosquitto_disconnect(Client);
    mosquitto_loop_stop(Client, false);
    mosquitto_destroy(Client);
}

bool TWatcher::WaitSubscribed() {
    // 100 pauses of 50 ms, about 5 seconds at least before giving up.
    for (int i = 0; i < 100 && !Subscribed.loadAcquire(); ++i)
        Pause(50);
    return Subscribed.loadAcquire();
}

// Returns once the message is handed to the library; Acknowledged tells when the broker has it.
// The payload goes with its length and may hold zero bytes, the topic may not.
void TWatcher::Publish(const QByteArray& topic, const QByteArray& payload) {
    mosquitto_publish(Client, nullptr, topic.constData(), int(payload.size()), payload.constData(),
                      1, false);
}

QList<QPair<QByteArray, QByteArray>> TWatcher::SeenSoFar() {
    QMutexLocker lock(&Lock);
    // The copy is taken under the lock; messages appended later by the library's thread do not
    // show in it.
    return Seen;
}

} // namespace zel::net::test
