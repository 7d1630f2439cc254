// SPDX-License-Identifier: GPL-3.0-or-later
// Two ends of a network match on the loopback interface: whole matches, lost and broken peers,
// bad bytes, wrong codes and versions, differing states and the wrong-code lockout.
#include "net/Host.h"
#include "net/MatchSync.h"
#include "tests/net/Seat.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace zel;
using namespace zel::net;
using namespace zel::net::test;

namespace {

const QString Code = QStringLiteral("123456");
constexpr int Bound = 5000; // every wait below ends by itself within this

// Short timings so that losses show quickly; the heartbeat still beats several times.
TNetTiming FastTiming() {
    TNetTiming t;
    t.HeartbeatMs = 50;
    t.SilenceMs = 400;
    t.StallMs = 800;
    t.HandshakeMs = 500;
    return t;
}

// Another machine on this one: loopback has every address of 127.0.0.0/8.
const QHostAddress Stranger{QStringLiteral("127.0.0.2")};

// A host listening on the loopback address with a fixed seed sequence, and a guest to join it.
struct TPair {
    TNetHost Host;
    std::unique_ptr<TNetSession> Guest = std::make_unique<TNetSession>();
    std::unique_ptr<TScriptedSeat> HostSeat;
    std::unique_ptr<TScriptedSeat> GuestSeat;
    // The host's session as it joins, watched from its first moment.
    std::unique_ptr<QSignalSpy> HostError;
    std::unique_ptr<QSignalSpy> HostLeft;
    std::uint64_t NextSeed = 1000;
    // The host's seat is made as the guest joins, and the first match may be over before the
    // test's next line runs: it is told how many matches to play as it is made.
    int HostMatches = 1;

    explicit TPair(const QHostAddress& address = QHostAddress::LocalHost,
                   TNetTiming timing = TNetTiming{}) {
        Host.SetTiming(timing);
        Host.SetSeedSource([this] { return NextSeed++; });
        Guest->SetTiming(timing);
        if (!Host.Listen(0, Code, QStringLiteral("ХОЗЯИН"), address))
            qWarning() << Host.ErrorText();
        QObject::connect(&Host, &TNetHost::GuestJoined, &Host, [this](TNetSession* s) {
            HostError = std::make_unique<QSignalSpy>(s, &TNetSession::ProtocolError);
            HostLeft = std::make_unique<QSignalSpy>(s, &TNetSession::PeerLeft);
            HostSeat = std::make_unique<TScriptedSeat>(*s, QStringLiteral("ХОЗЯИН"), 11);
            HostSeat->MatchesToPlay = HostMatches;
        });
    }

    void Seat() {
        GuestSeat = std::make_unique<TScriptedSeat>(*Guest, QStringLiteral("ГОСТЬ"), 22);
    }

    void Join(const QString& host = QStringLiteral("127.0.0.1"), const QString& code = Code) {
        Guest->Join({host, Host.Port()}, code, QStringLiteral("ГОСТЬ"));
    }
};

} // namespace

class TstNetSession : public QObject {
    Q_OBJECT
  private slots:
    void twoMachinesPlayWholeMatchesAndOneLeaves_data();
    void twoMachinesPlayWholeMatchesAndOneLeaves();
    void hostListensOnlyWhenAskedAndUntilTheGuestJoins();
    void peerDisconnectingMidRipIsReportedLost();
    void silentPeerIsLostAndHeartbeatsKeepQuietPeersJoined();
    void badBytesCloseTheConnectionAndTheHostWaitsOn_data();
    void badBytesCloseTheConnectionAndTheHostWaitsOn();
    void framesDrippedByteByByteArrive();
    void wrongCodeIsRefusedWithNoGameDataAndTheHostWaitsOn();
    void otherProtocolVersionIsRefusedNamingBoth();
    void differingDigestsEndTheMatchOnBothSides();
    void actionsAgainstTheRulesAreProtocolErrors();
    void fiveWrongCodesInAMinuteLockTheirAddressOutForAMinute();
    void aStrangerNeverKeepsTheGuestWithTheCodeOut_data();
    void aStrangerNeverKeepsTheGuestWithTheCodeOut();
    void guestsAreCountedByMachine_data();
    void guestsAreCountedByMachine();
    void guestWithNoHostIsToldWhy();
};

