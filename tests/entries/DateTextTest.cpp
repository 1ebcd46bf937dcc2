/*
 * Tests DateText's short dates: writing with a four-digit year, reading text stored under any of
 * four locales relative to a given today, two-digit years, a locale's own month names, and the day
 * counts built on them. It also checks how Expirations skips and counts entries whose stored dates
 * cannot be read and the messages that report them. Each locale change is held by a LocaleScope,
 * so the default comes back when the scope ends.
 */
#include "entries/DateText.h"
#include "entries/Expirations.h"

#include "EntryBuilders.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Sets the default locale for one scope; the tests' own (en_US) comes back.
class LocaleScope
{
public:
    // m_saved is default-constructed before this body runs, so it keeps the default locale in
    // force before the change.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_saved;
};

// This order fixes the order of the written forms and of the days columns below.
const QLocale kLocales[] = {
    QLocale::c(),
    QLocale(QLocale::English, QLocale::UnitedStates),
    QLocale(QLocale::English, QLocale::UnitedKingdom),
    QLocale(QLocale::German, QLocale::Germany),
};

TEST(DateText, ShortDateHasAFourDigitYear)
{
    EXPECT_EQ(DateText::shortDateFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(DateText::shortDate(QDate(2027, 1, 5)), QStringLiteral("1/5/2027"));
    // What each locale writes for 13 December 2026.
    const char* written[] = {"13 Dec 2026", "12/13/2026", "13/12/2026", "13.12.2026"};
    for (std::size_t i = 0; i < std::size(kLocales); ++i) {
        const LocaleScope scope(kLocales[i]);
        EXPECT_EQ(DateText::shortDate(QDate(2026, 12, 13)), QString::fromLatin1(written[i])) << kLocales[i].name().toStdString();
    }
}

// Days from today (13 December 2026) to a stored date, read under each
// locale: a file written under one locale means the same day under another;
// where day-first and month-first both give a date, the reading locale's
// order decides.
TEST(DateText, EveryWrittenFormMeansTheSameDayInEveryLocale)
{
    const QDate today(2026, 12, 13);
    // INT_MIN stands for an unread date, a value no day count here reaches.
    constexpr int X = INT_MIN; // cannot be read
    struct Case {
        const char* stored;
        int days[4]; // C, en_US, en_GB, de_DE
    };
    // E.g. "12/10/2026" under en_US is 10 December, three days back; day-first it is 12 October,
    // 62 days before 13 December. "1.5.2027" day-first is 1 May, 18 + 31 + 28 + 31 + 30 + 1 = 139
    // days on; month-first it is 5 January, 18 + 5 = 23.
    const Case cases[] = {
        // 10 December 2026 as each locale writes it.
        {"10 Dec 2026", {-3, -3, -3, -3}},
        {"12/10/2026", {-62, -3, -62, -62}},   // month-first only where the locale says so
        {"10/12/2026", {-3, -62, -3, -3}},
        {"10.12.2026", {-3, -62, -3, -3}},
        {"2026-12-10", {-3, -3, -3, -3}},
        // One order only gives a date.
        {"12/20/2026", {7, 7, 7, 7}},
        {"20/12/2026", {7, 7, 7, 7}},
        {"20.12.2026", {7, 7, 7, 7}},
        {"1.5.2027", {139, 23, 139, 139}},
        {"Dec 20, 2026", {7, 7, 7, 7}},
        {"20 december 2026", {7, 7, 7, 7}},
        {"2026/12/20", {7, 7, 7, 7}},
        // Two-digit years fall in the hundred years around today.
        {"12/20/26", {7, 7, 7, 7}},
        {"20.12.26", {7, 7, 7, 7}},
        {"  20.12.2026  ", {7, 7, 7, 7}},
        // Never a date.
        {"13/13/2026", {X, X, X, X}},
        {"2/30/2026", {X, X, X, X}},
        {"31.31.31", {X, X, X, X}},
        {"someday", {X, X, X, X}},
        {"Dec 2026", {X, X, X, X}},
        {"12/10/202", {X, X, X, X}},
        {"NONE", {X, X, X, X}},
        {"", {X, X, X, X}},
    };
    for (std::size_t l = 0; l < std::size(kLocales); ++l) {
        const LocaleScope scope(kLocales[l]);
        for (const Case& c : cases) {
            const QDate day = DateText::parseShortDate(QString::fromLatin1(c.stored), today);
            // daysUntil is asked only of a valid date; anything else is recorded as X.
            const int days = day.isValid() ? DateText::daysUntil(day, today) : X;
            EXPECT_EQ(days, c.days[l]) << c.stored << " under " << kLocales[l].name().toStdString();
        }
    }
}

TEST(DateText, ALocalesOwnMonthNamesAreRead)
{
    const LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DateText::parseShortDate(QStringLiteral("13. Dez. 2026"), QDate(2026, 1, 1)), QDate(2026, 12, 13));
    EXPECT_EQ(DateText::parseShortDate(QStringLiteral("1. März 2027"), QDate(2026, 1, 1)), QDate(2027, 3, 1));
}

