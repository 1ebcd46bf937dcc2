#include "crypto/SecretWipe.h"

#include <gtest/gtest.h>

namespace {

// A text in a heap buffer of its own, as the program builds its secrets.
QString heapText(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(SecretWipe, OverwritesATextHeldAloneKeepingItsSize)
{
    QString secret = heapText("Lamp&Harbour-75");
    EXPECT_TRUE(SecretWipe::overwrite(secret));
    EXPECT_EQ(secret, QString(15, QChar(0)));

    QByteArray bytes("Lamp&Harbour-75");
    EXPECT_TRUE(SecretWipe::overwrite(bytes));
    EXPECT_EQ(bytes, QByteArray(15, '\0'));
}

TEST(SecretWipe, OverwritesTheRoomAnEarlierLongerTextLeft)
{
    QString secret = heapText("short-and-then-a-long-tail");
    secret.chop(17); // "short-and", the tail still in the buffer
    ASSERT_TRUE(SecretWipe::overwrite(secret));
    secret.resize(26); // grows back into the same buffer
    EXPECT_EQ(secret, QString(26, QChar(0)));

    QString front = heapText("hidden-prefix:visible");
    front.remove(0, 14); // Qt moves the start forward; the prefix stays before it
    ASSERT_TRUE(SecretWipe::overwrite(front));
    front.prepend(QString(14, QLatin1Char('x'))); // fills the room before from the front, no new buffer
    EXPECT_EQ(front, QString(14, QLatin1Char('x')) + QString(7, QChar(0)));
}

TEST(SecretWipe, WipeEmptiesTheText)
{
    QString secret = heapText("Lamp&Harbour-75");
    EXPECT_TRUE(SecretWipe::wipe(secret));
    EXPECT_TRUE(secret.isNull());

    QByteArray bytes("Lamp&Harbour-75");
    EXPECT_TRUE(SecretWipe::wipe(bytes));
    EXPECT_TRUE(bytes.isNull());
}

TEST(SecretWipe, ASharedOrLiteralBufferIsLeftToItsOtherHolders)
{
    const QString kept = heapText("Lamp&Harbour-75");
    QString copy = kept;
    EXPECT_FALSE(SecretWipe::wipe(copy));
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(kept, QStringLiteral("Lamp&Harbour-75"));

    QString literal = QStringLiteral("read-only");
    EXPECT_FALSE(SecretWipe::wipe(literal)); // writing would fault
    QByteArray raw = QByteArray::fromRawData("read-only", 9);
    EXPECT_FALSE(SecretWipe::overwrite(raw));
    EXPECT_EQ(raw, QByteArray("read-only"));

    QString null;
    EXPECT_FALSE(SecretWipe::wipe(null));
}

TEST(SecretWipe, OverwriteAllCopiesReachesEveryHolder)
{
    const QString handedOut = heapText("on the clipboard");
    QString own = handedOut;
    SecretWipe::overwriteAllCopies(own);
    EXPECT_EQ(handedOut, QString(16, QChar(0)));
    EXPECT_EQ(own, QString(16, QChar(0)));

    QString literal = QStringLiteral("read-only");
    SecretWipe::overwriteAllCopies(literal);
    EXPECT_EQ(literal, QStringLiteral("read-only"));
}

TEST(SecretWipe, AppendBuildsTheSameTextAsPlainAppending)
{
    QString built;
    QString plain;
    for (int i = 0; i < 200; ++i) { // many growths
        const QString piece = QStringLiteral("Password: \t%1\r\n").arg(i);
        SecretWipe::append(built, piece);
        plain += piece;
    }
    EXPECT_EQ(built, plain);

    // A buffer other copies share is theirs: appending leaves them their text.
    QString start = heapText("Title: \tBank\r\n");
    const QString other = start;
    SecretWipe::append(start, u"more");
    EXPECT_EQ(other, QStringLiteral("Title: \tBank\r\n"));
    EXPECT_EQ(start, QStringLiteral("Title: \tBank\r\nmore"));
}

} // namespace
