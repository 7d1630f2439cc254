// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format: every message through encoding and back, what the decoder refuses, the
// framing, addresses and codes, the shared deal and the state digest.
#include "core/Field.h"
#include "net/MatchSync.h"
#include "net/Protocol.h"
#include "net/Texts.h"
#include "tests/net/Seat.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QHostAddress>
#include <QTest>

#include <algorithm>

using namespace zel;
using namespace zel::net;
using zel::net::test::Message;

// Sends messages, raw bytes and typed text through the encoder, the frame reader, the decoder and
// the parsers, then compares deals and digests. Where a test has a _data method, Qt Test calls it
// first to fill a table, then runs the test once for each row, and QFETCH reads that row's
// columns. The metatype declarations let messages and optional addresses be stored in those
// tables. No test leaves state behind for another, so they can run singly.
Q_DECLARE_METATYPE(zel::net::TMessage)
Q_DECLARE_METATYPE(std::optional<zel::net::THostPort>)

namespace {

// Gives a bare payload without the length header, ready to hand straight to DecodePayload.
QByteArray Cbor(const QCborMap& map) {
    return map.toCborValue().toCbor();
}

} // namespace

class TstNetProtocol : public QObject {
    Q_OBJECT
  private slots:
    void everyMessageComesBackAsItWasSent_data();
    void everyMessageComesBackAsItWasSent();
    void decoderRefusesWhatIsNotAWholeMessage_data();
    void decoderRefusesWhatIsNotAWholeMessage();
    void framesAreCutWhereverTheBytesBreak();
    void framesOutsideTheLengthLimitAreRefused();
    void addressesAreReadAsAPlayerTypesThem_data();
    void addressesAreReadAsAPlayerTypesThem();
    void ipv6AddressesAsQtNetworkReadsThem_data();
    void ipv6AddressesAsQtNetworkReadsThem();
    void joinCodesAreSixDigits();
    void theSameSeedDealsTheSameField();
    void theDigestSeesEveryPartOfTheState();
};

// Each row starts from Message(), sets the fields its kind is tested with and leaves the others as
// they were, because the decoded message is compared as a whole.
void TstNetProtocol::everyMessageComesBackAsItWasSent_data() {
    QTest::addColumn<TMessage>("message");
    TMessage hello = Message(mkHello);
    hello.Version = 1;
    hello.GameVersion = "1.0.0";
    hello.Code = "012345";
    // Twelve characters, the longest name the tests accept: 13 are refused below. The limit counts
    // characters, not bytes, as these twelve take 20 bytes in UTF-8.
    hello.Name = "ЁЖИК 12 ЗНАК";
    TMessage welcome = Message(mkWelcome);
    welcome.Version = 7;
    welcome.GameVersion = "2.1";
    welcome.Name = "";
    TMessage refusal = Message(mkRefusal);
    refusal.Reason = rfWrongVersion;
    refusal.Version = 3;
    TMessage seed = Message(mkSeed);
    // The largest value a signed 64-bit integer holds, which is what a CBOR integer becomes in Qt.
    // Negative seeds are refused, so this is the top of the usable range.
    seed.Seed = 0x7fffffffffffffffULL;
    TMessage names = Message(mkNamesReady);
    names.Name = "ИГРОК 1";
    TMessage stop = Message(mkDrawStop);
    stop.Count = 5;
    TMessage rip = Message(mkRip);
    rip.Col = 19;
    rip.Row = 9;
    TMessage digest = Message(mkDigest);
    digest.Turn = 123;
    // As a signed integer this value would be negative. The digest therefore travels as a string
    // of eight bytes, and the refusal rows below reject both seven bytes and a plain number.
    digest.Digest = 0xfedcba9876543210ULL;
    TMessage leave = Message(mkLeave);
    leave.Reason = lrMismatch;
    QTest::newRow("hello") << hello;
    QTest::newRow("welcome, empty name") << welcome;
    QTest::newRow("refusal") << refusal;
    QTest::newRow("seed") << seed;
    QTest::newRow("names ready") << names;
    QTest::newRow("acknowledge") << Message(mkAcknowledge);
    QTest::newRow("draw start") << Message(mkDrawStart);
    QTest::newRow("draw stop") << stop;
    QTest::newRow("rip") << rip;
    QTest::newRow("digest, top bit set") << digest;
    QTest::newRow("again") << Message(mkAgain);
    QTest::newRow("leave") << leave;
    QTest::newRow("heartbeat") << Message(mkHeartbeat);
}

