// SPDX-License-Identifier: GPL-3.0-or-later
// Internet play's secret: the invitation code as players type it, the keys and topic derived
// from it, and sealed messages that open only once, only in their own direction, only whole.
#include "net/Invite.h"
#include "net/Sealed.h"

#include <QSet>
#include <QTest>

#include <sodium.h>

#include <cstring>

using namespace zel::net;

namespace {

// Cheap enough for tests; the game's cost is taken once, where its result is pinned.
constexpr TKdfCost TestCost{1, 8192};

TInviteKeys Keys(std::uint32_t code) {
    const auto keys = DeriveInviteKeys(TInvite{code}, TestCost);
    if (!keys) qFatal("no keys");
    return *keys;
}

TSealKey CountingKey() {
    TSealKey key;
    for (int i = 0; i < SealKeyBytes; ++i)
        key[std::size_t(i)] = static_cast<unsigned char>(i);
    return key;
}

// The sealed frame as net/PROTOCOL.md lays it out, built here from libsodium alone: version 1,
// the counter big-endian, then XChaCha20-Poly1305 with the nonce the header right-aligned in
// zeros and the header as additional data.
QByteArray SealByTheBook(const TSealKey& key, std::uint64_t counter, const QByteArray& plain) {
    unsigned char header[9] = {1};
    for (int i = 8; i >= 1; --i, counter >>= 8)
        header[i] = static_cast<unsigned char>(counter);
    unsigned char nonce[24] = {};
    std::memcpy(nonce + 15, header, 9);
    QByteArray out(9 + plain.size() + 16, Qt::Uninitialized);
    std::memcpy(out.data(), header, 9);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(out.data()) + 9, &length,
        reinterpret_cast<const unsigned char*>(plain.constData()), std::size_t(plain.size()),
        header, 9, nullptr, nonce, key.data());
    return out;
}

} // namespace

class TstNetSealed : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(SodiumReady()); }
    void invitesAreReadAsPlayersTypeThem_data();
    void invitesAreReadAsPlayersTypeThem();
    void invitesAreShownInThreeGroups();
    void freshInvitesCoverTheWholeRange();
    void theGamesCostGivesTheKnownTopic();
    void keysDependOnTheCodeAndTheDirection();
    void sealedFramesAreLaidOutAsDocumented();
    void messagesComeBackWholeUpToTheLimit_data();
    void messagesComeBackWholeUpToTheLimit();
    void aWrongCodeOpensNothing();
    void everyTamperedByteIsRejected();
    void replaysAreDroppedAndReflectionsRejected();
    void countersMayJumpButNeverGoBack();
    void shortLongAndForeignFramesAreRejected_data();
    void shortLongAndForeignFramesAreRejected();
};

void TstNetSealed::invitesAreReadAsPlayersTypeThem_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("number"); // -1: refused
    const struct {
        const char* Name;
        QString Typed;
        qint64 Number;
    } cases[] = {
        {"shown", "482-917-305", 482917305},
        {"bare digits", "482917305", 482917305},
        {"spaces", "482 917 305", 482917305},
        {"surrounding spaces", "  482-917-305\t", 482917305},
        {"spaced dashes", "482 - 917 - 305", 482917305},
        {"other grouping", "4829-17305", 482917305},
        {"leading zeros", "000-000-007", 7},
        {"en dash from a chat", QString::fromUtf8("482–917–305"), 482917305},
        {"no-break spaces", QString::fromUtf8("482\u00a0917\u00a0305"), 482917305},
        {"all nines", "999999999", 999999999},
        {"empty", "", -1},
        {"eight digits", "482-917-30", -1},
        {"ten digits", "482-917-3051", -1},
        {"the old six-digit code", "123456", -1},
        {"leading dash", "-482917305", -1},
        {"trailing dash", "482917305-", -1},
        {"a letter", "482-9l7-305", -1},
        {"a dot", "482.917.305", -1},
        {"a plus", "+482917305", -1},
        {"Arabic-Indic digits", QString::fromUtf8("٤٨٢٩١٧٣٠٥"), -1},
        {"fullwidth digits", QString::fromUtf8("４８２９１７３０５"), -1},
        {"a digit past overflow", "99999999999999999999", -1},
    };
    for (const auto& c : cases)
        QTest::newRow(c.Name) << c.Typed << c.Number;
}