void TstNetSession::twoMachinesPlayWholeMatchesAndOneLeaves_data() {
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("join");
    QTest::newRow("IPv4") << "127.0.0.1"
                          << "127.0.0.1";
    QTest::newRow("IPv6") << "::1"
                          << "::1";
}

void TstNetSession::twoMachinesPlayWholeMatchesAndOneLeaves() {
    QFETCH(QString, listen);
    QFETCH(QString, join);
    TPair p{QHostAddress(listen)};
    if (!p.Host.Listening()) QSKIP("this loopback address cannot be listened on here");
    p.Seat();
    p.GuestSeat->MatchesToPlay = 2;
    p.HostMatches = 2;
    QSignalSpy joined(&p.Host, &TNetHost::GuestJoined);
    p.Join(join);
    QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, Bound);
    // The host has let the guest in; its welcome, with its name, may still be on the way.
    QTRY_COMPARE_WITH_TIMEOUT(p.Guest->PeerName(), QStringLiteral("ХОЗЯИН"), Bound);

    QTRY_VERIFY_WITH_TIMEOUT(p.HostSeat->MatchesStarted == 2 && p.GuestSeat->MatchesStarted == 2 &&
                                 p.Host.Guest()->Stage() == ssOver && p.Guest->Stage() == ssOver,
                             30000);
    TNetSession& host = *p.Host.Guest();
    for (TScriptedSeat* seat : {p.HostSeat.get(), p.GuestSeat.get()}) {
        QVERIFY(!seat->Diverged);
        QCOMPARE(seat->Game.State().Phase, tpMatchOver);
    }
    QCOMPARE(StateDigest(p.HostSeat->Game.State()), StateDigest(p.GuestSeat->Game.State()));
    QCOMPARE(host.State().PlayerName[sdRoaches], std::string("ХОЗЯИН"));
    QCOMPARE(p.Guest->State().PlayerName[sdFlies], std::string("ГОСТЬ"));
    QCOMPARE(p.Guest->Seed(), quint64(1001)); // the second match dealt from the next seed
    QVERIFY(host.TurnsDone() > 2);
    QCOMPARE(host.TurnsDone(), p.Guest->TurnsDone());
    // Every turn's digests compared, on both sides (the last one may still be on its way).
    QTRY_COMPARE_WITH_TIMEOUT(p.GuestSeat->TurnsChecked, p.HostSeat->TurnsChecked, Bound);
    QVERIFY(p.HostSeat->TurnsChecked >= host.TurnsDone());

    QSignalSpy left(&host, &TNetSession::PeerLeft);
    p.Guest->Leave();
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, Bound);
    QCOMPARE(left.at(0).at(0).value<TSessionEnd>(), sePeerLeft);
    QCOMPARE(left.at(0).at(1).toString(), text::PeerLeft());
    QCOMPARE(p.Guest->End(), seLocalLeave);
}

void TstNetSession::hostListensOnlyWhenAskedAndUntilTheGuestJoins() {
    TNetHost idle;
    QVERIFY(!idle.Listening());

    TPair p;
    QVERIFY(p.Host.Listening());
    const quint16 port = p.Host.Port();
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(p.Host.Guest() != nullptr, Bound);
    QVERIFY(!p.Host.Listening());
    TRawPeer late(port);
    QTRY_VERIFY_WITH_TIMEOUT(late.Socket.error() == QAbstractSocket::ConnectionRefusedError, Bound);

    TPair cancelled;
    cancelled.Host.Stop();
    QVERIFY(!cancelled.Host.Listening());
}

