/*
 * Checks the digit guard on the exclude string and the round trip of generator options through the
 * config record. In the config, the chosen option of each group is stored as -1 and the others as
 * 0.
 */
#include "entries/GeneratorOptionsRules.h"

#include "config/ConfigRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneratorOptionsRules, DigitGuard)
{
    // Order and extra characters do not matter; only whether each of 0 to 9 appears does, so
    // lacking 9, or 8 and 9, returns false.
    EXPECT_FALSE(excludesAllDigits(QStringLiteral("012345678")));
    EXPECT_TRUE(excludesAllDigits(QStringLiteral("0123456789")));
    EXPECT_TRUE(excludesAllDigits(QStringLiteral("ab9876543210")));
    EXPECT_FALSE(excludesAllDigits(QStringLiteral("01234567aa")));
}

TEST(GeneratorOptionsRules, StoredOptionsReadBackTheSame)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    GeneratorOptions o;
    o.use = GeneratorOptions::Use::Numbers;
    o.letterCase = GeneratorOptions::Case::Lower;
    o.special = true;
    o.length = 12;
    o.exclude = QStringLiteral("0O");
    storeGeneratorOptions(config, o);
    EXPECT_EQ(config.GEN_NUMBERS, -1);
    // Summing the two other flags of a group checks that both are 0.
    EXPECT_EQ(config.GEN_LETTERS + config.GEN_LETTERS_NUMBERS, 0);
    EXPECT_EQ(config.GEN_LOWER, -1);
    EXPECT_EQ(config.GEN_UPPER + config.GEN_UPPER_LOWER, 0);
    const GeneratorOptions back = GeneratorOptions::fromConfig(config);
    EXPECT_EQ(back.use, o.use);
    EXPECT_EQ(back.letterCase, o.letterCase);
    EXPECT_EQ(back.special, true);
    EXPECT_EQ(back.length, 12);
    EXPECT_EQ(back.exclude, o.exclude);
}

} // namespace
