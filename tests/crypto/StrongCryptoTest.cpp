// The strong form's primitives against libsodium's own published test data
// (its test/default/pwhash_argon2id and aead_xchacha20poly1305 cases and
// their expected outputs), then what the file relies on: a changed byte or
// key is refused and nothing is deciphered, and costs out of range are not
// computed.
#include "crypto/StrongCrypto.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <sodium.h>

#include <cstring>
#include <functional>

namespace {

using namespace StrongCrypto;

// Turns the hex of the published test data into raw bytes; QByteArray::fromHex skips any character
// that is not a hex digit.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Views a QByteArray as the unsigned byte pointer the crypto calls take; it stays valid only while
// the array is neither changed nor destroyed.
const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

struct Argon2Case
{
    const char* password;
    const char* salt; // the first 16 bytes of the case's salt
    quint32 passes;
    // Kept in bytes as libsodium's cases give it; the test divides by 1024 to get the KiB
    // Argon2Params expects.
    quint64 memoryBytes;
    const char* expected;
};

// crypto_pwhash() takes its memory in bytes and uses whole KiB of it.
const Argon2Case kArgon2Cases[] = {
    {"a347ae92bce9f80f6f595a4480fc9c2fe7e7d7148d371e9487d75f5c23008ffae065577a928febd9b1973a5a95073acdbeb6a030cfc0d7"
     "9caa2dc5cd011cef02c08da232d76d52dfbca38ca8dcbd665b17d1665f7cf5fe59772ec909733b24de97d6f58d220b20c60d7c07ec1fd9"
     "3c52c31020300c6c1facd77937a597c7a6",
     "5541fbc995d5c197ba290346d2c559de", 5, 7256678,
     "18acec5d6507739f203d1f5d9f1d862f7c2cdac4f19d2bdff64487e60d969e3ced615337b9eec6ac4461c6ca07f0939741e57c24d0005c"
     "7ea171a0ee1e7348249d135b38f222e4dad7b9a033ed83f5ca27277393e316582033c74affe2566a2bea47f91f0fd9fe49ece7e1f79f3a"
     "d6e9b23e0277c8ecc4b313225748dd2a80f5679534a0700e246a79a49b3f74eb89ec6205fe1eeb941c73b1fcf1"},
    {"b540beb016a5366524d4605156493f9874514a5aa58818cd0c6dfffaa9e90205f17b", "44071f6d181561670bda728d43fb79b4", 1,
     1631659,
     "7fb72409b0987f8190c3729710e98c3f80c5a8727d425fdcde7f3644d467fe973f5b5fee683bd3fce812cb9ae5e9921a2d06c2f1905e4e"
     "839692f2b934b682f11a2fe2b90482ea5dd234863516dba6f52dc0702d324ec77d860c2e181f84472bd7104fedce071ffa93c5309494ad"
     "51623d214447a7b2b1462dc7d5d55a1f6fd5b54ce024118d86f0c6489d16545aaa87b6689dad9f2fb47fda9894f8e12b87d978b483ccd4"
     "cc5fd9595cdc7a818452f915ce2f7df95ec12b1c72e3788d473441d884f9748eb14703c21b45d82fd667b85f5b2d98c13303b3fe762855"
     "31a826b6fc0fe8e3dddecf"},
};

TEST(StrongCrypto, Argon2idGivesLibsodiumsPublishedOutputs)
{
    // Stops the test before any derivation if ready() reports false.
    ASSERT_TRUE(ready());
    for (const Argon2Case& c : kArgon2Cases) {
        const QByteArray password = hex(c.password);
        const QByteArray salt = hex(c.salt);
        const QByteArray expected = hex(c.expected);
        QByteArray out(expected.size(), '\0');
        // Whole KiB only: 7256678 / 1024 gives 7086 and 1631659 / 1024 gives 1593, the remainders
        // dropped as crypto_pwhash drops them; one lane throughout.
        const Argon2Params params{quint32(c.memoryBytes / 1024), c.passes, 1};
        ASSERT_TRUE(argon2id(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()), password.constData(),
                             size_t(password.size()), bytes(salt), params));
        EXPECT_EQ(out.toHex(), expected.toHex());
    }
}

TEST(StrongCrypto, DerivedKeysDependOnPasswordSaltAndCostAlike)
{
    const QByteArray salt(SaltBytes, 's');
    const QByteArray otherSalt(SaltBytes, 't');
    const Argon2Params cheap = cheapestParams();
    GuardedKey a, b, c, d, e;
    ASSERT_TRUE(deriveKey(a, "correct horse", bytes(salt), cheap));
    int waited = 0;
    // Differs from a only by the callback; waited counts its calls, but the test checks just that
    // the key comes out equal to a.
    ASSERT_TRUE(deriveKey(b, "correct horse", bytes(salt), cheap, [&] { ++waited; }));
    ASSERT_TRUE(deriveKey(c, "correct horsf", bytes(salt), cheap));
    ASSERT_TRUE(deriveKey(d, "correct horse", bytes(otherSalt), cheap));
    // Same memory and one lane as cheap, with two passes, so only the pass count differs from a.
    ASSERT_TRUE(deriveKey(e, "correct horse", bytes(salt), Argon2Params{cheap.memoryKiB, 2, 1}));
    EXPECT_TRUE(a == b); // on its own thread or not, the same key
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);
    EXPECT_FALSE(a == e);
}

