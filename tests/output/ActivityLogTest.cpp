/*
 * Checks the activity log: each append writes one Windows-1252 line per event, stamped with a time
 * from a clock, and the file can be read back into lines. It also covers the catalogue of event
 * texts, the date and count formatting, and archiving, clearing and copying the log. The fixture
 * builds an ActivityLog over a temporary folder, a config record and a FixedClock; tests move the
 * clock with set and compare the file byte for byte. Calls that return an Error pass ASSERT_FALSE
 * on success and report isError on failure. Several tests check that the log and its archives are
 * owner-only and that a link or a folder at their names is refused.
 */
#include "output/ActivityLog.h"

#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "store/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

class ActivityLogTest : public ::testing::Test
{
protected:
    ActivityLogTest() { SUB_SET_CONFIG(config); }

    QTemporaryDir dir;
    CONFIG_RECORD config;
    // Fixed at 23:59:58 on 31 December 2002, the time stamped on lines written before the clock is
    // moved.
    FixedClock clock{QDateTime(QDate(2002, 12, 31), QTime(23, 59, 58))};
    // Declared last because members are built in declaration order, so dir, config and clock exist
    // before the log is given them.
    ActivityLog log{dir.path(), config, clock};
};

TEST_F(ActivityLogTest, ARunWritesOneLinePerEventAndABlankLineAtTheEnd)
{
    ASSERT_FALSE(log.append(LogEvent::ProgramLoaded));
    clock.set(QDateTime(QDate(2003, 1, 2), QTime(9, 5, 7)));
    // The é is written as the single Windows-1252 byte 0xE9, as the expected bytes below show.
    ASSERT_FALSE(log.append(LogEvent::FileOpenedDecrypted, QStringLiteral("/home/u/Caf\u00e9.TSP")));
    ASSERT_FALSE(log.append(LogEvent::ProgramUnloaded));

    // Every line ends in CR LF, and texts that end in a space keep that space before the CR LF.
    // Unloading the program adds an empty line.
    EXPECT_EQ(readAll(log.path()),
              QByteArray("12/31/2002 11:59:58 PM \x95 PROGRAM LOADED \r\n"
                         "1/2/2003 9:05:07 AM \x95 FILE OPENED (Decrypted OK) /home/u/Caf\xe9.TSP\r\n"
                         "1/2/2003 9:05:07 AM \x95 PROGRAM UNLOADED \r\n"
                         "\r\n"));

    LogContents contents;
    ASSERT_FALSE(readLog(dir.path(), contents));
    // Four lines: the three events and the empty last one.
    ASSERT_EQ(contents.lines.size(), 4);
    // Reading decodes 0x95 back to U+2022 and 0xE9 back to é, and the line no longer holds its CR
    // LF.
    EXPECT_EQ(contents.lines.at(1), QStringLiteral("1/2/2003 9:05:07 AM \u2022 FILE OPENED (Decrypted OK) /home/u/Caf\u00e9.TSP"));
    EXPECT_EQ(contents.lines.at(3), QString());
    // countEvents gives 3 for these 4 lines, so the empty line is not counted as an event.
    EXPECT_EQ(countEvents(contents.lines), 3);
    // contents.size is the file's length in bytes.
    EXPECT_EQ(contents.size, readAll(log.path()).size());
}

TEST_F(ActivityLogTest, NothingIsWrittenUnlessRecordingIsExactlyOne)
{
    // Only 1 turns recording on; 0, 2 and -1 must neither write a line nor create the file.
    for (qint32 value : {0, 2, -1}) {
        config.RECORD_ACTIVITY = value;
        EXPECT_FALSE(log.append(LogEvent::ProgramLoaded));
        EXPECT_FALSE(QFile::exists(log.path())) << value;
    }
}

