/*
 * Checks Digest's SHA-1 text against the FIPS 180 known answers through the static textOf, then
 * through the start, hash, finish and digestText sequence on one object, which can begin again
 * with start after a finish. Digest text is forty hex digits in five groups of eight joined by
 * dashes, 44 characters in all.
 */
#include "crypto/Digest.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QByteArray input;
    const char* text;
};

// FIPS 180 examples, plus the empty message.
TEST(Digest, KnownAnswers)
{
    const Case cases[] = {
        {"", "DA39A3EE-5E6B4B0D-3255BFEF-95601890-AFD80709"},
        {"abc", "A9993E36-4706816A-BA3E2571-7850C26C-9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E44-1C3BD26E-BAAE4AA1-F95129E5-E54670F1"},
        {QByteArray(1000000, 'a'), "34AA973C-D4C4DAA4-F61EEB2B-DBAD2731-6534016F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Digest::textOf(c.input), QLatin1String(c.text)) << c.input.left(20).constData();
    }
}

TEST(Digest, FourStepUseAndRestart)
{
    Digest d;
    d.start();
    d.hash(QByteArray("ab"));
    d.hash(QByteArray("c"));
    d.finish();
    EXPECT_EQ(d.digestText(), Digest::textOf("abc"));
    // A second digest on the same component starts afresh.
    d.start();
    d.hash(QByteArray(""));
    d.finish();
    EXPECT_EQ(d.digestText(), QLatin1String("DA39A3EE-5E6B4B0D-3255BFEF-95601890-AFD80709"));
    const QString t = d.digestText();
    ASSERT_EQ(t.size(), 44);
    // Each group of eight digits plus its dash takes nine characters, so the dashes fall at 8, 17,
    // 26 and 35.
    for (int pos : {8, 17, 26, 35})
        EXPECT_EQ(t.at(pos), QLatin1Char('-'));
    EXPECT_EQ(Digest::placeholder().size(), 44);
}

} // namespace