TEST(DateText, TwoDigitYearsAroundToday)
{
    const QDate today(2024, 3, 15);
    struct Case { const char* text; QDate expected; };
    // With today in 2024, 73 gives 2073 and 74 gives 1974: the window for two-digit years runs
    // from 50 years back to 49 years ahead.
    const Case cases[] = {
        {"1/5/27", QDate(2027, 1, 5)},       // not 1927
        {"6/1/73", QDate(2073, 6, 1)},       // 49 years ahead
        {"6/1/74", QDate(1974, 6, 1)},       // 50 years back
        {"  12/31/1999  ", QDate(1999, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText::parseShortDate(QString::fromLatin1(c.text), today), c.expected) << c.text;
}

TEST(DateText, UnreadableDatesAreShownAndCounted)
{
    // Trailing spaces are dropped before the note is appended.
    EXPECT_EQ(DateText::unreadableText(QStringLiteral("13 Dezember  ")), QStringLiteral("13 Dezember (cannot be read)"));

    EntryTable table;
    table.append(makeEntry(QStringLiteral("Old"), QString(), QStringLiteral("13.12.2020")));
    table.append(makeEntry(QStringLiteral("Broken"), QString(), QStringLiteral("31.31.31")));
    table.append(makeEntry(QStringLiteral("Never"), QString(), QStringLiteral("NONE")));
    table.append(makeEntry(QStringLiteral("Also broken"), QString(), QStringLiteral("someday")));
    table.append(makeEntry(QStringLiteral("Later"), QString(), QStringLiteral("2030-01-01")));
    // Starts at -1 so the test shows expiredEntries writes the count.
    int unreadable = -1;
    // With today 13 December 2026, only "Old" is past; "NONE" is neither expired nor counted,
    // "2030-01-01" is still to come, and the two unreadable texts give the count of 2.
    const QVector<Expirations::Row> rows = Expirations::expiredEntries(table, QDate(2026, 12, 13), &unreadable);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, QStringLiteral("Old"));
    EXPECT_EQ(unreadable, 2);

    // A count of 0 gives no text; 1 takes the singular wording.
    EXPECT_EQ(Expirations::unreadableDatesText(0), QString());
    EXPECT_EQ(Expirations::unreadableDatesText(1), QStringLiteral("1 entry has an expiration date that cannot be read."));
    EXPECT_EQ(Expirations::noneExpiredText(0),
              QStringList{QStringLiteral("There are currently no expired entries for this file.")});
    // When some dates are unreadable, an empty line separates the usual message from the count.
    EXPECT_EQ(Expirations::noneExpiredText(2),
              (QStringList{QStringLiteral("There are currently no expired entries for this file."), QString(),
                           QStringLiteral("2 entries have expiration dates that cannot be read.")}));
}

TEST(DateText, DaysCountCalendarDays)
{
    const QDate today(2024, 3, 15);
    EXPECT_EQ(DateText::daysUntil(today, today), 0);
    EXPECT_EQ(DateText::daysUntil(QDate(2024, 3, 12), today), -3);
    // daysFromNow and daysUntil are inverses: 30 days on from today reads back as 30.
    EXPECT_EQ(DateText::daysUntil(DateText::daysFromNow(today, 30), today), 30);
}

} // namespace
