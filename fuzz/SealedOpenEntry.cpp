// SPDX-License-Identifier: GPL-3.0-or-later
// Internet play's sealed messages, opened as they arrive from a relay or a peer: anything
// anyone may send, mixed with frames really sealed for us, resent, reordered, held back,
// tampered with or cut.
//
// Layout of an input: a sequence of steps, each one byte (its low three bits the kind) and what
// that kind reads from the following bytes:
//   0 raw:     a 2-byte length (modulo MaxSealedBytes + 64), then that many bytes, as a frame
//   1 seal:    a 2-byte length (modulo MaxSealedPlainBytes + 2) of plain text, sealed and sent
//   2 hold:    as seal, but the frame is held back
//   3 release: a byte picking one held frame, sent now
//   4 resend:  a byte picking one frame sent before, sent again
//   5 tamper:  a byte picking a sent frame, a 2-byte position and a non-zero mask to XOR there
//   6 cut:     a byte picking a sent frame, a 2-byte length it is cut to or padded to with zeros
//   7 wrong:   a frame sealed in the other direction (our own, reflected back)
// The text bytes are taken from the input in turn, zeros once it runs out.
//
// Checked after every frame, for our opener and for one with the other direction's key alike:
// the frame is judged as a plain reference of the documented layout on libsodium judges it
// (opened exactly when authentic with a counter above the last opened, a duplicate when
// authentic and not newer, rejected otherwise), the counts add up, the last counter never goes
// back; each new frame of ours opens as it was sealed, and none of ours opens in the other
// direction.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntries.h"

#include "net/Sealed.h"

#include <QByteArray>

#include <sodium.h>

#include <cstring>

#include <map>
#include <vector>

namespace zel::fuzz {

namespace {

using namespace zel::net;

struct TInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    bool Done() const { return At >= Size; }
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    unsigned Word() { return unsigned(Byte()) << 8 | Byte(); }
    QByteArray Bytes(unsigned n) {
        QByteArray b(qsizetype(n), '\0');
        for (unsigned i = 0; i < n; ++i)
            b[qsizetype(i)] = char(Byte());
        return b;
    }
};

TSealKey KeyFilled(unsigned char with) {
    TSealKey key;
    key.fill(with);
    return key;
}

struct TSent {
    QByteArray Frame;
    QByteArray Plain;
    std::uint64_t Counter;
};

// The opener as net/PROTOCOL.md states it, on libsodium alone. It judges a frame by its bytes,
// not by where it came from: libFuzzer learns the bytes of real frames from the comparisons it
// watches and may send one sealed in another run, with a counter still ahead.
class TReference {
  public:
    explicit TReference(const TSealKey& key) : Key(key) {}

    TOpener::TResult Open(const QByteArray& frame, QByteArray& plain) {
        plain.clear();
        const auto* in = reinterpret_cast<const unsigned char*>(frame.constData());
        if (frame.size() < 25 || frame.size() > 4123 || in[0] != 1) {
            ++Rejected;
            return TOpener::orRejected;
        }
        unsigned char nonce[24] = {};
        std::memcpy(nonce + 15, in, 9);
        QByteArray opened(frame.size() - 25, '\0');
        unsigned long long length = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(opened.data()), &length, nullptr, in + 9,
                std::size_t(frame.size() - 9), in, 9, nonce, Key.data()) != 0) {
            ++Rejected;
            return TOpener::orRejected;
        }
        std::uint64_t counter = 0;
        for (int i = 1; i <= 8; ++i)
            counter = (counter << 8) | in[i];
        if (counter <= Last) {
            ++Duplicates;
            return TOpener::orDuplicate;
        }
        Last = counter;
        plain = opened;
        return TOpener::orOpened;
    }

    void Check(const TOpener& opener) const {
        ZEL_FUZZ_CHECK(opener.LastCounter() == Last, "the last counter as expected");
        ZEL_FUZZ_CHECK(opener.Rejected() == Rejected && opener.Duplicates() == Duplicates,
                       "every dropped frame counted once, by its kind");
    }

  private:
    TSealKey Key;
    std::uint64_t Last = 0;
    std::uint64_t Rejected = 0;
    std::uint64_t Duplicates = 0;
};

void OpenBoth(TOpener& opener, TReference& reference, const QByteArray& frame, QByteArray& plain) {
    QByteArray expected;
    const TOpener::TResult want = reference.Open(frame, expected);
    ZEL_FUZZ_CHECK(opener.Open(frame, plain) == want, "the frame is judged as documented");
    ZEL_FUZZ_CHECK(plain == expected, "an opened frame as sealed, nothing of a dropped one");
    reference.Check(opener);
}