// The log is the owner's alone, and never written through a link.
TEST_F(ActivityLogTest, AnOpenLogIsTightenedAndALinkIsRefused)
{
    // The log starts out readable by group and others (0644).
    writeAll(log.path(), "old line\r\n");
    ASSERT_TRUE(QFile::setPermissions(log.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_FALSE(log.append(LogEvent::ProgramLoaded));
    // 0x0077 covers every group and other bit of QFileDevice::Permissions, so after one append
    // only owner bits may remain.
    EXPECT_EQ(QFile::permissions(log.path()) & 0x0077, 0);

    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("elsewhere"));
    writeAll(target, "keep");
    ASSERT_TRUE(QFile::remove(log.path()));
    // With the log's name replaced by a link to a file outside, the append must fail and leave
    // that file's four bytes as they were.
    ASSERT_TRUE(QFile::link(target, log.path()));
    EXPECT_TRUE(log.append(LogEvent::ProgramLoaded).isError());
    EXPECT_EQ(readAll(target), QByteArray("keep"));
}

TEST_F(ActivityLogTest, AFailedAppendIsReportedToTheCaller)
{
    // A folder at the log's name makes the append fail, and the Error carries a description for
    // the caller.
    ASSERT_TRUE(QDir(dir.path()).mkdir(LogFileName));
    const Error error = log.append(LogEvent::FileClosed);
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(error.description.isEmpty());
}

TEST(LogEvents, EveryEventIsAWindows1252LineStartingWithTheBullet)
{
    QSet<QByteArray> seen;
    for (const char* event : LogEvent::All) {
        const QString text = QString::fromUtf8(event);
        ASSERT_TRUE(Cp1252::canEncode(text)) << event;
        const QByteArray bytes = Cp1252::encode(text);
        // Every text begins with a space, the 0x95 byte and another space, which is why a log line
        // reads time, space, bullet.
        EXPECT_TRUE(bytes.startsWith(" \x95 ")) << event;
        seen.insert(bytes);
    }
    // The set has as many members as All has entries, so no two events encode to the same bytes;
    // there are 53 of them.
    EXPECT_EQ(seen.size(), int(std::size(LogEvent::All)));
    EXPECT_EQ(seen.size(), 53);
    // The two without a trailing space.
    EXPECT_TRUE(QByteArray(LogEvent::EntrySearchWindowLoaded).endsWith("LOADED"));
    EXPECT_TRUE(QByteArray(LogEvent::ProgramShortcutsWindowLoaded).endsWith("LOADED"));
}

// Every event text as the log file must hold it, written out byte for byte
// (0x95 is the bullet in the log's code page).
TEST(LogEvents, TextsAreTheKnownOnes)
{
    const struct {
        const char* event;
        const char* bytes;
    } known[] = {
        {LogEvent::NewInformationFileCreated, " \x95 NEW INFORMATION FILE CREATED "},
        {LogEvent::FileOpenedDecrypted, " \x95 FILE OPENED (Decrypted OK) "},
        {LogEvent::FileOpenedNotEncrypted, " \x95 FILE OPENED (NOT Encrypted) "},
        {LogEvent::FileSavedEncrypted, " \x95 FILE SAVED & ENCRYPTED "},
        {LogEvent::FileSavedNotEncrypted, " \x95 FILE SAVED (NOT ENCRYPTED) "},
        {LogEvent::FileBackedUp, " \x95 FILE BACKED UP "},
        {LogEvent::FileSaveAs, " \x95 FILE SAVE AS "},
        {LogEvent::FileClosed, " \x95 FILE CLOSED "},
        {LogEvent::UnlockFileFailed, " \x95 UNLOCK FILE FAILED "},
        {LogEvent::UnlockFailedFileClosed, " \x95 UNLOCK FAILED --- 5 FAILED ATTEMPTS, FILE CLOSED "},
        {LogEvent::FilePasswordChanged, " \x95 FILE PASSWORD CHANGED "},
        {LogEvent::FileTitleChanged, " \x95 FILE TITLE CHANGED "},
        {LogEvent::EntryAdded, " \x95 ENTRY ADDED - "},
        {LogEvent::EntryModified, " \x95 ENTRY MODIFIED - "},
        {LogEvent::EntryDeleted, " \x95 ENTRY DELETED - "},
        {LogEvent::EntireListCleared, " \x95 ENTIRE LIST CLEARED "},
        {LogEvent::EntryItemsHidden, " \x95 ENTRY ITEMS HIDDEN "},
        {LogEvent::EntryItemsVisible, " \x95 ENTRY ITEMS VISIBLE "},
        {LogEvent::EntryNotesWindowLoaded, " \x95 ENTRY NOTES WINDOW LOADED "},
        {LogEvent::EntryNotesWindowUnloaded, " \x95 ENTRY NOTES WINDOW UNLOADED "},
        {LogEvent::AllEntriesCopied, " \x95 ALL ENTRIES COPIED "},
        {LogEvent::SingleEntryCopied, " \x95 SINGLE ENTRY COPIED "},
        {LogEvent::ListTitlesCopied, " \x95 LIST TITLES COPIED "},
        {LogEvent::ClipboardCleared, " \x95 CLIPBOARD CLEARED "},
        {LogEvent::EntrySearchWindowLoaded, " \x95 ENTRY SEARCH WINDOW LOADED"},
        {LogEvent::EntryExpirationsViewed, " \x95 ENTRY EXPIRATIONS VIEWED "},
        {LogEvent::ProgramLoaded, " \x95 PROGRAM LOADED "},
        {LogEvent::ProgramUnloaded, " \x95 PROGRAM UNLOADED "},
        {LogEvent::WindowMinimized, " \x95 WINDOW MINIMIZED "},
        {LogEvent::WindowRestored, " \x95 WINDOW RESTORED "},
        {LogEvent::WindowLocked, " \x95 WINDOW LOCKED "},
        {LogEvent::WindowUnlocked, " \x95 WINDOW UNLOCKED "},
        {LogEvent::UnlockWindowFailed, " \x95 UNLOCK WINDOW FAILED "},
        {LogEvent::UnlockFailedProgramTerminated, " \x95 UNLOCK FAILED --- 5 FAILED ATTEMPTS, PROGRAM TERMINATED "},
        {LogEvent::AlwaysOnTopEnabled, " \x95 ALWAYS ON TOP ENABLED "},
        {LogEvent::AlwaysOnTopDisabled, " \x95 ALWAYS ON TOP DISABLED "},
        {LogEvent::ConfigurationAccessed, " \x95 CONFIGURATION ACCESSED "},
        {LogEvent::ConfigurationChanged, " \x95 CONFIGURATION CHANGED "},
        {LogEvent::FailedConfigurationUnlock, " \x95 FAILED CONFIGURATION UNLOCK "},
        {LogEvent::ConfigurationPasswordChanged, " \x95 CONFIGURATION PASSWORD CHANGED "},
        {LogEvent::AutoTimerConfigurationAccessed, " \x95 AUTO TIMER CONFIGURATION ACCESSED "},
        {LogEvent::AutoTimerConfigurationChanged, " \x95 AUTO TIMER CONFIGURATION CHANGED "},
        {LogEvent::ActivityLogViewed, " \x95 PROGRAM ACTIVITY LOG ENTRIES VIEWED "},
        {LogEvent::AboutViewed, " \x95 PROGRAM 'ABOUT' INFORMATION VIEWED "},
        {LogEvent::EncryptionWindowLoaded, " \x95 ENCRYPTION INFORMATION WINDOW LOADED "},
        {LogEvent::EncryptionWindowUnloaded, " \x95 ENCRYPTION INFORMATION WINDOW UNLOADED "},
        {LogEvent::AllEntriesPrinted, " \x95 ALL ENTRIES PRINTED - "},
        {LogEvent::CurrentEntryPrinted, " \x95 CURRENT ENTRY PRINTED "},
        {LogEvent::EntryTitlesPrinted, " \x95 ENTRY TITLES PRINTED "},
        {LogEvent::ActivityLogPrinted, " \x95 ACTIVITY LOG PRINTED "},
        {LogEvent::EMailProgramLoaded, " \x95 E-MAIL PROGRAM LOADED "},
        {LogEvent::ProgramShortcutsWindowLoaded, " \x95 PROGRAM SHORTCUTS WINDOW LOADED"},
        {LogEvent::HomePageLoaded, " \x95 TESSARIN HOME PAGE LOADED "},
    };
    // The table must have one row per entry of All, checked at compile time.
    static_assert(std::size(known) == std::size(LogEvent::All), "one row per event");
    QSet<QByteArray> listed;
    for (const auto& k : known) {
        EXPECT_EQ(Cp1252::encode(QString::fromUtf8(k.event)), QByteArray(k.bytes));
        listed.insert(QByteArray(k.bytes));
    }
    // The catalogue holds each of them once.
    for (const char* event : LogEvent::All)
        EXPECT_TRUE(listed.remove(Cp1252::encode(QString::fromUtf8(event)))) << event;
    EXPECT_TRUE(listed.isEmpty());
}

TEST(LogText, GeneralDateFollowsTheLocaleWithAFourDigitYear)
{
    const QDateTime when(QDate(2002, 12, 31), QTime(23, 59, 58));
    const QDateTime morning(QDate(2003, 1, 2), QTime(9, 5, 7));
    // The expected text assumes a default locale that gives month/day/four-digit year without
    // leading zeros, then a 12-hour time with seconds and AM or PM.
    EXPECT_EQ(generalDateText(when), QStringLiteral("12/31/2002 11:59:58 PM"));
    EXPECT_EQ(generalDateText(morning), QStringLiteral("1/2/2003 9:05:07 AM"));

    // The default locale is saved first and put back afterwards, so later tests see the same one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A German default gives day.month.year and a 24-hour time, still with a four-digit year.
    EXPECT_EQ(generalDateText(when), QStringLiteral("31.12.2002 23:59:58"));
    QLocale::setDefault(saved);
}

TEST(LogText, CountsAreGroupedAndZeroIsEmpty)
{
    const struct
    {
        qint64 value;
        const char* text;
    } cases[] = {{0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {200001, "200,001"}, {1234567, "1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatCount(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(ActivityLogTest, ArchiveRenamesTheLogOnceADay)
{
    // Archiving is offered only above 200000, so exactly 200000 is not enough.
    EXPECT_FALSE(shouldOfferArchive(200000));
    EXPECT_TRUE(shouldOfferArchive(200001));
    // The name holds month, day and two-digit year: 2 January 2003 gives 010203.
    EXPECT_EQ(archiveFileName(QDate(2003, 1, 2)), QStringLiteral("TS-010203.LOG"));

    const QByteArray first("first run\r\n");
    writeAll(log.path(), first);
    QString archive;
    // archiveLog also reports the archive's full path through the pointer.
    ASSERT_FALSE(archiveLog(dir.path(), QDate(2003, 1, 2), &archive));
    EXPECT_EQ(archive, QDir(dir.path()).filePath(QStringLiteral("TS-010203.LOG")));
    EXPECT_EQ(readAll(archive), first);
    // The live log stays in place, empty.
    EXPECT_TRUE(QFile::exists(log.path()));
    EXPECT_EQ(QFileInfo(log.path()).size(), 0);

    // A second archive the same day fails and leaves both files as they are.
    const QByteArray second("second run\r\n");
    writeAll(log.path(), second);
    // The archive name is already taken, so a second archive on the same day fails, and neither
    // the live log nor the first archive changes.
    EXPECT_TRUE(archiveLog(dir.path(), QDate(2003, 1, 2)).isError());
    EXPECT_EQ(readAll(log.path()), second);
    EXPECT_EQ(readAll(archive), first);
}

TEST_F(ActivityLogTest, ClearCopyAndAMissingLog)
{
    LogContents contents;
    // With no log file yet, reading is an error.
    EXPECT_TRUE(readLog(dir.path(), contents).isError());

    writeAll(log.path(), "a\r\nb\r\n\r\nc\r\n");
    ASSERT_FALSE(readLog(dir.path(), contents));
    // The copy text joins the lines with CR LF and ends with one, keeping the empty third line.
    EXPECT_EQ(logCopyText(contents.lines), QStringLiteral("a\r\nb\r\n\r\nc\r\n"));
    EXPECT_EQ(logCopyText({}), QString());

    ASSERT_FALSE(clearLog(dir.path()));
    ASSERT_FALSE(readLog(dir.path(), contents));
    EXPECT_EQ(contents.size, 0);
    EXPECT_TRUE(contents.lines.isEmpty());
    // After clearing, the file is empty, there are no lines, and a count of zero formats as
    // nothing.
    EXPECT_EQ(formatCount(countEvents(contents.lines)), QString());
}

TEST_F(ActivityLogTest, ADetailWithLineBreaksStaysOnItsLine)
{
    ASSERT_FALSE(log.append(LogEvent::FileOpenedNotEncrypted, QStringLiteral("/tmp/a\r\nb\tc\x7f.TSP")));
    ASSERT_FALSE(log.append(LogEvent::FileClosed));
    EXPECT_EQ(readAll(log.path()),
              QByteArray("12/31/2002 11:59:58 PM \x95 FILE OPENED (NOT Encrypted) /tmp/a??b?c?.TSP\r\n"
                         "12/31/2002 11:59:58 PM \x95 FILE CLOSED \r\n"));
    LogContents contents;
    ASSERT_FALSE(readLog(dir.path(), contents));
    // Two events, because the line breaks in the detail did not start a new line.
    EXPECT_EQ(countEvents(contents.lines), 2);
    // longTimeText gives the time alone, in the same form as the time half of a log line.
    EXPECT_EQ(longTimeText(QTime(9, 5, 7)), QStringLiteral("9:05:07 AM"));
}

TEST_F(ActivityLogTest, AnArchiveIsOwnerOnlyAndNeverReplacesAnother)
{
    writeAll(log.path(), "old\r\n");
    // The live log starts as 0644.
    QFile::setPermissions(log.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
    QString archive;
    ASSERT_FALSE(archiveLog(dir.path(), QDate(2003, 1, 2), &archive));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Neither the archive nor the new log left at the old name may keep any group or other bit.
    EXPECT_EQ(QFileInfo(archive).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(log.path()).permissions() & others, QFileDevice::Permissions());

    // A folder of the archive's name (nothing to overwrite) is refused too.
    writeAll(log.path(), "new\r\n");
    // A folder under the 3 January archive name blocks the archive just as a file would, and the
    // live log keeps its bytes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(archiveFileName(QDate(2003, 1, 3))));
    EXPECT_TRUE(archiveLog(dir.path(), QDate(2003, 1, 3)).isError());
    EXPECT_EQ(readAll(log.path()), QByteArray("new\r\n"));
}

} // namespace
