#include "passwords/PasswordGenerator.h"
#include "passwords/RandomSource.h"

#include <QList>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QList<double> draws(RandomSource& r, int n = 16)
{
    QList<double> out;
    for (int i = 0; i < n; ++i)
        out.append(r.next());
    return out;
}

TEST(SeededRandom, RestartRepeatsAndStirDependsOnTheOldState)
{
    SeededRandom a("12345");
    SeededRandom b("12345");
    const QList<double> first = draws(a);
    EXPECT_EQ(first, draws(b));
    for (double r : first) {
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }

    a.restart("12345");
    EXPECT_EQ(draws(a), first);
    b.restart("12346");
    EXPECT_NE(draws(b), first);

    // Same value stirred into different states gives different sequences; into
    // equal states, equal ones.
    a.restart("1");
    b.restart("2");
    SeededRandom c("1");
    a.stir("777");
    b.stir("777");
    c.stir("777");
    const QList<double> fromA = draws(a);
    EXPECT_NE(fromA, draws(b));
    EXPECT_EQ(fromA, draws(c));
}

TEST(CryptoRandom, StirringAKnownValueKeepsTheOutputUnpredictable)
{
    CryptoRandom a;
    CryptoRandom b;
    a.stir("42");
    b.stir("42");
    EXPECT_NE(draws(a), draws(b));

    // Long runs cross the internal block boundary without repeating.
    const QList<double> run = draws(a, 1000);
    for (double r : run) {
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_EQ(QSet<double>(run.begin(), run.end()).size(), run.size());
}

TEST(RandomSeed, IsARepeatableDigitTextOfTheInput)
{
    const QString fromEmpty = SUB_RANDOM_SEED(QString());
    const QString fromText = SUB_RANDOM_SEED(QStringLiteral("45296.5201/02/200312:34:56 PM"));
    for (const QString& seed : {fromEmpty, fromText}) {
        // s3 holds 88 numbers of one to three digits; each digit of it gives
        // one or two digits of the result.
        EXPECT_GE(seed.size(), 88);
        EXPECT_LE(seed.size(), 2 * 264);
        for (QChar c : seed)
            EXPECT_TRUE(c.isDigit()) << seed.toStdString();
    }
    EXPECT_EQ(SUB_RANDOM_SEED(QString()), fromEmpty);
    EXPECT_EQ(SUB_RANDOM_SEED(QStringLiteral("45296.5201/02/200312:34:56 PM")), fromText);
    EXPECT_NE(SUB_RANDOM_SEED(QStringLiteral("45296.5301/02/200312:34:56 PM")), fromText);
}

} // namespace