void TstNetSealed::invitesAreReadAsPlayersTypeThem() {
    QFETCH(QString, typed);
    QFETCH(qint64, number);
    const auto invite = ParseInvite(typed);
    QCOMPARE(invite.has_value(), number >= 0);
    if (invite) QCOMPARE(qint64(invite->Number), number);
}

void TstNetSealed::invitesAreShownInThreeGroups() {
    QCOMPARE(TInvite{482917305}.Shown(), QStringLiteral("482-917-305"));
    QCOMPARE(TInvite{7}.Shown(), QStringLiteral("000-000-007"));
    QCOMPARE(TInvite{7}.Digits(), QStringLiteral("000000007"));
}

// Every code as likely: nine digits, each place taking every digit, read back as drawn.
void TstNetSealed::freshInvitesCoverTheWholeRange() {
    QSet<std::uint32_t> seen;
    std::array<std::array<bool, 10>, InviteDigits> digitAt{};
    for (int i = 0; i < 2000; ++i) {
        const TInvite invite = MakeInvite();
        QVERIFY(invite.Number < InviteCodes);
        QCOMPARE(ParseInvite(invite.Shown()), std::optional(invite));
        seen.insert(invite.Number);
        const QString digits = invite.Digits();
        for (int place = 0; place < InviteDigits; ++place)
            digitAt[std::size_t(place)][std::size_t(digits[place].unicode() - u'0')] = true;
    }
    QVERIFY(seen.size() >= 1995); // a repeat among 2000 of 10^9 is rare; many are a fault
    for (const auto& place : digitAt)
        for (bool digit : place)
            QVERIFY(digit);
}

// Two versions of the game must derive the same topic and keys from the same code: the
// derivation at the game's own cost is pinned here (its keys give the topic's bytes too).
void TstNetSealed::theGamesCostGivesTheKnownTopic() {
    const auto keys = DeriveInviteKeys(TInvite{482917305});
    QVERIFY(keys);
    QCOMPARE(keys->Topic, QByteArray("zelvary/1/27ee63dc894349b12530d78114812ceb"));
    QCOMPARE(keys->Inbound(true), keys->Topic + "/to-host");
    QCOMPARE(keys->Outbound(false), keys->Topic + "/to-host");
    QCOMPARE(keys->Inbound(false), keys->Topic + "/to-guest");
}

void TstNetSealed::keysDependOnTheCodeAndTheDirection() {
    const TInviteKeys a = Keys(482917305);
    const TInviteKeys again = Keys(482917305);
    const TInviteKeys b = Keys(482917306);
    QCOMPARE(again.Topic, a.Topic);
    QVERIFY(again.Keys == a.Keys);
    QVERIFY(b.Topic != a.Topic);
    QVERIFY(b.Keys[drHostToGuest] != a.Keys[drHostToGuest]);
    QVERIFY(b.Keys[drGuestToHost] != a.Keys[drGuestToHost]);
    QVERIFY(a.Keys[drHostToGuest] != a.Keys[drGuestToHost]);
    QVERIFY(!a.Topic.contains("482917305"));
    QVERIFY(QByteArray(reinterpret_cast<const char*>(a.Keys[0].data()), SealKeyBytes).toHex() !=
            a.Topic.mid(10));                                  // the topic tells nothing of a key
    QVERIFY(!DeriveInviteKeys(TInvite{1}, TKdfCost{0, 8192})); // below Argon2id's minimum
}

