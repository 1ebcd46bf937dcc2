/*
 * Checks the Expirations helpers against a fixed today of 31 March 2026. Stored month/day/year
 * text is turned into days past, expired rows are listed in table order, the copied list text is
 * built with tabs and CR LF, and a day-change checker is ticked through a sequence of dates.
 * silentWhenNone is true only for the Start and Open run states.
 */
#include "entries/Expirations.h"

#include "EntryBuilders.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 3, 31);

TEST(Expirations, DaysOverCountFromTheExpirationDay)
{
    struct Case {
        const char* stored;
        int days; // -1: not expired
    };
    // daysOver counts whole days from the expiration to today, 0 when they match. It gives -1 for
    // a future, missing or invalid date; 2/30 is no real day, so it reads as no date.
    const Case cases[] = {
        {"3/31/2026", 0},     // today counts
        {"3/30/2026", 1},     // yesterday
        {"4/1/2026", -1},     // tomorrow
        {"3/1/2026", 30},
        {"3/1/26", 30},       // a two-digit year is read around today
        {"  3/31/2026  ", 0},
        {"NONE", -1},
        {"", -1},
        {"someday", -1},      // no date: never expired
        {"2/30/2026", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expirations::daysOver(QString::fromLatin1(c.stored), kToday), c.days) << c.stored;
}

TEST(Expirations, ListsExpiredEntriesInTableOrder)
{
    EntryTable table;
    // Only rows 1, 4 and 5 are today or earlier; NONE and the malformed date are skipped, and
    // titles come back trimmed.
    table.append(makeEntry(QStringLiteral("Tomorrow"), QString(), QStringLiteral("4/1/2026")));
    table.append(makeEntry(QStringLiteral("  Old  "), QString(), QStringLiteral("1/2/2020")));
    table.append(makeEntry(QStringLiteral("Never"), QString(), QStringLiteral("NONE")));
    table.append(makeEntry(QStringLiteral("Broken"), QString(), QStringLiteral("31.31.31")));
    table.append(makeEntry(QStringLiteral("Today"), QString(), QStringLiteral("3/31/2026")));
    table.append(makeEntry(QStringLiteral("Old"), QString(), QStringLiteral("1/2/2020")));

    const QVector<Expirations::Row> rows = Expirations::expiredEntries(table, kToday);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].index, 1);
    EXPECT_EQ(rows[0].title, QStringLiteral("Old"));
    EXPECT_EQ(rows[1].index, 4);
    EXPECT_EQ(rows[2].index, 5);

    EXPECT_TRUE(Expirations::expiredEntries(EntryTable(), kToday).isEmpty());
}

TEST(Expirations, CopiedListPutsTheDateFirst)
{
    // Each date is trimmed and followed by five spaces and a tab, titles are trimmed, and every
    // line, the header included, ends in CR LF.
    EXPECT_EQ(Expirations::copyListText({QStringLiteral("3/1/2026 "), QStringLiteral("3/31/2026")},
                                        {QStringLiteral("Bank"), QStringLiteral(" Mail ")}),
              QStringLiteral("Expiration Date:     \tDescription:\r\n"
                             "3/1/2026     \tBank\r\n"
                             "3/31/2026     \tMail\r\n"));
}

TEST(Expirations, QuietWhileStartingOrOpening)
{
    EXPECT_TRUE(Expirations::silentWhenNone(RunState::Start));
    EXPECT_TRUE(Expirations::silentWhenNone(RunState::Open));
    EXPECT_FALSE(Expirations::silentWhenNone(RunState::Saved));
    EXPECT_FALSE(Expirations::silentWhenNone(RunState::Changed));
}

TEST(Expirations, DayChangeFiresOnceWhenTheLocalDateMoves)
{
    struct Tick {
        QDate today;
        bool option;
        bool fires;
    };
    const QDate d1(2026, 3, 7);
    const QDate d2 = d1.addDays(1);
    const QDate d5 = d1.addDays(4); // a long suspend
    const Tick ticks[] = {
        {d1, true, false},  // remembers the first day
        {d1, true, false},
        {d2, true, true},   // just after midnight
        {d2, true, false},  // the next tick remembers the new day
        {d2, true, false},
        {d5, false, false}, // option off: never
        {d5, true, true},
        {d5, true, false},
    };
    // The first tick only records the day. Later ticks fire when the date differs from the
    // recorded one and the option is on, then record it. The d5 tick with the option off records
    // nothing, so the next d5 tick still fires.
    Expirations::DayChange check;
    int n = 0;
    for (const Tick& t : ticks)
        EXPECT_EQ(check.tick(t.today, t.option), t.fires) << "tick " << n++;
}

} // namespace