void TstNetSession::peerDisconnectingMidRipIsReportedLost() {
    TPair p;
    p.Seat();
    // The guest's machine goes away right after sending its first rip. Set before the join: the
    // seats play without pauses, and the whole match may be over before the host's seat is seen.
    p.GuestSeat->AfterLocalRip = [&p](int, int) {
        QTimer::singleShot(0, [&p] {
            p.GuestSeat.reset();
            p.Guest.reset();
        });
    };
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(p.HostSeat != nullptr, Bound);
    TNetSession& host = *p.Host.Guest();
    QSignalSpy& left = *p.HostLeft;
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, 10000);
    QCOMPARE(left.at(0).at(0).value<TSessionEnd>(), sePeerLost);
    QCOMPARE(left.at(0).at(1).toString(), text::PeerLost());
    QCOMPARE(host.Stage(), ssClosed);
    QVERIFY(!p.HostSeat->Diverged);
    // A closed session takes no more actions.
    QVERIFY(!host.SendAcknowledge());
}

// A peer whose program says nothing is lost, though its machine still answers: after StallMs,
// not SilenceMs, which is for a machine that sends nothing at all (a dead link: the lossy link's
// test cuts one).
void TstNetSession::silentPeerIsLostAndHeartbeatsKeepQuietPeersJoined() {
    TPair p{QHostAddress::LocalHost, FastTiming()};
    TRawPeer raw(p.Host.Port());
    QTRY_VERIFY_WITH_TIMEOUT(raw.Connected(), Bound);
    raw.SendHello(Code);
    QTRY_VERIFY_WITH_TIMEOUT(raw.Has(mkWelcome), Bound);
    QSignalSpy& left = *p.HostLeft;
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, Bound); // the raw peer never beats
    QCOMPARE(left.at(0).at(0).value<TSessionEnd>(), sePeerLost);
    QVERIFY(raw.Has(mkHeartbeat));
    QVERIFY(clock.elapsed() >= FastTiming().StallMs - 100);

    TPair quiet{QHostAddress::LocalHost, FastTiming()};
    quiet.Join();
    QTRY_VERIFY_WITH_TIMEOUT(quiet.Host.Guest() != nullptr, Bound);
    QTest::qWait(3 * FastTiming().SilenceMs); // nobody acts: only the heartbeats talk
    QCOMPARE(quiet.Host.Guest()->Stage(), ssNames);
    QCOMPARE(quiet.Guest->Stage(), ssNames);
}

void TstNetSession::badBytesCloseTheConnectionAndTheHostWaitsOn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(3000, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    TMessage beat = Message(mkHeartbeat);
    QTest::newRow("noise") << noise;
    QTest::newRow("oversized frame") << (QByteArray("\x10\x01", 2) + QByteArray(4097, 'x'));
    QTest::newRow("largest length") << QByteArray("\xff\xff", 2) + QByteArray(64, 'x');
    QTest::newRow("empty frame") << QByteArray("\x00\x00", 2);
    QTest::newRow("not a map") << QByteArray("\x00\x01\x05", 3);
    QTest::newRow("a line of text") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("heartbeat before hello") << EncodeFrame(beat);
    QTest::newRow("half a frame, then nothing") << QByteArray("\x00\x20\xa1", 3);
}

void TstNetSession::badBytesCloseTheConnectionAndTheHostWaitsOn() {
    QFETCH(QByteArray, bytes);
    TPair p{QHostAddress::LocalHost, FastTiming()};
    QSignalSpy refused(&p.Host, &TNetHost::GuestRefused);
    TRawPeer raw(p.Host.Port());
    QTRY_VERIFY_WITH_TIMEOUT(raw.Connected(), Bound);
    raw.SendBytes(bytes);
    QTRY_VERIFY_WITH_TIMEOUT(!raw.Connected(), Bound);
    QCOMPARE(raw.BytesIn, 0); // not a byte of game data
    QTRY_COMPARE_WITH_TIMEOUT(p.Host.PendingGuests(), 0, Bound);
    QCOMPARE(refused.size(), 0);
    QVERIFY(p.Host.Listening());
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(p.Host.Guest() != nullptr, Bound);
}

