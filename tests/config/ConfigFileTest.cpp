#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions AnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

bool isReadOnly(const QString& path)
{
    return (QFile::permissions(path) & AnyWrite) == 0;
}

CONFIG_RECORD defaults()
{
    CONFIG_RECORD c;
    SUB_SET_CONFIG(c);
    return c;
}

class ConfigFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return configFilePath(dir.path()); }
};

TEST_F(ConfigFile, FirstStartWritesTheDefaultsReadOnly)
{
    CONFIG_RECORD config;
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Created);
    EXPECT_EQ(config, defaults());
    EXPECT_EQ(readAll(path()), defaults().encode());
    EXPECT_TRUE(isReadOnly(path()));
}

TEST_F(ConfigFile, ReadOnlyFileIsReadAndRewrittenAndStaysReadOnly)
{
    CONFIG_RECORD stored = defaults();
    stored.GEN_LENGTH = 17;
    stored.LAST_FILE = QStringLiteral("/data/Bank.TSP");
    writeAll(path(), stored.encode());
    QFile::setPermissions(path(), QFileDevice::ReadOwner);

    CONFIG_RECORD config;
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Loaded);
    EXPECT_EQ(config, stored);
    EXPECT_TRUE(isReadOnly(path()));

    config.GEN_LENGTH = 9;
    EXPECT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    EXPECT_TRUE(isReadOnly(path()));
    EXPECT_EQ(readAll(path()), config.encode());
    // The owner can still read it.
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::ReadOwner);
}

TEST_F(ConfigFile, WriteKeepsBytesBeyondTheRecordAndRepeatsByteForByte)
{
    const QByteArray tail("left over from something else");
    writeAll(path(), QByteArray(CONFIG_RECORD::Size, 'x') + tail);

    CONFIG_RECORD config = defaults();
    config.BACKUP_DIR = QString(230, QLatin1Char('b'));
    ASSERT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    const QByteArray first = readAll(path());
    ASSERT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    const QByteArray second = readAll(path());

    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), CONFIG_RECORD::Size + tail.size());
    EXPECT_EQ(first.mid(CONFIG_RECORD::Size), tail);
    EXPECT_EQ(first.mid(58, 200), QByteArray(200, 'b'));

    CONFIG_RECORD back;
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), back), ConfigReadResult::Loaded);
    EXPECT_EQ(back.BACKUP_DIR.size(), 200);
}

TEST_F(ConfigFile, UnreadableFileFallsBackToDefaultsAndIsLeftAlone)
{
    CONFIG_RECORD config = defaults();
    config.RECORD_ACTIVITY = 0;
    config.GEN_LENGTH = 20; // stale values that must not survive

    writeAll(path(), QByteArray(2269, '\x07'));
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Unreadable);
    EXPECT_EQ(config, defaults());
    EXPECT_EQ(readAll(path()), QByteArray(2269, '\x07'));

    // Not a file at all.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(ConfigFileName));
    config.GEN_LENGTH = 20;
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Unreadable);
    EXPECT_EQ(config, defaults());
    EXPECT_FALSE(SUB_WRITE_CONFIG(dir.path(), config));
}

TEST_F(ConfigFile, SplashSettingUsesTheLastLineExactly)
{
    struct Case
    {
        const char* content; // nullptr: no file
        const char* setting;
        bool shown;
        bool checked;
    };
    const Case cases[] = {
        {nullptr, "True", true, false},
        {"True\r\n", "True", true, false},
        {"False\r\n", "False", false, true},
        {"False", "False", false, true},
        {"True\r\nFalse\r\n", "False", false, true},
        {"False\r\nTrue\r\n", "True", true, false},
        {"true\r\n", "true", false, false},
        {"True\r\n\r\n", "", false, false},
        {"", "", false, false},
        {"True \r\n", "True ", false, false},
    };
    const QString file = QDir(dir.path()).filePath(SplashFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        QFile::remove(file);
        if (c.content)
            writeAll(file, c.content);
        const QString setting = readSplashSetting(dir.path());
        EXPECT_EQ(setting, QString::fromLatin1(c.setting));
        EXPECT_EQ(splashShownAtStart(setting), c.shown);
        EXPECT_EQ(splashMenuChecked(setting), c.checked);
    }
}

TEST_F(ConfigFile, SplashWriterRewritesTheWholeFile)
{
    const QString file = QDir(dir.path()).filePath(SplashFileName);
    writeAll(file, "True\r\nTrue\r\nTrue\r\n");
    ASSERT_TRUE(writeSplashSetting(dir.path(), true));
    EXPECT_EQ(readAll(file), QByteArray("False\r\n"));
    EXPECT_FALSE(splashShownAtStart(readSplashSetting(dir.path())));
    ASSERT_TRUE(writeSplashSetting(dir.path(), false));
    EXPECT_EQ(readAll(file), QByteArray("True\r\n"));
}

} // namespace