// The bytes of one sealed frame: the layout, the cipher and the nonce are what the protocol
// document says, and the counter starts at 1.
void TstNetSealed::sealedFramesAreLaidOutAsDocumented() {
    TSealer sealer(CountingKey());
    const QByteArray plain = QByteArray::fromHex("0009a1016952495014");
    const QByteArray sealed = *sealer.Seal(plain);
    QCOMPARE(sealed.toHex(),
             QByteArray("010000000000000001ba487314b016562311de7dde3eb3795bec8751dba7e60767d8"));
    QCOMPARE(sealed, SealByTheBook(CountingKey(), 1, plain));
    QCOMPARE(*sealer.Seal(plain), SealByTheBook(CountingKey(), 2, plain));
    QCOMPARE(sealer.LastCounter(), 2u);
}

void TstNetSealed::messagesComeBackWholeUpToTheLimit_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("a name") << 40;
    QTest::newRow("the limit") << MaxSealedPlainBytes;
}

void TstNetSealed::messagesComeBackWholeUpToTheLimit() {
    QFETCH(int, size);
    const TInviteKeys keys = Keys(482917305);
    TSealer sealer(keys.Keys[drHostToGuest]);
    TOpener opener(keys.Keys[drHostToGuest]);
    QByteArray plain(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        plain[i] = char(i * 7 + 3);
    const QByteArray sealed = *sealer.Seal(plain);
    QCOMPARE(sealed.size(), size + SealOverheadBytes);
    if (size > 8) QVERIFY(!sealed.contains(plain.left(8)));
    QByteArray opened;
    QCOMPARE(opener.Open(sealed, opened), TOpener::orOpened);
    QCOMPARE(opened, plain);
    QVERIFY(!sealer.Seal(QByteArray(MaxSealedPlainBytes + 1, 'x')));
}

void TstNetSealed::aWrongCodeOpensNothing() {
    TSealer sealer(Keys(482917305).Keys[drHostToGuest]);
    TOpener opener(Keys(482917350).Keys[drHostToGuest]);
    QByteArray opened = "left over";
    QCOMPARE(opener.Open(*sealer.Seal("ПЕТЯ"), opened), TOpener::orRejected);
    QVERIFY(opened.isEmpty());
    QCOMPARE(opener.Rejected(), 1u);
    QCOMPARE(opener.LastCounter(), 0u);
}

// Every byte of a frame, the version, the counter, the ciphertext and the tag alike, is
// covered: any one changed and the frame is rejected without moving the counter.
void TstNetSealed::everyTamperedByteIsRejected() {
    const TSealKey key = CountingKey();
    TSealer sealer(key);
    TOpener opener(key);
    const QByteArray sealed = *sealer.Seal("rip 3 4");
    QByteArray opened;
    for (int at = 0; at < sealed.size(); ++at)
        for (unsigned char flip : {0x01, 0x80}) {
            QByteArray tampered = sealed;
            tampered[at] = char(tampered[at] ^ flip);
            QVERIFY2(opener.Open(tampered, opened) == TOpener::orRejected,
                     qPrintable(QStringLiteral("byte %1").arg(at)));
            QVERIFY(opened.isEmpty());
        }
    QCOMPARE(opener.Rejected(), quint64(2 * sealed.size()));
    QCOMPARE(opener.LastCounter(), 0u);
    QCOMPARE(opener.Open(sealed, opened), TOpener::orOpened);
    QCOMPARE(opened, QByteArray("rip 3 4"));
}

// A message sent again is dropped quietly, once or later; one of ours sent back to us (the
// guest's to the guest) never opens, nor the other side's own message on our opener.
void TstNetSealed::replaysAreDroppedAndReflectionsRejected() {
    const TInviteKeys keys = Keys(111222333);
    TSealer hostOut(keys.Keys[drHostToGuest]);
    TSealer guestOut(keys.Keys[drGuestToHost]);
    TOpener guestIn(keys.Keys[drHostToGuest]);
    TOpener hostIn(keys.Keys[drGuestToHost]);
    const QByteArray first = *hostOut.Seal("seed");
    const QByteArray second = *hostOut.Seal("names");
    QByteArray opened;
    QCOMPARE(guestIn.Open(first, opened), TOpener::orOpened);
    QCOMPARE(guestIn.Open(first, opened), TOpener::orDuplicate);
    QVERIFY(opened.isEmpty());
    QCOMPARE(guestIn.Open(second, opened), TOpener::orOpened);
    QCOMPARE(guestIn.Open(first, opened), TOpener::orDuplicate);
    QCOMPARE(guestIn.Duplicates(), 2u);
    QCOMPARE(guestIn.Rejected(), 0u);

    const QByteArray guests = *guestOut.Seal("rip");
    QCOMPARE(guestIn.Open(guests, opened), TOpener::orRejected); // reflected to its sender
    QCOMPARE(hostIn.Open(first, opened), TOpener::orRejected);   // the host's own, back to it
    QCOMPARE(hostIn.Open(guests, opened), TOpener::orOpened);
    QCOMPARE(opened, QByteArray("rip"));
}

// A later layer resends after an outage: a gap is taken, anything at or below the last
// accepted counter is not.
void TstNetSealed::countersMayJumpButNeverGoBack() {
    const TSealKey key = CountingKey();
    QByteArray opened;
    TOpener opener(key);
    QCOMPARE(opener.Open(SealByTheBook(key, 5, "e"), opened), TOpener::orOpened);
    QCOMPARE(opener.Open(SealByTheBook(key, 3, "c"), opened), TOpener::orDuplicate);
    QCOMPARE(opener.Open(SealByTheBook(key, 5, "E"), opened), TOpener::orDuplicate);
    QCOMPARE(opener.Open(SealByTheBook(key, 6, "f"), opened), TOpener::orOpened);
    QCOMPARE(opener.Open(SealByTheBook(key, UINT64_MAX, "z"), opened), TOpener::orOpened);
    QCOMPARE(opener.Open(SealByTheBook(key, 7, "g"), opened), TOpener::orDuplicate);
    QCOMPARE(opener.LastCounter(), UINT64_MAX);
    QCOMPARE(opener.Open(SealByTheBook(key, 0, "0"), opened), TOpener::orDuplicate);
}

void TstNetSealed::shortLongAndForeignFramesAreRejected_data() {
    const TSealKey key = CountingKey();
    QTest::addColumn<QByteArray>("frame");
    const QByteArray authentic = SealByTheBook(key, 1, "ok");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray(1, '\1');
    QTest::newRow("a header alone") << authentic.left(SealHeaderBytes);
    QTest::newRow("one byte short of a tag") << authentic.left(SealOverheadBytes - 1);
    QTest::newRow("cut in the tag") << authentic.left(authentic.size() - 1);
    QTest::newRow("a byte added") << authentic + '\0';
    QTest::newRow("authentic but over the limit")
        << SealByTheBook(key, 1, QByteArray(MaxSealedPlainBytes + 1, 'x'));
    QByteArray version2 = SealByTheBook(key, 1, "ok");
    version2[0] = 2;
    QTest::newRow("another version") << version2;
    QTest::newRow("zeros") << QByteArray(64, '\0');
    QTest::newRow("plain text") << QByteArray("{\"name\":\"ПЕТЯ\",\"rip\":[3,4]}");
}

void TstNetSealed::shortLongAndForeignFramesAreRejected() {
    QFETCH(QByteArray, frame);
    TOpener opener(CountingKey());
    QByteArray opened;
    QCOMPARE(opener.Open(frame, opened), TOpener::orRejected);
    QVERIFY(opened.isEmpty());
    QCOMPARE(opener.Rejected(), 1u);
    QCOMPARE(opener.Open(SealByTheBook(CountingKey(), 1, "ok"), opened), TOpener::orOpened);
}

QTEST_GUILESS_MAIN(TstNetSealed)
#include "tst_NetSealed.moc"