void TstNetSession::framesDrippedByteByByteArrive() {
    TPair p;
    TRawPeer raw(p.Host.Port());
    QTRY_VERIFY_WITH_TIMEOUT(raw.Connected(), Bound);
    TMessage hello = Message(mkHello);
    hello.Version = ProtocolVersion;
    hello.Code = Code;
    hello.Name = QStringLiteral("КАПЛЯ");
    TMessage ready = Message(mkNamesReady);
    ready.Name = QStringLiteral("КАПЛЯ");
    const QByteArray bytes = EncodeFrame(hello) + EncodeFrame(ready);
    QSignalSpy joined(&p.Host, &TNetHost::GuestJoined);
    std::unique_ptr<QSignalSpy> names;
    connect(&p.Host, &TNetHost::GuestJoined, this, [&names](TNetSession* s) {
        names = std::make_unique<QSignalSpy>(s, &TNetSession::RemoteNamesReady);
    });
    for (char b : bytes) {
        raw.SendBytes(QByteArray(1, b));
        QTest::qWait(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, Bound);
    QTRY_VERIFY_WITH_TIMEOUT(names && names->size() == 1, Bound);
    QCOMPARE(names->at(0).at(0).toString(), QStringLiteral("КАПЛЯ"));
    QVERIFY(raw.Has(mkWelcome));
    QCOMPARE(raw.Last(mkWelcome)->Name, QStringLiteral("ХОЗЯИН"));
    QVERIFY(!raw.BadInput);
}

void TstNetSession::wrongCodeIsRefusedWithNoGameDataAndTheHostWaitsOn() {
    TPair p;
    QSignalSpy hostRefused(&p.Host, &TNetHost::GuestRefused);
    QSignalSpy refused(p.Guest.get(), &TNetSession::Refused);
    p.Join(QStringLiteral("127.0.0.1"), QStringLiteral("654321"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, Bound);
    QCOMPARE(refused.at(0).at(0).value<TRefusal>(), rfWrongCode);
    QCOMPARE(refused.at(0).at(1).toString(), text::WrongCode());
    QCOMPARE(p.Guest->End(), seRefused);
    QCOMPARE(hostRefused.size(), 1);

    TRawPeer raw(p.Host.Port());
    QTRY_VERIFY_WITH_TIMEOUT(raw.Connected(), Bound);
    raw.SendHello(QStringLiteral("12345")); // not even six digits
    QTRY_VERIFY_WITH_TIMEOUT(!raw.Connected(), Bound);
    QCOMPARE(int(raw.Received.size()), 1); // the refusal and nothing else
    QCOMPARE(raw.Received[0].Kind, mkRefusal);
    QCOMPARE(raw.Received[0].Reason, int(rfWrongCode));

    QVERIFY(p.Host.Listening());
    p.Guest = std::make_unique<TNetSession>();
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(p.Host.Guest() != nullptr, Bound);
}

void TstNetSession::otherProtocolVersionIsRefusedNamingBoth() {
    TPair p;
    p.Guest->SetProtocolVersion(ProtocolVersion + 1);
    QSignalSpy refused(p.Guest.get(), &TNetSession::Refused);
    p.Join();
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, Bound);
    QCOMPARE(refused.at(0).at(0).value<TRefusal>(), rfWrongVersion);
    const QString text = refused.at(0).at(1).toString();
    QCOMPARE(text, text::VersionMismatch(ProtocolVersion + 1, ProtocolVersion));
    QVERIFY(text.contains(QString::number(ProtocolVersion)));
    QVERIFY(text.contains(QString::number(ProtocolVersion + 1)));
    QVERIFY(p.Host.Listening());
}

void TstNetSession::differingDigestsEndTheMatchOnBothSides() {
    TPair p;
    p.Guest->SetDigestFunction([](const TMatchState& s) { return StateDigest(s) ^ 1u; });
    p.Seat();
    QSignalSpy guestError(p.Guest.get(), &TNetSession::ProtocolError);
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(p.Host.Guest() != nullptr, Bound);
    QSignalSpy& hostError = *p.HostError;
    QTRY_VERIFY_WITH_TIMEOUT(hostError.size() == 1 && guestError.size() == 1, Bound);
    QCOMPARE(hostError.at(0).at(0).toString(), text::Mismatch());
    QCOMPARE(guestError.at(0).at(0).toString(), text::Mismatch());
    QCOMPARE(p.Host.Guest()->End(), seMismatch);
    QCOMPARE(p.Guest->End(), seMismatch);
    QCOMPARE(p.Host.Guest()->TurnsDone(), 1); // found after the first turn
    QCOMPARE(p.HostSeat->TurnsChecked, 0);
}

void TstNetSession::actionsAgainstTheRulesAreProtocolErrors() {
    struct TCase {
        const char* What;
        std::function<TMessage(const TMatchState&)> Make; // sent in the guest's first phase
        TTurnPhase At;                                    // the guest's phase when it cheats
        bool InHostsTurn;                                 // or at once, in the host's turn
        TFault Expected;
    };
    const auto rip = [](int col, int row) {
        TMessage m = Message(mkRip);
        m.Col = col;
        m.Row = row;
        return m;
    };
    const auto insect = [rip](const TMatchState& s) {
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r)
                if (IsInsect(s.Grid[CellIndex(c, r)])) return rip(c, r);
        return rip(0, 0);
    };
    const auto count = [](int n) {
        TMessage m = Message(mkDrawStop);
        m.Count = n;
        return m;
    };
    const std::vector<TCase> cases = {
        {"rip in the other's turn", [rip](const TMatchState&) { return rip(0, 0); }, tpHandover,
         true, ftOutOfTurn},
        {"acknowledge in the other's turn",
         [](const TMatchState&) { return Message(mkAcknowledge); }, tpHandover, true, ftOutOfTurn},
        {"count of six", [count](const TMatchState&) { return count(6); }, tpDrawing, false,
         ftBadCount},
        {"count of zero", [count](const TMatchState&) { return count(0); }, tpDrawing, false,
         ftBadCount},
        {"rip of an insect", insect, tpRipping, false, ftNotPlain},
        {"rip off the field", [rip](const TMatchState&) { return rip(FieldCols, 0); }, tpRipping,
         false, ftNotPlain},
        {"rip before the draw", [rip](const TMatchState&) { return rip(0, 0); }, tpAwaitDraw, false,
         ftOutOfTurn},
        {"a seed from the guest", [](const TMatchState&) { return Message(mkSeed); }, tpHandover,
         false, ftOutOfOrder},
        {"a second hello", [](const TMatchState&) { return Message(mkHello); }, tpHandover, false,
         ftOutOfOrder},
    };
    for (const TCase& c : cases) {
        TPair p;
        p.Seat();
        bool cheated = false;
        const auto cheat = [&p, &c, &cheated](const TMatchState& s) {
            if (cheated) return true;
            cheated = true;
            p.Guest->SendUnchecked(c.Make(s));
            return true;
        };
        if (c.InHostsTurn) {
            connect(p.Guest.get(), &TNetSession::MatchStarting, this, [&p, cheat] {
                QTimer::singleShot(0, [&p, cheat] { cheat(p.Guest->State()); });
            });
        } else {
            // Play honestly up to the phase, then break the rule there.
            p.GuestSeat->Cheat = [&c, cheat](const TMatchState& s) {
                return s.Phase == c.At ? cheat(s) : false;
            };
        }
        QSignalSpy guestError(p.Guest.get(), &TNetSession::ProtocolError);
        p.Join();
        QTRY_VERIFY_WITH_TIMEOUT(p.Host.Guest() != nullptr, Bound);
        QSignalSpy& hostError = *p.HostError;
        QTRY_VERIFY2_WITH_TIMEOUT(hostError.size() == 1, c.What, Bound);
        QCOMPARE(hostError.at(0).at(0).toString(), text::ProtocolFault(c.Expected));
        QCOMPARE(p.Host.Guest()->End(), seProtocolError);
        // The cheat is told the match is over, in its own words.
        QTRY_VERIFY2_WITH_TIMEOUT(guestError.size() == 1, c.What, Bound);
        QCOMPARE(guestError.at(0).at(0).toString(), text::ProtocolFault(ftPeerFault));
    }
}