TEST(StrongCrypto, OnlyCostsInRangeAreComputed)
{
    struct Case
    {
        Argon2Params params;
        bool usable;
    };
    // The limits these cases mark out are memory of 8 KiB to 1024 * 1024 KiB, 1 to 64 passes and
    // exactly one lane; each false case steps one bound out by one, or wraps both to the largest
    // quint32.
    const Case cases[] = {
        {cheapestParams(), true},
        {defaultParams(), true},
        {{1024 * 1024, 64, 1}, true},
        {{7, 1, 1}, false},           // below libsodium's least memory
        {{1024 * 1024 + 1, 1, 1}, false},
        {{8, 0, 1}, false},
        {{8, 65, 1}, false},
        {{64 * 1024, 3, 4}, false},   // libsodium computes one lane
        {{0xffffffffu, 0xffffffffu, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usable(c.params), c.usable) << describe(c.params).toStdString();
    GuardedKey key;
    // deriveKey returns false for costs usable() refuses, here four lanes.
    EXPECT_FALSE(deriveKey(key, "password", bytes(QByteArray(SaltBytes, 's')), Argon2Params{64 * 1024, 3, 4}));
    EXPECT_GE(defaultParams().memoryKiB, 64u * 1024);
    // 64 * 1024 KiB is written as 64 MiB, with the pass and lane counts after it.
    EXPECT_EQ(describe(Argon2Params{64 * 1024, 4, 1}), QStringLiteral("Argon2id (64 MiB, 4 passes, 1 lane)"));
}

// libsodium's aead_xchacha20poly1305 case: its key, nonce (16 bytes given,
// the rest zero), associated data and message, and the ciphertext with tag
// its expected output lists, with and without the associated data.
const char kMessage[] =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be it.";

// A key whose bytes run 0x80, 0x81 and on, one per KeyBytes, the same on each call so a copy can
// be altered in one byte.
GuardedKey aeadKey()
{
    GuardedKey key;
    for (int i = 0; i < KeyBytes; ++i)
        key.data()[i] = static_cast<unsigned char>(0x80 + i);
    return key;
}

// 24 bytes: the 16 bytes the case gives, then eight zero bytes.
const QByteArray kNonce = hex("07000000404142434445464748494a4b0000000000000000");
const QByteArray kAssociated = hex("50515253c0c1c2c3c4c5c6c7");
// 114 ciphertext bytes then the 16-byte tag; the two expected outputs share every ciphertext byte
// and differ only in the tag, as associated data enters only the authentication.
const QByteArray kSealedWithAssociated = hex(
    "453c0693a7407f04ff4c56aedb17a3c0a1afff01174930fc22287c33dbcf0ac8b89ad929530a1bb3ab5e69f24c7f6070c8f840c9abb4f69f"
    "bfc8a7ff5126faeebbb55805ee9c1cf2ce5a57263287aec5780f04ec324c3514122cfc3231fc1a8b718a62863730a2702bb76366116bed09"
    "e0fd5c6d84b6b0c1abaf249d5dd0f7f5a7ea");
const QByteArray kSealedWithout = hex(
    "453c0693a7407f04ff4c56aedb17a3c0a1afff01174930fc22287c33dbcf0ac8b89ad929530a1bb3ab5e69f24c7f6070c8f840c9abb4f69f"
    "bfc8a7ff5126faeebbb55805ee9c1cf2ce5a57263287aec5780f04ec324c3514122cfc3231fc1a8b718a62863730a2702bb76366116bed09"
    "e0fdd4c860b7074be894fac9697399be5cc1");

// Runs `check` with OpenSSL's cipher and then with libsodium's alone.
void bothWays(const std::function<void()>& check)
{
    // Runs the check with OpenSSL first, then with it turned off.
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "libsodium alone" : "OpenSSL's bulk");
        setOpenSslTurnedOff(off);
        check();
    }
    // Leaves OpenSSL turned on again so later tests see the usual setting.
    setOpenSslTurnedOff(false);
}

