/*
 * Runs the plain-text reports through a TextSink and compares the output text and page count with
 * texts built here from the same heading, separator and header lines. header() and entry() supply
 * fixed data, and headerText rebuilds the expected header for a given file name. words() builds
 * notes with spaces at known columns for the wrapping cases. The tests cover which fields each
 * report prints or hides, how notes wrap, page breaks every five entries in the all-entries
 * report, and the layouts of the titles, expired-entries and activity-log reports.
 */
#include "output/Reports.h"

#include "EntryBuilders.h"

#include <gtest/gtest.h>

using namespace Reports;

namespace {

const QString T = QStringLiteral("\t");

HeaderInfo header()
{
    // The entry count is passed with spaces around it; the expected header shows it trimmed as
    // "12".
    return HeaderInfo{QStringLiteral("/home/u/Bank.TSP"), QStringLiteral("12/31/2002"),
                      QStringLiteral("11:59:58 PM"), QStringLiteral(" 12 ")};
}

// Fills every printed field with a known value, and fills the parameters and the first password
// history with texts the reports must never show.
EntryRecord entry(const QString& title, const QString& notes = QString())
{
    EntryRecord r = makeEntry(title, QStringLiteral("s3cret!"), QStringLiteral("NONE"), notes);
    const std::pair<EntryField::Id, const char*> more[] = {
        {EntryField::GeneralInformation, "Checking"},     {EntryField::UserName, "ann"},
        {EntryField::InternetUrl, "https://bank.example/"}, {EntryField::EMailAddress, "ann@bank.example"},
        {EntryField::CreatedDate, "1/2/2003"},            {EntryField::ModifiedDate, "1/3/2003"},
        {EntryField::ApplicationPath, "/usr/bin/bank"},   {EntryField::ApplicationParameters, "--secret-param"},
        {EntryField::PasswordHistory1, "old-password"},
    };
    for (const auto& [field, value] : more)
        r.setText(field, QString::fromLatin1(value));
    return r;
}

QString headerText(const QString& fileName)
{
    // Builds the header block shared by the current-entry, all-entries and titles reports; the
    // expired-entries report leaves out the "Total Entries" line.
    return headingText() + QStringLiteral("\n\n") + separator() + QStringLiteral("\nFile Name: \t") + fileName
        + QStringLiteral("\nAccess Date: \t12/31/2002 @ 11:59:58 PM\nTotal Entries: \t12\n") + separator()
        + QStringLiteral("\n\n");
}

QString words(int length)
{
    // "abcd abcd ...": a space every fifth character, never at the end.
    QString s;
    for (int i = 0; i < length; ++i)
        s += (i % 5 == 4 && i != length - 1) ? QLatin1Char(' ') : QLatin1Char('a' + i % 5);
    return s;
}

} // namespace

TEST(Reports, CurrentEntryWithTheDefaultSelection)
{
    TextSink sink;
    currentEntry(sink, header(), HiddenFields::defaults(), entry(QStringLiteral("Bank"), QStringLiteral("PIN 1234")));
    EXPECT_EQ(sink.text, headerText(QStringLiteral("/home/u/Bank.TSP"))
                  + QStringLiteral("Entry Title: \tBank\nGeneral: \tChecking\nUser Name: \tann\n"
                                   "Password: \t<?????????????\?>\nE-Mail Addr: \tann@bank.example\n"
                                   "Web URL: \thttps://bank.example/\nExpiration: \tNONE\nFile Path: \t/usr/bin/bank\n"
                                   "Created: \t1/2/2003\nModified: \t1/3/2003\nEntry Notes: \n\tPIN 1234\n"));
    EXPECT_EQ(separator(), QString(65, QChar(0x2014)));
    EXPECT_EQ(sink.pages, 1);
    // Never printed: the parameters and the history.
    EXPECT_FALSE(sink.text.contains(QStringLiteral("secret")));
    EXPECT_FALSE(sink.text.contains(QStringLiteral("old-password")));
}

