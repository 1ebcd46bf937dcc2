/*
 * Checks the text built for copying entries: one entry's labelled block in two layouts, all
 * entries joined in table order with progress reports, a trimmed title list, and numbered
 * password-history lines. Lines end in CRLF, and a tab follows each label except the e-mail label
 * in the current-entry layout.
 */
#include "entries/ClipboardTexts.h"

#include <gtest/gtest.h>

namespace {

// Fills every field the blocks print, keeps ampersands as typed, and also sets the application
// path, which neither expected block contains, and one history slot.
EntryRecord entry(const QString& title)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, title);
    r.setText(EntryField::GeneralInformation, QStringLiteral("R&D"));
    r.setText(EntryField::UserName, QStringLiteral("ann"));
    r.setText(EntryField::Password, QStringLiteral("p&&w"));
    r.setText(EntryField::InternetUrl, QStringLiteral("https://example.org"));
    r.setText(EntryField::EMailAddress, QStringLiteral("ann@example.org"));
    r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
    r.setText(EntryField::CreatedDate, QStringLiteral("1/2/2026"));
    r.setText(EntryField::ModifiedDate, QStringLiteral("1/3/2026"));
    r.setText(EntryField::ApplicationPath, QStringLiteral("/usr/bin/app"));
    r.setText(EntryField::PasswordHistory1, QStringLiteral("old"));
    return r;
}

TEST(ClipboardTexts, EntryBlocksInBothLayouts)
{
    const EntryRecord e = entry(QStringLiteral("Bank"));
    const QString common = QStringLiteral("Title: \tBank\r\nGeneral: \tR&D\r\nUser Name: \tann\r\nPassword: \tp&&w\r\n"
                                          "Web URL: \thttps://example.org\r\n");
    const QString tail = QStringLiteral("Expiration: \tNONE\r\nCreated on: \t1/2/2026\r\nModified on: \t1/3/2026\r\n"
                                        "Entry Notes: \t\r\n\r\n");
    // The two layouts differ only in the e-mail line: its label, and whether a tab follows that
    // label.
    EXPECT_EQ(ClipboardTexts::entryBlock(e, ClipboardTexts::Layout::CurrentEntry),
              common + QStringLiteral("E-Mail Address: ann@example.org\r\n") + tail);
    EXPECT_EQ(ClipboardTexts::entryBlock(e, ClipboardTexts::Layout::AllEntries),
              common + QStringLiteral("E-Mail Addr.: \tann@example.org\r\n") + tail);
}

TEST(ClipboardTexts, AllEntriesInTableOrderAndTheTitleList)
{
    EntryTable table;
    for (const char* t : {"Zebra", "Alpha", "Mid"})
        table.append(entry(QString::fromLatin1(t)));
    QList<int> steps;
    // The callback gets the slot and the last slot, so with three entries slot*100/last gives
    // 0*100/2=0, 1*100/2=50 and 2*100/2=100.
    const QString all = ClipboardTexts::allEntries(table, [&](int slot, int last) { steps << slot * 100 / last; });
    // Every block ends in a blank line, so three entries give three CRLF CRLF pairs.
    EXPECT_EQ(all.count(QStringLiteral("\r\n\r\n")), 3);
    EXPECT_LT(all.indexOf(QStringLiteral("Zebra")), all.indexOf(QStringLiteral("Alpha")));
    EXPECT_GE(all.indexOf(QStringLiteral("Zebra")), 0);
    EXPECT_EQ(steps, (QList<int>{0, 50, 100}));

    // Trailing spaces are trimmed, and titles are joined with CRLF with none after the last one.
    EXPECT_EQ(ClipboardTexts::titleList({QStringLiteral("Alpha "), QStringLiteral("Zebra")}),
              QStringLiteral("Alpha\r\nZebra"));
}

TEST(ClipboardTexts, HistoryLinesNumberEverySlot)
{
    // All five slots are numbered even when empty; an empty slot has no space after its number.
    EXPECT_EQ(ClipboardTexts::historyLines(entry(QStringLiteral("Bank"))),
              (QStringList{QStringLiteral("The last five passwords for this entry were:"), QString(),
                           QStringLiteral("1.) old"), QStringLiteral("2.)"), QStringLiteral("3.)"),
                           QStringLiteral("4.)"), QStringLiteral("5.)")}));
}

} // namespace