void TstNetProtocol::everyMessageComesBackAsItWasSent() {
    QFETCH(TMessage, message);
    const QByteArray frame = EncodeFrame(message);
    // The limit is on the payload; the header comes on top of it.
    QVERIFY(frame.size() <= FrameHeaderBytes + MaxFrameBytes);
    TFrameReader reader;
    reader.Append(frame.constData(), frame.size());
    QByteArray payload;
    QCOMPARE(reader.Next(payload), TFrameReader::frFrame);
    const auto decoded = DecodePayload(payload);
    QVERIFY(decoded.has_value());
    QVERIFY(*decoded == message);
    // Nothing may stay behind, or the next frame would be read from the wrong byte.
    QCOMPARE(reader.Buffered(), 0);
}

void TstNetProtocol::decoderRefusesWhatIsNotAWholeMessage_data() {
    QTest::addColumn<QByteArray>("payload");
    // Builds a payload with the kind under key 0 and the given pairs after it. In the rows, 1 is
    // the version, 3 the code, 4 the name, 5 the reason, 6 the seed, 7 the count, 8 and 9 the
    // column and row of a rip, and 11 the digest. A row should have one defect, so that its
    // refusal can have only one cause.
    const auto with = [](TMessageKind kind, std::initializer_list<std::pair<int, QCborValue>> f) {
        QCborMap map;
        map.insert(0, int(kind));
        for (const auto& [k, v] : f)
            map.insert(k, v);
        return Cbor(map);
    };
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("an integer") << QCborValue(5).toCbor();
    QTest::newRow("an array") << QCborValue(QCborArray{1, 2}).toCbor();
    QTest::newRow("no kind") << Cbor(QCborMap{{1, 1}});
    QTest::newRow("kind zero") << with(TMessageKind(0), {});
    // Counted from LastMessageKind, so the row stays an unknown kind when a new kind is added and
    // that constant moves with it.
    QTest::newRow("unknown kind") << with(TMessageKind(LastMessageKind + 1), {});
    QTest::newRow("kind as text") << Cbor(QCborMap{{0, "9"}});
    QTest::newRow("rip without a row") << with(mkRip, {{8, 1}});
    // 1.5 must not be rounded to a column; a field of the wrong CBOR type is refused, not
    // converted.
    QTest::newRow("rip column as a float") << with(mkRip, {{8, 1.5}, {9, 1}});
    QTest::newRow("count as text") << with(mkDrawStop, {{7, "3"}});
    QTest::newRow("name of 13") << with(mkNamesReady, {{4, "АБВГДЕЖЗИЙКЛМ"}});
    QTest::newRow("name with a newline") << with(mkNamesReady, {{4, "А\nБ"}});
    // U+202E turns the direction of the text after it, so a name holding it could disturb whatever
    // is displayed next to it.
    QTest::newRow("name with a bidi mark") << with(mkNamesReady, {{4, QString(QChar(0x202e))}});
    QTest::newRow("name as bytes") << with(mkNamesReady, {{4, QByteArray("AB")}});
    QTest::newRow("hello without a code") << with(mkHello, {{1, 1}, {2, "1"}, {4, "A"}});
    QTest::newRow("hello, code too long")
        << with(mkHello, {{1, 1}, {2, "1"}, {3, QString(17, '1')}, {4, "A"}});
    QTest::newRow("hello, negative version")
        << with(mkHello, {{1, -1}, {2, "1"}, {3, "123456"}, {4, "A"}});
    QTest::newRow("refusal, unknown reason") << with(mkRefusal, {{5, 9}, {1, 1}});
    QTest::newRow("leave, unknown reason") << with(mkLeave, {{5, 0}});
    QTest::newRow("negative seed") << with(mkSeed, {{6, -5}});
    QTest::newRow("digest of 7 bytes") << with(mkDigest, {{10, 1}, {11, QByteArray(7, 'x')}});
    QTest::newRow("digest as a number") << with(mkDigest, {{10, 1}, {11, 12345}});
    // Both halves are valid alone. The decoder has to notice the bytes left after the first map
    // and refuse the whole payload.
    QTest::newRow("two messages in one frame") << with(mkHeartbeat, {}) + with(mkHeartbeat, {});
    // The last byte is the value 2 of key 9. Without it the map still announces three pairs but
    // holds only two and a lone key.
    QTest::newRow("a map cut short") << with(mkRip, {{8, 1}, {9, 2}}).chopped(1);
    // In CBOR the byte 0x81 opens an array of one element, so this is 4000 arrays inside each
    // other with no end. It stays below the 4096-byte limit, so size alone does not rule it out.
    QTest::newRow("deeply nested") << QByteArray(4000, '\x81');
    // The name is valid and unknown keys are skipped, so the size alone must cause the refusal:
    // the 4100 bytes under key 99 already exceed 4096.
    QTest::newRow("over the limit") << with(mkNamesReady, {{4, "A"}, {99, QByteArray(4100, 'x')}});
}