TEST(Reports, HiddenFieldsPrintThePlaceholder)
{
    HiddenFields h;
    // A fresh HiddenFields hides nothing, so here the password is printed while the file name,
    // user name and notes are replaced by the placeholder.
    h.hidden[Field::FileName] = true;
    h.hidden[Field::UserName] = true;
    h.hidden[Field::EntryNotes] = true;
    TextSink sink;
    currentEntry(sink, header(), h, entry(QStringLiteral("Bank"), QStringLiteral("PIN 1234")));
    // The hidden file name replaces the path in the header.
    EXPECT_TRUE(sink.text.startsWith(headerText(Placeholder)));
    EXPECT_TRUE(sink.text.contains(QStringLiteral("\nUser Name: \t<?????????????\?>\n")));
    EXPECT_TRUE(sink.text.contains(QStringLiteral("\nPassword: \ts3cret!\n")));
    // A hidden notes field prints the placeholder without the tab that short notes get.
    EXPECT_TRUE(sink.text.endsWith(QStringLiteral("Entry Notes: \n<?????????????\?>\n")));
    EXPECT_FALSE(sink.text.contains(QStringLiteral("PIN")));

    EXPECT_FALSE(HiddenFields::defaults().allHidden());
    HiddenFields all;
    all.hidden.fill(true);
    EXPECT_TRUE(all.allHidden());
}

TEST(Reports, NotesAreWrappedAfterTheFirstSpacePastColumn75AndBrokenAt90)
{
    // In words(100), index 74 is a space at column 75 and index 79 is the next one. The line
    // breaks at that second space, which is dropped, giving words(79) and then the text from index
    // 80. A word with no spaces is cut after 90 characters.
    const QString word91(91, QLatin1Char('x'));
    const struct
    {
        const char* name;
        QString notes;
        QStringList printed; // the lines under "Entry Notes: " in the all-entries report
    } cases[] = {
        {"74 characters, one line", words(74), {words(74)}},
        // 75 and more go through the wrapping; with no space past column 75
        // nothing breaks.
        {"75 characters", words(75), {words(75)}},
        {"space past column 75", words(100), {words(79), words(100).mid(80)}},
        {"91-character word", word91, {QString(90, QLatin1Char('x')), QStringLiteral("x")}},
        {"90-character word, no empty line", QString(90, QLatin1Char('y')) + QStringLiteral("\r\nz"),
         {QString(90, QLatin1Char('y')), QStringLiteral("z")}},
        {"own line breaks kept whole", QStringLiteral("line one\r\nline two\nthree\rfour"),
         {QStringLiteral("line one"), QStringLiteral("line two"), QStringLiteral("three"), QStringLiteral("four")}},
    };
    for (const auto& c : cases) {
        const QStringList block = entryBlock(entry(QStringLiteral("T"), c.notes), HiddenFields(), EntryLayout::AllEntries);
        ASSERT_EQ(block.size(), 12) << c.name;
        EXPECT_EQ(block.at(10), QStringLiteral("Entry Notes: ")) << c.name;
        // CRLF, LF and CR in the notes each end a line, and a CRLF right after a 90-character cut
        // adds no empty line.
        EXPECT_EQ(block.at(11).split(QStringLiteral("\r\n")), c.printed) << c.name;
    }
    // The current-entry report puts a tab before short notes only.
    EXPECT_EQ(entryBlock(entry(QStringLiteral("T"), words(74)), HiddenFields(), EntryLayout::CurrentEntry).at(11),
              T + words(74));
    // At 75 characters the notes go through wrapping and lose the tab, even though no line breaks.
    EXPECT_EQ(entryBlock(entry(QStringLiteral("T"), words(75)), HiddenFields(), EntryLayout::CurrentEntry).at(11),
              words(75));
}

