/*
 * Checks the password scrambler through its free function, once with a cryptographic source and
 * once with a scripted one that forces chosen draws. The tests expect every result to reorder the
 * input's characters into a different order. Landing on the input restarts the attempt, with the
 * source stirred again. Passwords made of one repeated character are refused: they come back
 * unchanged, with an error set and the source never touched.
 */
#include "passwords/Scramble.h"

#include "store/Clock.h"
#include "passwords/RandomSource.h"
#include "ScriptedRandom.h"

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Sorting both strings turns "same characters in another order" into a plain equality check.
QString sorted(QString s)
{
    std::sort(s.begin(), s.end());
    return s;
}

TEST(Scramble, NeverReturnsTheInputAndReachesEveryOtherOrder)
{
    const Clock clock;
    CryptoRandom random;
    // Each set lists every distinct order except the input itself; aab has only three orders and
    // one of them is the input, which leaves two.
    const struct
    {
        const char* password;
        QSet<QString> orders;
    } cases[] = {
        {"abc", {"acb", "bac", "bca", "cab", "cba"}},
        {"aab", {"aba", "baa"}},
        {"aAa", {"Aaa", "aaA"}},
        {"ab", {"ba"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        QSet<QString> seen;
        // With at most five possible orders, 300 draws make it very unlikely that any is missed,
        // so equality with the full set shows each one can be reached.
        for (int i = 0; i < 300; ++i) {
            Error error;
            seen.insert(SUB_SCRAMBLE(QString::fromLatin1(c.password), random, clock, &error));
            ASSERT_FALSE(error.isError());
        }
        EXPECT_EQ(seen, c.orders);
    }

    const QString long_ = QStringLiteral("Tr0ub4dor&3-correct horse battery staple!");
    const QString scrambled = SUB_SCRAMBLE(long_, random, clock);
    EXPECT_NE(scrambled, long_);
    EXPECT_EQ(sorted(scrambled), sorted(long_));
}

TEST(Scramble, LandingOnTheInputStartsAgainWithFreshSeeding)
{
    const Clock clock;
    ScriptedRandom random({
        0.0, 0.0, 0.9, // 'a', 'a' again (taken), 'b': the input order
        0.9, 0.0,      // second attempt: 'b', 'a'
    });
    EXPECT_EQ(SUB_SCRAMBLE(QStringLiteral("ab"), random, clock), QStringLiteral("ba"));
    // Two stirs means the rejected attempt and the accepted one each began with their own seeding;
    // allDrawn shows that no scripted draw was left over.
    EXPECT_EQ(random.stirs, 2);
    EXPECT_TRUE(random.allDrawn());
}

TEST(Scramble, RefusesPasswordsOfOneRepeatedCharacter)
{
    const Clock clock;
    // An empty script turns any draw into an added failure, so these cases show that refusal comes
    // before any randomness; stirs staying at zero shows the same for seeding.
    ScriptedRandom random({});
    for (const char* password : {"", "a", "aaa", "   "}) {
        SCOPED_TRACE(password);
        EXPECT_FALSE(canScramble(QString::fromLatin1(password)));
        Error error;
        EXPECT_EQ(SUB_SCRAMBLE(QString::fromLatin1(password), random, clock, &error),
                  QString::fromLatin1(password));
        EXPECT_TRUE(error.isError());
    }
    // Characters that differ only in case count as distinct, so aA can be scrambled.
    EXPECT_TRUE(canScramble(QStringLiteral("aA")));
    EXPECT_EQ(random.stirs, 0);
}

} // namespace