void TstNetProtocol::decoderRefusesWhatIsNotAWholeMessage() {
    QFETCH(QByteArray, payload);
    QVERIFY(!DecodePayload(payload).has_value());
}

void TstNetProtocol::framesAreCutWhereverTheBytesBreak() {
    TMessage rip = Message(mkRip);
    rip.Col = 3;
    rip.Row = 4;
    TMessage names = Message(mkNamesReady);
    names.Name = "ЛЕВ";
    // Frames of different lengths, so that their borders fall at different places within the
    // pieces below.
    const QByteArray stream = EncodeFrame(rip) + EncodeFrame(names) + EncodeFrame(rip);
    // Unknown keys are skipped: a later version may add fields.
    QCborMap extended;
    extended.insert(0, int(mkHeartbeat));
    extended.insert(200, "later");
    const QByteArray extra = Cbor(extended);
    QVERIFY(DecodePayload(extra).has_value());

    // With pieces of one byte even the two-byte length header arrives in halves; with longer ones
    // a piece can hold the end of one frame and the start of the next.
    for (qsizetype cut = 1; cut <= 7; ++cut) {
        TFrameReader reader;
        std::vector<TMessage> got;
        for (qsizetype i = 0; i < stream.size(); i += cut) {
            const QByteArray piece = stream.mid(i, cut);
            reader.Append(piece.constData(), piece.size());
            QByteArray payload;
            // Emptied after every piece: Next gives one frame a call, and the loop ends when the
            // reader needs more bytes.
            while (reader.Next(payload) == TFrameReader::frFrame)
                got.push_back(*DecodePayload(payload));
        }
        // Checked before the elements are used, since QCOMPARE leaves the method on failure and
        // the indexes below need three messages.
        QCOMPARE(got.size(), size_t(3));
        QVERIFY(got[0] == rip && got[1] == names && got[2] == rip);
    }
}

void TstNetProtocol::framesOutsideTheLengthLimitAreRefused() {
    // Lengths 0, 4097 and 65535, high byte first. The size 2 is passed explicitly because a C
    // string would end at the first zero byte. No payload follows, so the header alone must be
    // enough to refuse.
    for (const QByteArray& head :
         {QByteArray("\x00\x00", 2), QByteArray("\x10\x01", 2), QByteArray("\xff\xff", 2)}) {
        TFrameReader reader;
        reader.Append(head.constData(), head.size());
        QByteArray payload;
        QCOMPARE(reader.Next(payload), TFrameReader::frBadFrame);
    }
    TFrameReader reader; // the largest allowed frame waits for all its bytes
    // 0x1000 is 4096, one less than the refused 0x1001 above.
    const QByteArray head("\x10\x00", 2);
    reader.Append(head.constData(), head.size());
    QByteArray payload;
    QCOMPARE(reader.Next(payload), TFrameReader::frNeedMore);
}

