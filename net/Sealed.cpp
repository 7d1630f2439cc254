// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Sealed.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

namespace zel::net {

namespace {

// Fixed for the application: the same code must give both sides the same keys. It keeps a
// table computed for another program's use of Argon2id from serving for ours.
constexpr unsigned char AppSalt[crypto_pwhash_SALTBYTES] = {'z', 'e', 'l', 'v', 'a', 'r', 'y', '-',
                                                            'i', 'n', 'v', 'i', 't', 'e', '/', '1'};
static_assert(sizeof(AppSalt) == 16);

// Subkeys of the derived master key, by number, under one context.
constexpr char KdfContext[crypto_kdf_CONTEXTBYTES + 1] = "zelvary1";
enum : std::uint64_t { skTopic = 1, skHostToGuest = 2, skGuestToHost = 3 };
constexpr int TopicBytes = 16;

// Writes from the low byte backwards, so the result is big-endian whatever the machine: 258
// becomes six zero bytes, then 1, 2.
void PutCounter(unsigned char* at, std::uint64_t counter) {
    for (int i = 7; i >= 0; --i, counter >>= 8)
        at[i] = static_cast<unsigned char>(counter & 0xff);
}

// Undoes PutCounter: the first byte read ends up highest, so 1, 2 in the last two places give 1 *
// 256 + 2 = 258.
std::uint64_t GetCounter(const unsigned char* at) {
    std::uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter = (counter << 8) | at[i];
    return counter;
}

// The counter is unique per key, so it makes the nonce; the header is authenticated with the
// message.
using TNonce = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;
TNonce NonceOf(const unsigned char* header) {
    TNonce nonce{};
    // The 9 header bytes fill the end of the 24-byte nonce: bytes 0 to 14 stay zero, 15 is the
    // version, 16 to 23 the counter.
    std::memcpy(nonce.data() + nonce.size() - SealHeaderBytes, header, SealHeaderBytes);
    return nonce;
}

static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == SealTagBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == SealKeyBytes);

} // namespace

bool SodiumReady() {
    // A static local is initialised once even when threads race here, and sodium_init returns 1
    // when the library was already set up, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

TInvite MakeInvite() {
    if (!SodiumReady()) std::abort(); // a code from a broken random source would be guessable
    return TInvite{randombytes_uniform(InviteCodes)};
}

// The host's inbound topic is the guest's outbound one: Outbound(false) is Inbound(true), ending
// in /to-host.
QByteArray TInviteKeys::Inbound(bool host) const {
    return Topic + (host ? "/to-host" : "/to-guest");
}

QByteArray TInviteKeys::Outbound(bool host) const {
    return Inbound(!host);
}

std::optional<TInviteKeys> DeriveInviteKeys(const TInvite& code, const TKdfCost& cost) {
    if (!SodiumReady()) return std::nullopt;
    const QByteArray digits = code.Digits().toLatin1();
    unsigned char master[crypto_kdf_KEYBYTES];
    static_assert(crypto_kdf_KEYBYTES == 32);
    if (crypto_pwhash(master, sizeof master, digits.constData(), digits.size(), AppSalt,
                      cost.Passes, cost.MemoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    TInviteKeys keys;
    unsigned char topic[TopicBytes];
    crypto_kdf_derive_from_key(topic, sizeof topic, skTopic, KdfContext, master);
    crypto_kdf_derive_from_key(keys.Keys[drHostToGuest].data(), SealKeyBytes, skHostToGuest,
                               KdfContext, master);
    crypto_kdf_derive_from_key(keys.Keys[drGuestToHost].data(), SealKeyBytes, skGuestToHost,
                               KdfContext, master);
    // The master key would yield all three subkeys again, so it is wiped once the last is made;
    // sodium_memzero is not optimised away as a plain memset may be.
    sodium_memzero(master, sizeof master);
    keys.Topic =
        "zelvary/1/" + QByteArray(reinterpret_cast<const char*>(topic), TopicBytes).toHex();
    return keys;
}

TSealer::TSealer(const TSealKey& key) : Key(key) {
    SodiumReady();
}

TSealer::~TSealer() {
    sodium_memzero(Key.data(), Key.size());
}

std::optional<QByteArray> TSealer::Seal(QByteArrayView plain) {
    // At UINT64_MAX the next increment would wrap to 0 and later repeat nonces under the same key,
    // which breaks this cipher. A refusal leaves Counter unchanged.
    if (plain.size() > MaxSealedPlainBytes || Counter == UINT64_MAX) return std::nullopt;
    QByteArray sealed(SealOverheadBytes + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = SealVersion;
    // Incremented before use: the first message carries 1, above the 0 a new TOpener starts from.
    PutCounter(out + 1, ++Counter);
    const TNonce nonce = NonceOf(out);
    unsigned long long length = 0;
    // The header goes in as associated data, so altering it fails authentication. Ciphertext and
    // tag fill the rest of the buffer exactly: 100 plain bytes make 9 + 100 + 16 = 125.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + SealHeaderBytes, &length, reinterpret_cast<const unsigned char*>(plain.data()),
        std::size_t(plain.size()), out, SealHeaderBytes, nullptr, nonce.data(), Key.data());
    return sealed;
}

TOpener::TOpener(const TSealKey& key) : Key(key) {
    SodiumReady();
}

TOpener::~TOpener() {
    sodium_memzero(Key.data(), Key.size());
}

TOpener::TResult TOpener::Open(QByteArrayView sealed, QByteArray& plain) {
    plain.clear();
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    // The length test comes first, so in[0] is not read from an empty or short message.
    if (sealed.size() < SealOverheadBytes || sealed.size() > MaxSealedBytes ||
        in[0] != SealVersion) {
        ++RejectedCount;
        return orRejected;
    }
    const TNonce nonce = NonceOf(in);
    // Decrypted apart from `plain`, which stays empty for a rejected or duplicate message.
    QByteArray opened(sealed.size() - SealOverheadBytes, Qt::Uninitialized);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(opened.data()), &length, nullptr, in + SealHeaderBytes,
            std::size_t(sealed.size() - SealHeaderBytes), in, SealHeaderBytes, nonce.data(),
            Key.data()) != 0) {
        ++RejectedCount;
        return orRejected;
    }
    const std::uint64_t counter = GetCounter(in + 1);
    // Compared only after authentication, so a forged header cannot move Counter. Gaps are fine:
    // after 5, 8 opens, and 6 or 7 arriving later count as duplicates.
    if (counter <= Counter) {
        ++DuplicateCount;
        return orDuplicate;
    }
    Counter = counter;
    plain = std::move(opened);
    return orOpened;
}

} // namespace zel::net
