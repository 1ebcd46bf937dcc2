#include "store/KeyDerivation.h"

#include "crypto/Digest.h"

#include <gtest/gtest.h>

namespace {

// Expected keys were computed with an independent script from the steps of
// the derivation (digest groups, pairwise sums, XOR, lower case).
TEST(KeyDerivation, KnownKeys)
{
    struct Case {
        QString password;
        const char* key;
        const char* digest;
    } cases[] = {
        {QStringLiteral("password"), "7ee68fd81e07bf76", "5BAA61E4-C9B93F3F-0682250B-6CF8331B-7EE68FD8"},
        {QStringLiteral("  secret words  "), "d48b8890050d0700", "D47B5858-25E1076B-A00D1C71-24C94552-D48B8890"},
        // Windows-1252 bytes enter the digest; pieces of "0" shorten S3.
        {QStringLiteral("Überstraße1"), "37fa883617700f00", "2ADB6DDE-84E42B16-A18923C3-5DA9E89A-37FA8836"},
        {QStringLiteral("pw0"), "7179ffbf0751f0f0", nullptr},
    };
    for (const Case& c : cases) {
        QString text = c.password;
        EXPECT_EQ(SUB_PWD(text), QLatin1String(c.key)) << qPrintable(c.password);
        if (c.digest) {
            EXPECT_EQ(text, QLatin1String(c.digest)) << "the argument is replaced by its digest text";
        }
    }
    EXPECT_EQ(deriveKey(QStringLiteral("  password ")), deriveKey(QStringLiteral("password")));
    EXPECT_EQ(deriveKey(QStringLiteral("7ee68fd81e07bf76")), QStringLiteral("a22d7e3f07707af7"));
    EXPECT_EQ(passwordDigest(QStringLiteral("7ee68fd81e07bf76")),
              QByteArray("ADEACC1B-DDF79B13-FE958D53-EF740425-A22D7E3F"));
}

TEST(KeyDerivation, PasswordCheck)
{
    const QByteArray head = passwordDigest(deriveKey(QStringLiteral("password")));
    QString key;
    struct Case {
        QString typed;
        PasswordCheck result;
    } cases[] = {
        {QStringLiteral("passwor"), PasswordCheck::TooShort},
        {QString(), PasswordCheck::TooShort},
        {QStringLiteral("Password"), PasswordCheck::Wrong},
        {QStringLiteral("password"), PasswordCheck::Accepted},
        // Length counts as typed; the key is derived from the trimmed text.
        {QStringLiteral(" password "), PasswordCheck::Accepted},
        {QStringLiteral("     pas"), PasswordCheck::Wrong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPassword(c.typed, head, &key), c.result) << qPrintable(c.typed);
    EXPECT_EQ(key, QStringLiteral("7ee68fd81e07bf76"));
}

} // namespace