void TstNetProtocol::addressesAreReadAsAPlayerTypesThem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<THostPort>>("expected");
    const auto at = [](const char* host, int port) {
        return std::optional<THostPort>(THostPort{host, std::uint16_t(port)});
    };
    // An empty optional stands for text that must be refused.
    const std::optional<THostPort> none;
    QTest::newRow("name") << "kitchen" << at("kitchen", DefaultPort);
    QTest::newRow("name:port") << "kitchen.local:5000" << at("kitchen.local", 5000);
    QTest::newRow("IPv4") << "192.168.1.20" << at("192.168.1.20", DefaultPort);
    // Blanks at the ends are dropped, while one inside is refused below. 65535 is the highest
    // port, and 65536 is refused.
    QTest::newRow("IPv4:port") << " 10.0.0.2:65535 " << at("10.0.0.2", 65535);
    // Without brackets the last group belongs to the address: the 1 here is not port 1, so the
    // default port applies.
    QTest::newRow("bare IPv6") << "fe80::1" << at("fe80::1", DefaultPort);
    QTest::newRow("[IPv6]:port") << "[::1]:47000" << at("::1", 47000);
    QTest::newRow("[IPv6]") << "[2001:db8::5]" << at("2001:db8::5", DefaultPort);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("port zero") << "host:0" << none;
    QTest::newRow("port too big") << "host:65536" << none;
    // A port is digits only. Qt's own number conversion would take the plus sign, so the parser
    // cannot rely on that alone.
    QTest::newRow("port signed") << "host:+80" << none;
    QTest::newRow("colon, no port") << "host:" << none;
    QTest::newRow("no host") << ":80" << none;
    QTest::newRow("blank inside") << "my host" << none;
    QTest::newRow("unclosed bracket") << "[::1:80" << none;
    // Brackets are for IPv6 addresses; a name inside them is refused even with a good port.
    QTest::newRow("bracketed name") << "[host]:80" << none;
    QTest::newRow("bad IPv6") << "1:2:3:4:5:6:7:8:9" << none;
    QTest::newRow("a URL") << "zelvary://host/" << none;
}

void TstNetProtocol::addressesAreReadAsAPlayerTypesThem() {
    QFETCH(QString, text);
    QFETCH(std::optional<THostPort>, expected);
    const auto got = ParseHostPort(text);
    QCOMPARE(got.has_value(), expected.has_value());
    // The comparison above has passed, so expected holds a value here too.
    if (got) {
        QCOMPARE(got->Host, expected->Host);
        QCOMPARE(got->Port, expected->Port);
    }
}

// The program reads an IPv6 address without Qt Network; it takes the same ones Qt Network's
// sockets would connect to.
void TstNetProtocol::ipv6AddressesAsQtNetworkReadsThem_data() {
    // There is no column for the expected result: the test asks QHostAddress, so a new row needs
    // only the address.
    QTest::addColumn<QString>("address");
    for (const char* address : {"::",
                                "::1",
                                "1::",
                                "fe80::1",
                                "FE80::ABCD",
                                "fe80::1%eth0",
                                "fe80::1%1",
                                "2001:db8::5",
                                "1:2:3:4:5:6:7:8",
                                "1:2:3:4:5:6:7::",
                                "::2:3:4:5:6:7:8",
                                "::ffff:192.0.2.1",
                                "1:2:3:4:5:6:1.2.3.4",
                                "64:ff9b::10.0.0.1",
                                "1:2:3:4:5:6:7:8:9",
                                "1:::2",
                                ":::",
                                "12345::1",
                                "g::1",
                                "::1%",
                                "%eth0",
                                "::1.2.3",
                                "::256.1.1.1",
                                "1.2.3.4::",
                                "1:2:3:4:5:6:7",
                                "2001:db8::5::1",
                                "[::1]"})
        QTest::newRow(address) << QString::fromLatin1(address);
}

void TstNetProtocol::ipv6AddressesAsQtNetworkReadsThem() {
    QFETCH(QString, address);
    const bool qt = QHostAddress(address).protocol() == QAbstractSocket::IPv6Protocol;
    // The brackets make the parser take the text as IPv6 or refuse it. A single arg() call does
    // not look into the text it inserts, so the %1 in "fe80::1%1" survives; a second call would
    // replace it.
    const auto bracketed = ParseHostPort(QStringLiteral("[%1]:47000").arg(address));
    QCOMPARE(bracketed.has_value(), qt);
    // The host comes back as typed: "FE80::ABCD" keeps its capitals and "fe80::1%eth0" its zone.
    if (bracketed) QCOMPARE(bracketed->Host, address);
}