TEST(StrongCrypto, XChaCha20Poly1305GivesLibsodiumsPublishedOutputs)
{
    bothWays([] {
        const GuardedKey key = aeadKey();
        const size_t length = sizeof kMessage - 1;
        // sizeof counts the terminating NUL, so the message is 114 bytes.
        ASSERT_EQ(length, 114u);
        for (const bool withAssociated : {true, false}) {
            QByteArray data(kMessage, int(length));
            unsigned char tag[TagBytes];
            // Without associated data an empty array is passed, size zero.
            const QByteArray& ad = withAssociated ? kAssociated : QByteArray();
            // seal enciphers data in place and writes the tag apart; the two are joined below to
            // match the published layout.
            ASSERT_TRUE(seal(reinterpret_cast<unsigned char*>(data.data()), length, tag, bytes(ad), size_t(ad.size()),
                             bytes(kNonce), key));
            const QByteArray sealed = data + QByteArray(reinterpret_cast<const char*>(tag), TagBytes);
            EXPECT_EQ(sealed.toHex(), (withAssociated ? kSealedWithAssociated : kSealedWithout).toHex());

            // open deciphers in place with the tag just made, giving back the message.
            ASSERT_TRUE(open(reinterpret_cast<unsigned char*>(data.data()), length, tag, bytes(ad), size_t(ad.size()),
                             bytes(kNonce), key));
            EXPECT_EQ(data, QByteArray(kMessage));
        }
    });
}

// The cipher's wide-vector paths depend on the length: every length around
// their block sizes, up to a whole piece of records, seals as libsodium's
// own XChaCha20-Poly1305 does and opens again.
TEST(StrongCrypto, SealsAsLibsodiumDoesAtEveryLength)
{
    bothWays([] {
        const GuardedKey key = aeadKey();
        // Length 0 seals nothing and still gives a tag over the associated data alone; 65400 is
        // the longest here.
        for (const size_t length : {0, 1, 15, 16, 63, 64, 65, 255, 256, 511, 512, 1023, 4097, 65400}) {
            QByteArray message(int(length), Qt::Uninitialized);
            for (size_t i = 0; i < length; ++i)
                message[int(i)] = char(i * 7 + 3);
            QByteArray theirs = message;
            unsigned char theirTag[TagBytes];
            unsigned long long tagLength = 0;
            // libsodium's detached call is the reference; nullptr is its unused secret nonce.
            ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
                          reinterpret_cast<unsigned char*>(theirs.data()), theirTag, &tagLength, bytes(message), length,
                          bytes(kAssociated), size_t(kAssociated.size()), nullptr, bytes(kNonce), key.data()),
                      0);
            QByteArray ours = message;
            unsigned char ourTag[TagBytes];
            ASSERT_TRUE(seal(reinterpret_cast<unsigned char*>(ours.data()), length, ourTag, bytes(kAssociated),
                             size_t(kAssociated.size()), bytes(kNonce), key));
            EXPECT_EQ(ours, theirs) << length;
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ourTag), TagBytes),
                      QByteArray(reinterpret_cast<const char*>(theirTag), TagBytes))
                << length;
            ASSERT_TRUE(open(reinterpret_cast<unsigned char*>(ours.data()), length, ourTag, bytes(kAssociated),
                             size_t(kAssociated.size()), bytes(kNonce), key))
                << length;
            EXPECT_EQ(ours, message) << length;
        }
    });
}

TEST(StrongCrypto, AnyChangedByteOrWrongKeyIsRefusedAndNothingDeciphered)
{
    bothWays([] {
        const GuardedKey key = aeadKey();
        const size_t length = sizeof kMessage - 1;
        const QByteArray sealed = kSealedWithAssociated;
        // Takes c, ad and nonce by value so each try starts from unchanged bytes; the tag is read
        // from offset 114 of c itself, after the body.
        auto opens = [&](QByteArray c, QByteArray ad, QByteArray nonce, const GuardedKey& k) {
            const bool ok = open(reinterpret_cast<unsigned char*>(c.data()), length, bytes(c) + length, bytes(ad),
                                 size_t(ad.size()), bytes(nonce), k);
            if (!ok) {
                EXPECT_NE(c.left(int(length)), QByteArray(kMessage)) << "a refused message is never deciphered";
            }
            return ok;
        };
        ASSERT_TRUE(opens(sealed, kAssociated, kNonce, key));
        // 0, 57 and 113 lie in the ciphertext body; 114 and 129 are the first and last tag bytes.
        for (int at : {0, 57, 113, 114, 129}) { // body and tag
            QByteArray c = sealed;
            c[at] = char(c[at] ^ 0x01);
            EXPECT_FALSE(opens(c, kAssociated, kNonce, key)) << at;
        }
        QByteArray ad = kAssociated;
        ad[3] = char(ad[3] ^ 0x80);
        EXPECT_FALSE(opens(sealed, ad, kNonce, key));
        QByteArray nonce = kNonce;
        // Index 23 is the nonce's last byte, one of the eight zero bytes.
        nonce[23] = char(nonce[23] ^ 0x01);
        EXPECT_FALSE(opens(sealed, kAssociated, nonce, key));
        GuardedKey other = aeadKey();
        // Flips a bit in the key's last byte, so just one key bit differs from the sealing key.
        other.data()[31] ^= 0x01;
        EXPECT_FALSE(opens(sealed, kAssociated, kNonce, other));
    });
}

} // namespace