class TRun {
  public:
    void Feed(const QByteArray& frame) {
        QByteArray plain;
        const auto ours = Ours.find(frame);
        const bool fresh = ours != Ours.end() && ours->second.Counter > Opener.LastCounter();
        OpenBoth(Opener, Model, frame, plain);
        if (fresh)
            ZEL_FUZZ_CHECK(plain == ours->second.Plain, "a new frame of ours opens");
        else if (ours != Ours.end())
            ZEL_FUZZ_CHECK(plain.isEmpty(), "an old one is dropped");
        // Our own frames never open with the other direction's key, nor its frames with ours.
        OpenBoth(Reflected, ReflectedModel, frame, plain);
        if (ours != Ours.end()) ZEL_FUZZ_CHECK(plain.isEmpty(), "no reflection of ours opens");
        Sent.push_back(frame);
    }

    std::optional<TSent> Seal(TInput& in) {
        const unsigned n = in.Word() % unsigned(MaxSealedPlainBytes + 2);
        const QByteArray plain = in.Bytes(n);
        const std::uint64_t before = Sealer.LastCounter();
        const auto frame = Sealer.Seal(plain);
        if (n > unsigned(MaxSealedPlainBytes)) {
            ZEL_FUZZ_CHECK(!frame && Sealer.LastCounter() == before,
                           "an oversized text is refused");
            return std::nullopt;
        }
        ZEL_FUZZ_CHECK(frame && frame->size() == qsizetype(n) + SealOverheadBytes,
                       "a text within the limit is sealed");
        ZEL_FUZZ_CHECK(Sealer.LastCounter() == before + 1, "counters go up by one");
        const TSent sent{*frame, plain, Sealer.LastCounter()};
        Ours.emplace(sent.Frame, sent);
        return sent;
    }

    void Step(TInput& in) {
        switch (in.Byte() & 7) {
        case 0:
            Feed(in.Bytes(in.Word() % unsigned(MaxSealedBytes + 64)));
            break;
        case 1:
            if (const auto sent = Seal(in)) Feed(sent->Frame);
            break;
        case 2:
            if (const auto sent = Seal(in)) Held.push_back(sent->Frame);
            break;
        case 3:
            if (!Held.empty()) {
                const std::size_t i = in.Byte() % Held.size();
                const QByteArray frame = Held[i];
                Held.erase(Held.begin() + std::ptrdiff_t(i));
                Feed(frame);
            }
            break;
        case 4:
            if (!Sent.empty()) Feed(QByteArray(Sent[in.Byte() % Sent.size()]));
            break;
        case 5:
            if (!Sent.empty()) {
                QByteArray frame = Sent[in.Byte() % Sent.size()];
                const unsigned at = in.Word();
                const std::uint8_t mask = in.Byte() | 1;
                if (!frame.isEmpty()) frame[qsizetype(at % unsigned(frame.size()))] ^= char(mask);
                Feed(frame);
            }
            break;
        case 6:
            if (!Sent.empty()) {
                QByteArray frame = Sent[in.Byte() % Sent.size()];
                frame.resize(qsizetype(in.Word() % unsigned(MaxSealedBytes + 64)), '\0');
                Feed(frame);
            }
            break;
        case 7: {
            const auto frame = Backwards.Seal(in.Bytes(in.Byte()));
            ZEL_FUZZ_CHECK(frame.has_value(), "a short text is sealed");
            Feed(*frame);
            break;
        }
        }
    }

  private:
    TSealer Sealer{KeyFilled(0x5a)};
    TSealer Backwards{KeyFilled(0xa5)};
    TOpener Opener{KeyFilled(0x5a)};
    TOpener Reflected{KeyFilled(0xa5)};
    TReference Model{KeyFilled(0x5a)};
    TReference ReflectedModel{KeyFilled(0xa5)};
    std::map<QByteArray, TSent> Ours;
    std::vector<QByteArray> Held;
    std::vector<QByteArray> Sent;
};

} // namespace

int FuzzSealedOpen(const std::uint8_t* data, std::size_t size) {
    TInput in{data, size};
    TRun run;
    for (int steps = 0; !in.Done() && steps < 256; ++steps)
        run.Step(in);
    return 0;
}

} // namespace zel::fuzz
