#include "crypto/TdesBitslice.h"
#include "crypto/TdesCipher.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

void setKeys(TdesCipher& c, const char* k1, const char* k2, const char* k3, const char* iv)
{
    c.desReset();
    c.setCipherKey(QLatin1String(k1));
    c.setCipherKey2(QLatin1String(k2));
    c.setCipherKey3(QLatin1String(k3));
    c.setInitVector(QLatin1String(iv));
}

// With a zero plaintext block, CFB yields E(IV): published single-block
// answers can be checked through the vector.
TEST(TdesCipher, PublishedBlockAnswers)
{
    struct Case {
        const char *k1, *k2, *k3, *block, *expect;
    } cases[] = {
        // Variable-plaintext answers for the all-parity key (EDE collapses to DES).
        {"0101010101010101", "0101010101010101", "0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
        {"0101010101010101", "0101010101010101", "0101010101010101", "4000000000000000", "dd7f121ca5015619"},
        {"0101010101010101", "0101010101010101", "0101010101010101", "2000000000000000", "2e8653104f3834ea"},
        // Three distinct keys: "The qufck brown fox jump" block by block.
        {"0123456789ABCDEF", "23456789ABCDEF01", "456789ABCDEF0123", "5468652071756663", "a826fd8ce53b855f"},
        {"0123456789ABCDEF", "23456789ABCDEF01", "456789ABCDEF0123", "6b2062726f776e20", "cce21c8112256fe6"},
        {"0123456789ABCDEF", "23456789ABCDEF01", "456789ABCDEF0123", "666f78206a756d70", "68d5c05dd9b6b900"},
    };
    for (const Case& c : cases) {
        TdesCipher cipher;
        setKeys(cipher, c.k1, c.k2, c.k3, c.block);
        QByteArray data(8, '\0');
        ASSERT_EQ(cipher.encryptString(data, 8), 0);
        EXPECT_EQ(data.toHex(), QByteArray(c.expect)) << c.block;
        ASSERT_EQ(cipher.decryptString(data, 8), 0) << "feedback continues after a block";
    }
}

// CFB-64 built by hand from the raw three-key block cipher, to compare a
// long multi-call stream against.
QByteArray referenceCfb(const QByteArray& key24, QByteArray iv, const QByteArray& plain)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr,
                       reinterpret_cast<const unsigned char*>(key24.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out = plain;
    for (int i = 0; i < plain.size(); i += 8) {
        unsigned char ks[8];
        int n = 0;
        EVP_EncryptUpdate(ctx, ks, &n, reinterpret_cast<const unsigned char*>(iv.constData()), 8);
        for (int j = 0; j < 8; ++j)
            out[i + j] = char(plain[i + j] ^ ks[j]);
        iv = out.mid(i, 8);
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

TEST(TdesCipher, StreamContinuesAcrossCallsAndMatchesReference)
{
    const char *k1 = "0123456789abcdef", *k2 = "fedcba9876543210", *k3 = "89abcdef01234567",
               *iv = "1122334455667788";
    QByteArray plain;
    for (int i = 0; i < 2616 * 3; ++i)
        plain.append(char(i * 7 + 3));
    const QByteArray expected = referenceCfb(hex(k1) + hex(k2) + hex(k3), hex(iv), plain);

    TdesCipher c;
    setKeys(c, k1, k2, k3, iv);
    QByteArray out;
    for (int r = 0; r < 3; ++r) {
        QByteArray rec = plain.mid(r * 2616, 2616);
        ASSERT_EQ(c.encryptString(rec, rec.size()), 0);
        out += rec;
    }
    EXPECT_EQ(out, expected);

    // Deciphering: one call per record, then the parallel path on the whole.
    c.desReset();
    QByteArray back;
    for (int r = 0; r < 3; ++r) {
        QByteArray rec = out.mid(r * 2616, 2616);
        ASSERT_EQ(c.decryptString(rec, rec.size()), 0);
        back += rec;
    }
    EXPECT_EQ(back, plain);

    // Any point of the stream can be deciphered on its own, starting from
    // the ciphertext block before it as the vector.
    TdesCipher later;
    setKeys(later, k1, k2, k3, out.mid(2616 - 8, 8).toHex().constData());
    QByteArray rest = out.mid(2616);
    ASSERT_EQ(later.decryptString(rest, rest.size()), 0);
    EXPECT_EQ(rest, plain.mid(2616));

    // The same from a set-up cipher: jump to the third record, then back to
    // the start of the stream, out of order.
    const QByteArray before = out.mid(2 * 2616 - 8, 8);
    c.setFeedback(reinterpret_cast<const unsigned char*>(before.constData()));
    QByteArray third = out.mid(2 * 2616, 2616);
    ASSERT_EQ(c.decryptString(third, third.size()), 0);
    EXPECT_EQ(third, plain.mid(2 * 2616));
    c.desReset();
    QByteArray first = out.left(2616);
    ASSERT_EQ(c.decryptString(first, first.size()), 0);
    EXPECT_EQ(first, plain.left(2616));
}

TEST(TdesCipher, RefusalsTransformNothing)
{
    const QByteArray original("0123456789abcdef0123");
    struct Case {
        const char* name;
        const char* k1;
        const char* iv;
        int count;
    } cases[] = {
        {"key too short", "0123456789abcde", "1122334455667788", 8},
        {"key not hex", "0123456789abcdeg", "1122334455667788", 8},
        {"vector missing", "0123456789abcdef", "", 8},
        {"count not a multiple of 8", "0123456789abcdef", "1122334455667788", 12},
        {"count past the text", "0123456789abcdef", "1122334455667788", 24},
        {"negative count", "0123456789abcdef", "1122334455667788", -8},
    };
    for (const Case& c : cases) {
        TdesCipher cipher;
        setKeys(cipher, c.k1, "fedcba9876543210", "89abcdef01234567", c.iv);
        QByteArray text = original;
        EXPECT_NE(cipher.encryptString(text, c.count), 0) << c.name;
        EXPECT_EQ(text, original) << c.name;
        EXPECT_NE(cipher.decryptString(text, c.count), 0) << c.name;
        EXPECT_EQ(text, original) << c.name;
    }
    // Keys read back exactly as set, valid or not.
    TdesCipher cipher;
    cipher.setCipherKey2(QStringLiteral("ABCdef0123456789"));
    cipher.setCipherKey3(QStringLiteral("xyz"));
    EXPECT_EQ(cipher.cipherKey2(), QStringLiteral("ABCdef0123456789"));
    EXPECT_EQ(cipher.cipherKey3(), QStringLiteral("xyz"));
}

// The many-blocks decipher must give exactly what the usual cipher gives, for
// streams shorter and longer than its 512 blocks at a time, any keys and any
// starting block.
TEST(TdesCipher, ManyBlocksAtOnceDecipherLikeTheUsualCipher)
{
    if (!TdesCfbBitslice::available())
        GTEST_SKIP() << "the processor lacks AVX-512";
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return char(seed >> 16);
    };
    for (const int blocks : {1, 2, 511, 512, 513, 1024, 2616 * 3 / 8}) {
        QByteArray key24(24, '\0');
        QByteArray iv(8, '\0');
        QByteArray plain(blocks * 8, '\0');
        for (char& c : key24)
            c = next();
        for (char& c : iv)
            c = next();
        for (char& c : plain)
            c = next();
        TdesCipher usual;
        setKeys(usual, key24.mid(0, 8).toHex().constData(), key24.mid(8, 8).toHex().constData(),
                key24.mid(16, 8).toHex().constData(), iv.toHex().constData());
        QByteArray cipher = plain;
        ASSERT_EQ(usual.encryptString(cipher, cipher.size()), 0);

        const auto* k = reinterpret_cast<const unsigned char*>(key24.constData());
        TdesCfbBitslice fast(k, k + 8, k + 16);
        QByteArray back = cipher;
        fast.decrypt(reinterpret_cast<const unsigned char*>(iv.constData()), reinterpret_cast<unsigned char*>(back.data()),
                     size_t(back.size()));
        EXPECT_EQ(back, plain) << blocks << " blocks";

        // From the middle of the stream, with the ciphertext block before it.
        if (blocks > 3) {
            QByteArray tail = cipher.mid(24);
            fast.decrypt(reinterpret_cast<const unsigned char*>(cipher.constData() + 16),
                         reinterpret_cast<unsigned char*>(tail.data()), size_t(tail.size()));
            EXPECT_EQ(tail, plain.mid(24)) << blocks << " blocks, from block 3";
        }
    }
}

} // namespace