void TstNetSession::fiveWrongCodesInAMinuteLockTheirAddressOutForAMinute() {
    qint64 now = 0;
    TPair p;
    p.Host.SetClock([&now] { return now; });
    QSignalSpy lock(&p.Host, &TNetHost::LockChanged);
    const auto tryCode = [&p](const QString& code) {
        auto guest = std::make_unique<TNetSession>();
        QSignalSpy refused(guest.get(), &TNetSession::Refused);
        QSignalSpy joined(guest.get(), &TNetSession::Joined);
        guest->Join({QStringLiteral("127.0.0.1"), p.Host.Port()}, code, QStringLiteral("ВОР"));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(refused.size() + joined.size() == 1, Bound); }();
        return refused.isEmpty() ? -1 : int(refused.at(0).at(0).value<TRefusal>());
    };
    // Four wrong codes, then a quiet minute: the count starts again.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tryCode(QStringLiteral("00000%1").arg(i)), int(rfWrongCode));
    now += 61'000;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tryCode(QStringLiteral("11111%1").arg(i)), int(rfWrongCode));
        QVERIFY(!p.Host.LockedOut(QHostAddress::LocalHost));
        now += 1000;
    }
    QCOMPARE(lock.size(), 0);
    QCOMPARE(tryCode(QStringLiteral("222222")), int(rfWrongCode)); // the fifth within a minute
    QVERIFY(p.Host.LockedOut(QHostAddress::LocalHost));
    QVERIFY(!p.Host.LockedOut(Stranger));
    QCOMPARE(lock.size(), 1);
    QCOMPARE(lock.at(0).at(0).toBool(), true);
    QCOMPARE(lock.at(0).at(1).toString(), text::HostLockedOut(QStringLiteral("127.0.0.1")));

    QCOMPARE(tryCode(Code), int(rfLocked)); // even the right code waits: guessing stops there
    now += 59'000;
    QCOMPARE(tryCode(Code), int(rfLocked));
    now += 1000;
    QVERIFY(!p.Host.LockedOut(QHostAddress::LocalHost));
    QCOMPARE(tryCode(Code), -1);
    QVERIFY(p.Host.Guest() != nullptr);
    QCOMPARE(lock.size(), 2);
    QCOMPARE(lock.at(1).at(0).toBool(), false);
}

