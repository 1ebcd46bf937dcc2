/*
 * Checks two strength ratings: SUB_STRENGTH rates generator options, and passwordSignature rates a
 * typed password, decides whether it may be confirmed and picks the signature to show. For
 * options, the expected numbers give two points per character of length, plus 15 for both kinds,
 * 15 for both cases and 20 for specials, reaching 100 at length 25 with all three. A typed
 * password gets five points per character, counted as typed, and stops at 100.
 */
#include "passwords/PasswordStrength.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(PasswordStrength, OptionsRating)
{
    const struct
    {
        int length;
        bool both;
        bool bothCases;
        bool special;
        int rating;
    } cases[] = {
        {4, false, false, false, 8},
        {6, false, false, false, 12},
        {6, true, true, true, 62},
        {6, true, false, false, 27},
        {6, false, true, false, 27},
        {6, false, false, true, 32},
        {25, true, true, true, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SUB_STRENGTH(c.length, c.both, c.bothCases, c.special), c.rating) << c.length;
}

TEST(PasswordStrength, TypedPasswordSignatureAndRating)
{
    // Five groups of eight question marks joined by hyphens, shown whenever confirming is off.
    const QString placeholder = QStringList(5, QString(8, QLatin1Char('?'))).join(QLatin1Char('-'));
    const QString ofAbcdefgh = QStringLiteral("425AF12A-0743502B-322E93A0-15BCF868-E324D56A");
    const struct
    {
        const char* typed;
        bool enabled;
        bool signed_; // shows the digest of "abcdefgh" rather than the placeholder
        int rating;
    } cases[] = {
        {"", false, false, 0},
        {"abcdefg", false, false, 35},
        {"abcdefgh", true, true, 40},
        {"   abcdefgh  ", true, true, 65},       // signed trimmed, rated as typed
        {"        ", false, false, 40},          // only spaces: nothing to sign
        {"abcdefghijklmnopqrs", true, false, 95},
        {"abcdefghijklmnopqrst", true, false, 100},
        {"abcdefghijklmnopqrstuvwxyz0123", true, false, 100},
    };
    // Confirming needs at least eight characters after trimming: "abcdefg" falls short, and eight
    // spaces trim to nothing even though they are rated 40 as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const PasswordSignature s = passwordSignature(QString::fromLatin1(c.typed));
        EXPECT_EQ(s.confirmEnabled, c.enabled);
        EXPECT_EQ(s.rating, c.rating);
        // An enabled signature other than that of "abcdefgh" is checked only for its shape: five
        // groups of eight plus four hyphens make 44 characters.
        if (!c.enabled)
            EXPECT_EQ(s.signature, placeholder);
        else if (c.signed_)
            EXPECT_EQ(s.signature, ofAbcdefgh);
        else
            EXPECT_EQ(s.signature.size(), 44);
    }
    // Same password, same signature.
    EXPECT_EQ(passwordSignature(QStringLiteral("pass word")).signature,
              QStringLiteral("DA882EAB-5E403421-AC24258A-5F7D5F96-5C29C849"));
}

} // namespace