void TstNetProtocol::joinCodesAreSixDigits() {
    for (const char* good : {"000000", "123456", "999999"})
        QVERIFY(IsJoinCode(good));
    // The last entry is six full-width digits. Unicode calls them digits, but a code takes only 0
    // to 9, so a check by QChar::isDigit would let them through.
    for (const char* bad : {"", "12345", "1234567", "12345a", " 12345", "１２３４５６"})
        QVERIFY2(!IsJoinCode(QString::fromUtf8(bad)), bad);
    for (int i = 0; i < 50; ++i)
        QVERIFY(IsJoinCode(MakeJoinCode()));

    // The join form: the address first, then the code, each with its own words.
    const TJoinTarget good = ReadJoinForm(" [::1]:5000 ", " 012345 ");
    QVERIFY(good.Where && good.Error.isEmpty());
    QCOMPARE(good.Where->Port, quint16(5000));
    QCOMPARE(ReadJoinForm("host:0", "012345").Error, text::BadAddress("host:0"));
    QCOMPARE(ReadJoinForm("host", "01234").Error, text::BadCode());
    // A bad code leaves Where empty even though the address could be read, so a caller who tests
    // Where cannot go on with half a form.
    QVERIFY(!ReadJoinForm("host", "01234").Where);
}

void TstNetProtocol::theSameSeedDealsTheSameField() {
    TTileGrid a{}, b{}, c{};
    // a and b get separate generators with one seed, so equal grids show that the deal depends on
    // the seed and not on a shared generator.
    TDealRandom ra(42), rb(42), rc(43);
    DealField(a, ra);
    DealField(b, rb);
    DealField(c, rc);
    QVERIFY(a == b);
    QVERIFY(a != c);
    QCOMPARE(std::count(a.begin(), a.end(), tkRoach), InsectsPerSide);
    QCOMPARE(std::count(a.begin(), a.end(), tkFly), InsectsPerSide);
    TDealRandom r(7);
    // 5000 draws over five values give about 1000 each, and 801 to 1199 pass. The seed is fixed,
    // so the counts are the same on every run. Random(5) must stay within 0 to 4, as it indexes
    // this array.
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i)
        ++seen[r.Random(5)];
    for (int n : seen)
        QVERIFY2(n > 800 && n < 1200, "every value about a fifth of the time");
}

void TstNetProtocol::theDigestSeesEveryPartOfTheState() {
    TMatchState base;
    TDealRandom deal(1);
    DealField(base.Grid, deal);
    base.PlayerName = {"А", "Б"};
    const std::uint64_t d = StateDigest(base);
    // Each entry must really alter the base state, or the digests agree and the test fails. That
    // is why the tile at 137 is switched according to what the deal put there.
    const std::vector<std::function<void(TMatchState&)>> changes = {
        [](TMatchState& s) { s.PlayerName[sdRoaches] = "В"; },
        [](TMatchState& s) {
            // "А" and "Б" become "АБ" and an empty name. Joined, the letters are the same, so the
            // digest has to take in where one name ends.
            s.PlayerName = {"АБ", ""};
        },
        [](TMatchState& s) { s.Grid[137] = s.Grid[137] == tkEmpty ? tkUp : tkEmpty; },
        [](TMatchState& s) { s.Energy[sdFlies] -= 1; },
        [](TMatchState& s) { s.CurrentSide = sdFlies; },
        [](TMatchState& s) { s.RipsLeft = 2; },
        [](TMatchState& s) { s.Phase = tpRipping; },
    };
    for (const auto& change : changes) {
        // A fresh copy for each change, so that each difference is tested alone and does not rest
        // on an earlier one.
        TMatchState s = base;
        change(s);
        QVERIFY(StateDigest(s) != d);
    }
    // The same state must give the same digest again, whatever was digested in between.
    QCOMPARE(StateDigest(base), d);
}

QTEST_GUILESS_MAIN(TstNetProtocol)
#include "tst_NetProtocol.moc"