// The guest with the right code gets in whatever a stranger at another machine does: eight
// silent connections from one address or from eight (renewed as each makes room, they would
// hold every place), or five wrong codes, which lock the stranger's address only.
void TstNetSession::aStrangerNeverKeepsTheGuestWithTheCodeOut_data() {
    QTest::addColumn<int>("silent");
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("wrongCodes");
    QTest::newRow("eight silent connections") << MaxPendingGuests << 1 << 0;
    QTest::newRow("eight silent connections from eight addresses")
        << MaxPendingGuests << MaxPendingGuests << 0;
    QTest::newRow("five wrong codes") << 0 << 1 << WrongCodesBeforeLock;
}

void TstNetSession::aStrangerNeverKeepsTheGuestWithTheCodeOut() {
    QFETCH(int, silent);
    QFETCH(int, addresses);
    QFETCH(int, wrongCodes);
    TPair p;
    QSignalSpy lock(&p.Host, &TNetHost::LockChanged);
    const auto from = [](int i) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i)); };
    std::vector<std::unique_ptr<TRawPeer>> stranger;
    for (int i = 0; i < wrongCodes; ++i) {
        stranger.push_back(std::make_unique<TRawPeer>(p.Host.Port(), QHostAddress::LocalHost,
                                                      from(i % addresses)));
        TRawPeer& raw = *stranger.back();
        QTRY_VERIFY_WITH_TIMEOUT(raw.Connected(), Bound);
        raw.SendHello(QStringLiteral("000000"));
        QTRY_VERIFY_WITH_TIMEOUT(raw.Has(mkRefusal), Bound);
    }
    QCOMPARE(lock.size(), wrongCodes ? 1 : 0);
    // Renewed: each is in and silent before the next comes.
    for (int i = 0; i < silent; ++i) {
        const int before = p.Host.PendingGuests();
        stranger.push_back(std::make_unique<TRawPeer>(p.Host.Port(), QHostAddress::LocalHost,
                                                      from(i % addresses)));
        QTRY_VERIFY_WITH_TIMEOUT(stranger.back()->Connected(), Bound);
        QTRY_VERIFY_WITH_TIMEOUT(p.Host.PendingGuests() > before ||
                                     p.Host.PendingGuests() == MaxPendingGuests ||
                                     p.Host.PendingGuests() == MaxPendingPerAddress,
                                 Bound);
    }

    QSignalSpy joined(p.Guest.get(), &TNetSession::Joined);
    QSignalSpy refused(p.Guest.get(), &TNetSession::Refused);
    QSignalSpy failed(p.Guest.get(), &TNetSession::ConnectFailed);
    p.Join();
    QTRY_VERIFY_WITH_TIMEOUT(joined.size() + refused.size() + failed.size() == 1, Bound);
    QVERIFY2(refused.isEmpty(), qPrintable(refused.value(0).value(1).toString()));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(joined.size(), 1);
    QVERIFY(p.Host.Guest() != nullptr);
}