TEST(Reports, AllEntriesStartANewPageAfterEveryFifthEntry)
{
    std::vector<EntryRecord> entries;
    for (int i = 1; i <= 12; ++i)
        entries.push_back(entry(QStringLiteral("Entry %1").arg(i, 2, 10, QLatin1Char('0'))));
    // The callback maps print position to entry index, so entries print in reverse: position 5 is
    // entries[6], "Entry 07", which opens the second page.
    const std::vector<int> order = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}; // list order, not table order
    TextSink sink;
    int lastProgress = 0;
    allEntries(sink, header(), HiddenFields::defaults(), [&](int i) -> const EntryRecord& { return entries[order[i]]; },
               12, [&](int done, int total) {
                   EXPECT_EQ(total, 12);
                   lastProgress = done;
               });
    EXPECT_EQ(lastProgress, 12);
    EXPECT_EQ(sink.pages, 3);
    // Each page break is written as a form feed and a newline, so splitting on it gives one piece
    // per page, holding 5, 5 and 2 entries.
    const QStringList pages = sink.text.split(QStringLiteral("\f\n"));
    ASSERT_EQ(pages.size(), 3);
    const int perPage[3] = {5, 5, 2};
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(pages[p].count(QStringLiteral("Entry Title: ")), perPage[p]) << p;
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("Entry Title: \tEntry 07\n")));
    // The last entry printed, "Entry 01", has no notes, so the text ends with the notes caption
    // and two empty lines.
    EXPECT_TRUE(pages[2].endsWith(QStringLiteral("Entry Notes: \n\n\n")));
    // No tab before short notes in this report.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Entry Notes: \n\t")));

    TextSink ten;
    allEntries(ten, header(), HiddenFields(), [&](int i) -> const EntryRecord& { return entries[i]; }, 10);
    // With exactly ten entries the page count stays at two, so no break follows the final entry.
    EXPECT_EQ(ten.pages, 2); // no empty page after the tenth
}

TEST(Reports, TitlesExpirationsAndLog)
{
    TextSink empty;
    entryTitles(empty, header(), false, {});
    EXPECT_EQ(empty.text, headerText(QStringLiteral("/home/u/Bank.TSP")));

    TextSink titles;
    // With the file name hidden, the header shows the placeholder, and the titles lose their
    // trailing spaces.
    entryTitles(titles, header(), true, {QStringLiteral("Bank   "), QStringLiteral("Mail")});
    EXPECT_EQ(titles.text, headerText(Placeholder) + QStringLiteral("Bank\nMail\n"));

    TextSink expired;
    expiredEntries(expired, header(), {QStringLiteral("Bank")}, {QStringLiteral(" 1/1/2002 ")},
                   {QStringLiteral(" 364 ")});
    EXPECT_EQ(expired.text,
              headingText() + QStringLiteral("\n\n") + separator()
                  + QStringLiteral("\nFile Name: \t/home/u/Bank.TSP\nAccess Date: \t12/31/2002 @ 11:59:58 PM\n")
                  + separator()
                  + QStringLiteral("\n\n\n---------------------- Expired Entry Items ----------------------\n\n"
                                   "Entry Title: Bank\nExpired Date: 1/1/2002\nDays Over: 364\n\n"));

    TextSink log;
    // Log lines are printed as given, trailing space included, and an empty line prints as an
    // empty line.
    activityLog(log, QStringLiteral("12/31/2002"), QStringLiteral("11:59:58 PM"),
                {QStringLiteral("a \u2022 PROGRAM LOADED "), QString()});
    EXPECT_EQ(log.text, headingText() + QStringLiteral("\n\n") + longSeparator()
                            + QStringLiteral("\nProgram Activity Log  -  TS.LOG  -  12/31/2002 @ 11:59:58 PM\n")
                            + longSeparator() + QStringLiteral("\n\na \u2022 PROGRAM LOADED \n\n"));
    // The log uses a 77-character separator, wider than the 65 em dashes used by the other
    // reports.
    EXPECT_EQ(longSeparator().size(), 77);
}

TEST(Reports, HeadingCarriesTheProgramVersion)
{
    // The heading is checked by its prefix only, and the version only for being present.
    EXPECT_TRUE(headingText().startsWith(QStringLiteral("Tessarin ")));
    EXPECT_FALSE(programVersion().isEmpty());
    EXPECT_EQ(fieldCaption(Field::FileName), QStringLiteral("Information File Name/Path"));
    // fieldCaption and fieldLabel give different texts for a field: a long caption versus the
    // printed label with its trailing colon and space.
    EXPECT_EQ(fieldLabel(Field::WebUrl), QStringLiteral("Web URL: "));
}
