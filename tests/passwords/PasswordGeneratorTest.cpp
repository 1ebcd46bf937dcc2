#include "passwords/PasswordGenerator.h"

#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "passwords/RandomSource.h"
#include "ScriptedRandom.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Use = GeneratorOptions::Use;
using Case = GeneratorOptions::Case;

GeneratorOptions options(Use use, Case letterCase, bool special, int length, const QString& exclude = {})
{
    GeneratorOptions o;
    o.use = use;
    o.letterCase = letterCase;
    o.special = special;
    o.length = length;
    o.exclude = exclude;
    return o;
}

QString range(char from, char to)
{
    QString s;
    for (char c = from; c <= to; ++c)
        s += QLatin1Char(c);
    return s;
}

int countSpecials(const QString& password)
{
    int n = 0;
    for (QChar c : password)
        n += SpecialCharacters.contains(c) ? 1 : 0;
    return n;
}

TEST(PasswordGenerator, DrawsFollowTheClassesExclusionsAndSpecialRedraws)
{
    // Both kinds, both cases, length 4 with specials, "a" and "~" excluded.
    ScriptedRandom random({
        0.0, 0.0,   // capital 'A': excluded (case does not matter), drawn anew
        0.0, 0.04,  // capital 'B'
        0.34, 0.5,  // small 'n'
        0.67, 0.35, // digit '3'
        0.0, 0.5,   // capital 'N'
        0.5, 0.0,   // one placement: position 3, '~' is excluded, drawn anew
        0.99, 0.99, // position 4, the double quote (last of the set)
    });
    EXPECT_EQ(generatePassword(options(Use::Both, Case::Both, true, 4, QStringLiteral(" a~ ")), random),
              QStringLiteral("Bn3\""));
    EXPECT_TRUE(random.allDrawn());

    // Letters only: the first draw picks the case, the second the letter.
    ScriptedRandom letters({0.49, 0.999, 0.5, 0.0, 0.2, 0.5, 0.9, 0.2});
    EXPECT_EQ(generatePassword(options(Use::Letters, Case::Both, false, 4), letters), QStringLiteral("ZaNf"));
}

struct StatCase
{
    const char* name;
    GeneratorOptions options;
    QString allowed; // every one must appear, nothing else may
};

TEST(PasswordGenerator, EveryAllowedCharacterAppearsAndNoExcludedOneEver)
{
    const QString letters = range('A', 'Z') + range('a', 'z');
    QString noQuote = SpecialCharacters;
    noQuote.chop(1);
    QString consonants = range('a', 'z');
    for (QChar v : QStringLiteral("aeiou"))
        consonants.remove(v);
    QString bothButX = letters + range('0', '9');
    bothButX.remove(QLatin1Char('x')).remove(QLatin1Char('X'));

    const StatCase cases[] = {
        // Vowels stay out whether they were drawn as capitals or small letters.
        {"letters lower no vowels", options(Use::Letters, Case::Lower, false, 25, QStringLiteral("AEiou")),
         consonants},
        {"letters upper", options(Use::Letters, Case::Upper, false, 10), range('A', 'Z')},
        {"digits without odd ones", options(Use::Numbers, Case::Both, false, 8, QStringLiteral("13579")),
         QStringLiteral("02468")},
        {"digits, case ignored", options(Use::Numbers, Case::Upper, false, 8, QStringLiteral("0")),
         range('1', '9')},
        // An excluded letter leaves the specials alone; an excluded quote keeps
        // it out of the placements.
        {"digits with every special", options(Use::Numbers, Case::Both, true, 25), range('0', '9') + SpecialCharacters},
        {"both with specials", options(Use::Both, Case::Both, true, 25, QStringLiteral("x\"")),
         bothButX + noQuote},
    };

    CryptoRandom random;
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.name);
        QSet<QChar> seen;
        const int length = c.options.length;
        for (int i = 0; i < 2000; ++i) {
            Error error;
            const QString password = generatePassword(c.options, random, &error);
            ASSERT_FALSE(error.isError());
            ASSERT_EQ(password.size(), length);
            for (QChar ch : password) {
                ASSERT_TRUE(c.allowed.contains(ch)) << password.toStdString();
                seen.insert(ch);
            }
        }
        EXPECT_EQ(seen.size(), c.allowed.size());
    }
}