// Wrong codes and waiting connections are counted by machine: by IPv4 address, mapped into
// IPv6 or not, and by the /64 network of an IPv6 address, whose last half one machine changes
// at will.
void TstNetSession::guestsAreCountedByMachine_data() {
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("one IPv4 address") << "192.0.2.5"
                                      << "192.0.2.5" << true;
    QTest::newRow("IPv4 mapped into IPv6") << "192.0.2.5"
                                           << "::ffff:192.0.2.5" << true;
    QTest::newRow("two IPv4 addresses") << "192.0.2.5"
                                        << "192.0.2.6" << false;
    QTest::newRow("one IPv6 /64") << "2001:db8:1:2::1"
                                  << "2001:db8:1:2:aaaa:bbbb:cccc:dddd" << true;
    QTest::newRow("two IPv6 /64s") << "2001:db8:1:2::1"
                                   << "2001:db8:1:3::1" << false;
    QTest::newRow("IPv6 loopback and IPv4 loopback") << "::1"
                                                     << "127.0.0.1" << false;
}

void TstNetSession::guestsAreCountedByMachine() {
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, same);
    QCOMPARE(GuestAddressKey(QHostAddress(one)) == GuestAddressKey(QHostAddress(other)), same);
}

// A refused port: nothing listens there, or a router or firewall between the machines does not
// pass it on; the guest cannot tell which, and is told of both, the port, and what to do.
void TstNetSession::guestWithNoHostIsToldWhy() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    TNetSession guest;
    QSignalSpy failed(&guest, &TNetSession::ConnectFailed);
    guest.Join({QStringLiteral("127.0.0.1"), port}, Code, QStringLiteral("ГОСТЬ"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, Bound);
    const QString why = failed.at(0).at(0).toString();
    QCOMPARE(why, text::CannotReach(QStringLiteral("127.0.0.1"), port, urRefused));
    QVERIFY2(why.contains(QStringLiteral("роутер")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("перенаправит")), qPrintable(why));
    QVERIFY2(why.contains(QString::number(port)), qPrintable(why));
    QCOMPARE(guest.End(), seConnectFailed);
}

QTEST_GUILESS_MAIN(TstNetSession)
#include "tst_NetSession.moc"
