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
    FixedClock clock{QDateTime(QDate(2002, 12, 31), QTime(23, 59, 58))};
    ActivityLog log{dir.path(), config, clock};
};

TEST_F(ActivityLogTest, ARunWritesOneLinePerEventAndABlankLineAtTheEnd)
{
    ASSERT_FALSE(log.append(LogEvent::ProgramLoaded));
    clock.set(QDateTime(QDate(2003, 1, 2), QTime(9, 5, 7)));
    ASSERT_FALSE(log.append(LogEvent::FileOpenedDecrypted, QStringLiteral("/home/u/Caf\u00e9.TSP")));
    ASSERT_FALSE(log.append(LogEvent::ProgramUnloaded));

    EXPECT_EQ(readAll(log.path()),
              QByteArray("12/31/2002 11:59:58 PM \x95 PROGRAM LOADED \r\n"
                         "1/2/2003 9:05:07 AM \x95 FILE OPENED (Decrypted OK) /home/u/Caf\xe9.TSP\r\n"
                         "1/2/2003 9:05:07 AM \x95 PROGRAM UNLOADED \r\n"
                         "\r\n"));

    LogContents contents;
    ASSERT_FALSE(readLog(dir.path(), contents));
    ASSERT_EQ(contents.lines.size(), 4);
    EXPECT_EQ(contents.lines.at(1), QStringLiteral("1/2/2003 9:05:07 AM \u2022 FILE OPENED (Decrypted OK) /home/u/Caf\u00e9.TSP"));
    EXPECT_EQ(contents.lines.at(3), QString());
    EXPECT_EQ(countEvents(contents.lines), 3);
    EXPECT_EQ(contents.size, readAll(log.path()).size());
}

TEST_F(ActivityLogTest, NothingIsWrittenUnlessRecordingIsExactlyOne)
{
    for (qint32 value : {0, 2, -1}) {
        config.RECORD_ACTIVITY = value;
        EXPECT_FALSE(log.append(LogEvent::ProgramLoaded));
        EXPECT_FALSE(QFile::exists(log.path())) << value;
    }
}

TEST_F(ActivityLogTest, AFailedAppendIsReportedToTheCaller)
{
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
        EXPECT_TRUE(bytes.startsWith(" \x95 ")) << event;
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), int(std::size(LogEvent::All)));
    EXPECT_EQ(seen.size(), 53);
    // The two without a trailing space.
    EXPECT_TRUE(QByteArray(LogEvent::EntrySearchWindowLoaded).endsWith("LOADED"));
    EXPECT_TRUE(QByteArray(LogEvent::ProgramShortcutsWindowLoaded).endsWith("LOADED"));
}

TEST(LogText, GeneralDateFollowsTheLocaleWithAFourDigitYear)
{
    const QDateTime when(QDate(2002, 12, 31), QTime(23, 59, 58));
    const QDateTime morning(QDate(2003, 1, 2), QTime(9, 5, 7));
    EXPECT_EQ(generalDateText(when), QStringLiteral("12/31/2002 11:59:58 PM"));
    EXPECT_EQ(generalDateText(morning), QStringLiteral("1/2/2003 9:05:07 AM"));

    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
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
    EXPECT_FALSE(shouldOfferArchive(200000));
    EXPECT_TRUE(shouldOfferArchive(200001));
    EXPECT_EQ(archiveFileName(QDate(2003, 1, 2)), QStringLiteral("TS-010203.LOG"));

    const QByteArray first("first run\r\n");
    writeAll(log.path(), first);
    QString archive;
    ASSERT_FALSE(archiveLog(dir.path(), QDate(2003, 1, 2), &archive));
    EXPECT_EQ(archive, QDir(dir.path()).filePath(QStringLiteral("TS-010203.LOG")));
    EXPECT_EQ(readAll(archive), first);
    EXPECT_TRUE(QFile::exists(log.path()));
    EXPECT_EQ(QFileInfo(log.path()).size(), 0);

    // A second archive the same day fails and leaves both files as they are.
    const QByteArray second("second run\r\n");
    writeAll(log.path(), second);
    EXPECT_TRUE(archiveLog(dir.path(), QDate(2003, 1, 2)).isError());
    EXPECT_EQ(readAll(log.path()), second);
    EXPECT_EQ(readAll(archive), first);
}

TEST_F(ActivityLogTest, ClearCopyAndAMissingLog)
{
    LogContents contents;
    EXPECT_TRUE(readLog(dir.path(), contents).isError());

    writeAll(log.path(), "a\r\nb\r\n\r\nc\r\n");
    ASSERT_FALSE(readLog(dir.path(), contents));
    EXPECT_EQ(logCopyText(contents.lines), QStringLiteral("a\r\nb\r\n\r\nc\r\n"));
    EXPECT_EQ(logCopyText({}), QString());

    ASSERT_FALSE(clearLog(dir.path()));
    ASSERT_FALSE(readLog(dir.path(), contents));
    EXPECT_EQ(contents.size, 0);
    EXPECT_TRUE(contents.lines.isEmpty());
    EXPECT_EQ(formatCount(countEvents(contents.lines)), QString());
}

} // namespace