TEST(PasswordGenerator, SpecialPlacementsAreAThirdOfTheLength)
{
    CryptoRandom random;
    const struct
    {
        int length;
        int fewest; // a position may be hit twice
        int most;
    } cases[] = {{4, 1, 1}, {6, 1, 2}, {25, 1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        int lowest = 99;
        int highest = 0;
        for (int i = 0; i < 3000; ++i) {
            const int n = countSpecials(generatePassword(options(Use::Both, Case::Both, true, c.length), random));
            lowest = qMin(lowest, n);
            highest = qMax(highest, n);
        }
        EXPECT_GE(lowest, c.fewest);
        EXPECT_EQ(highest, c.most);
    }
}

TEST(PasswordGenerator, LengthIsClampedAndAnImpossibleExclusionIsAnError)
{
    CryptoRandom random;
    const struct
    {
        int stored;
        int used;
    } lengths[] = {{-5, 4}, {0, 4}, {3, 4}, {4, 4}, {25, 25}, {26, 25}, {100000, 25}};
    for (const auto& l : lengths)
        EXPECT_EQ(generatePassword(options(Use::Both, Case::Both, true, l.stored), random).size(), l.used)
            << l.stored;

    const struct
    {
        GeneratorOptions options;
        bool fails;
    } exclusions[] = {
        {options(Use::Numbers, Case::Both, false, 6, QStringLiteral("0123456789")), true},
        {options(Use::Numbers, Case::Both, true, 6, QStringLiteral("9876543210abc")), true},
        {options(Use::Letters, Case::Both, false, 6, range('a', 'z')), true},
        {options(Use::Both, Case::Both, false, 6, QStringLiteral("0123456789")), false},
        {options(Use::Letters, Case::Both, false, 6, QStringLiteral("0123456789")), false},
        // Every special excluded: only a text handed in directly can do that.
        {options(Use::Both, Case::Both, true, 6, SpecialCharacters), false},
    };
    for (const auto& e : exclusions) {
        SCOPED_TRACE(e.options.exclude.toStdString());
        Error error;
        const QString password = generatePassword(e.options, random, &error);
        EXPECT_EQ(error.isError(), e.fails);
        EXPECT_EQ(password.isEmpty(), e.fails);
    }
}

TEST(PasswordGenerator, UsesTheStoredOptionsAndStirsTheClockSeed)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    config.GEN_LETTERS_NUMBERS = 0;
    config.GEN_NUMBERS = -1;
    config.GEN_LENGTH = 12;
    config.GEN_EXCLUDE = QStringLiteral("12345678  ");
    const FixedClock clock(QDateTime(QDate(2003, 1, 2), QTime(12, 34, 56, 520)));

    QList<double> draws;
    for (int i = 0; i < 12; ++i)
        draws.append(0.0); // always '0', the one digit left besides '9'
    ScriptedRandom random(draws);
    EXPECT_EQ(SUB_GEN_PASSWORD(config, random, clock), QString(12, QLatin1Char('0')));
    EXPECT_EQ(random.stirs, 1);

    // A record with no use flag set falls back to letters and digits.
    config.GEN_NUMBERS = 0;
    EXPECT_EQ(GeneratorOptions::fromConfig(config).use, Use::Both);
    SUB_SET_CONFIG(config);
    const GeneratorOptions defaults = GeneratorOptions::fromConfig(config);
    EXPECT_EQ(defaults.use, Use::Both);
    EXPECT_EQ(defaults.letterCase, Case::Both);
    EXPECT_FALSE(defaults.special);
    EXPECT_EQ(defaults.length, 6);
    config.GEN_SPECIAL = -1; // only 1 switches specials on
    EXPECT_FALSE(GeneratorOptions::fromConfig(config).special);
}

} // namespace
