#include "entries/DateText.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, ShortDateHasAFourDigitYear)
{
    EXPECT_EQ(DateText::shortDateFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(DateText::shortDate(QDate(2027, 1, 5)), QStringLiteral("1/5/2027"));
}

TEST(DateText, ParsesStoredDatesAndTwoDigitYearsAroundToday)
{
    const QDate today(2024, 3, 15);
    struct Case { const char* text; QDate expected; };
    const Case cases[] = {
        {"1/5/2027", QDate(2027, 1, 5)},
        {"  12/31/1999  ", QDate(1999, 12, 31)},
        {"1/5/27", QDate(2027, 1, 5)},       // not 1927
        {"6/1/73", QDate(2073, 6, 1)},       // 49 years ahead
        {"6/1/74", QDate(1974, 6, 1)},       // 50 years back
        {"NONE", QDate()},
        {"", QDate()},
        {"13/45/2020", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText::parseShortDate(QString::fromLatin1(c.text), today), c.expected) << c.text;
}

TEST(DateText, DaysCountCalendarDays)
{
    const QDate today(2024, 3, 15);
    EXPECT_EQ(DateText::daysUntil(today, today), 0);
    EXPECT_EQ(DateText::daysUntil(QDate(2024, 3, 12), today), -3);
    EXPECT_EQ(DateText::daysUntil(DateText::daysFromNow(today, 30), today), 30);
}

} // namespace
