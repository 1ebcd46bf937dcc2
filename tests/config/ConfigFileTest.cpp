/*
 * Tests the settings file, which holds one fixed-size CONFIG_RECORD read by SUB_READ_CONFIG and
 * written by SUB_WRITE_CONFIG inside a temporary program directory. It also tests the
 * splash-setting file, path settings and the choice of program directory. The cases cover a
 * missing file, a short file, a read-only file, and a name held by a directory, pipe or link. They
 * check the resulting ConfigReadResult, the values handed back, the bytes left on disk and the
 * file modes. Several tests loop over tables of cases and clean up the config name between them so
 * the next case can create its own kind of entry.
 */
#include "config/ConfigFile.h"
#include "config/ProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Any write bit, for owner, group or other, means the file is not read-only for isReadOnly.
constexpr QFileDevice::Permissions AnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

bool isReadOnly(const QString& path)
{
    return (QFile::permissions(path) & AnyWrite) == 0;
}

// A record filled by SUB_SET_CONFIG is the reference that every fallback to defaults is compared
// with.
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
    // A missing file is created from the defaults, and its bytes are exactly the encoded default
    // record.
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
    // Only the owner read bit is left, so both the read and the later write must cope with a file
    // that has no write bit.
    QFile::setPermissions(path(), QFileDevice::ReadOwner);

    CONFIG_RECORD config;
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Loaded);
    EXPECT_EQ(config, stored);
    EXPECT_TRUE(isReadOnly(path()));

    config.GEN_LENGTH = 9;
    EXPECT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    // Writing goes through even without a write bit, and afterwards the mode is still read-only.
    EXPECT_TRUE(isReadOnly(path()));
    EXPECT_EQ(readAll(path()), config.encode());
    // The owner can still read it.
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::ReadOwner);
}

TEST_F(ConfigFile, WriteKeepsBytesBeyondTheRecordAndRepeatsByteForByte)
{
    const QByteArray tail("left over from something else");
    // A record's worth of filler followed by extra bytes. The write must replace only the first
    // CONFIG_RECORD::Size bytes.
    writeAll(path(), QByteArray(CONFIG_RECORD::Size, 'x') + tail);

    CONFIG_RECORD config = defaults();
    // 230 characters, 30 more than the 200-byte field can hold.
    config.BACKUP_DIR = QString(230, QLatin1Char('b'));
    ASSERT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    const QByteArray first = readAll(path());
    ASSERT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    const QByteArray second = readAll(path());

    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), CONFIG_RECORD::Size + tail.size());
    EXPECT_EQ(first.mid(CONFIG_RECORD::Size), tail);
    // Offset 58 is where the 200-byte field holding BACKUP_DIR sits, so it holds the first 200 of
    // the 230 characters.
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

    // 2269 bytes, one short of the 2270-byte record, so the read reports Unreadable, resets config
    // to the defaults and does not rewrite the file.
    writeAll(path(), QByteArray(2269, '\x07'));
    EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::Unreadable);
    EXPECT_EQ(config, defaults());
    EXPECT_EQ(readAll(path()), QByteArray(2269, '\x07'));

}

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st;
    // lstat reads a link's own mode, not its target's. The mask keeps only the permission and
    // special bits, and mode_t(-1) marks a failed call.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

} // namespace

// Anything but a regular file under the name is neither read, written nor
// has its mode changed: defaults are used and the caller says why.
TEST_F(ConfigFile, ANameTakenByAnythingButARegularFileIsLeftAlone)
{
    const QString other = dir.filePath(QStringLiteral("elsewhere"));
    writeAll(other, "keep");
    ::chmod(QFile::encodeName(other).constData(), 0644);
    const struct
    {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"directory", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir(ConfigFileName)); ::chmod(QFile::encodeName(path()).constData(), 0755); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0644), 0); }},
        {"symlink", [&] { ASSERT_TRUE(QFile::link(other, path())); }},
    };
    for (const auto& c : cases) {
        c.make();
        // The mode is taken before the calls so the test can show that neither the read nor the
        // refused write changed it.
        const mode_t before = modeOf(path());
        CONFIG_RECORD config = defaults();
        config.GEN_LENGTH = 20;
        EXPECT_EQ(SUB_READ_CONFIG(dir.path(), config), ConfigReadResult::NotAFile) << c.what;
        EXPECT_EQ(config, defaults()) << c.what;
        EXPECT_FALSE(SUB_WRITE_CONFIG(dir.path(), config)) << c.what;
        EXPECT_EQ(modeOf(path()), before) << c.what;
        EXPECT_EQ(modeOf(other), mode_t(0644)) << c.what;
        EXPECT_EQ(readAll(other), QByteArray("keep")) << c.what;
        // Removes whatever the case created, so the next case can create its own kind of entry
        // under the same name.
        QFileInfo(path()).isDir() ? QDir(path()).removeRecursively() : QFile::remove(path());
    }
}

TEST_F(ConfigFile, OwnFilesAreOwnerOnly)
{
    // A umask of 0 means the modes seen come only from the code under test. The old umask is put
    // back at the end.
    const mode_t old = ::umask(0);
    CONFIG_RECORD config;
    SUB_READ_CONFIG(dir.path(), config);
    EXPECT_EQ(modeOf(path()), mode_t(0400));
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    EXPECT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    EXPECT_EQ(modeOf(path()), mode_t(0400));
    EXPECT_TRUE(writeSplashSetting(dir.path(), true));
    // The splash file is owner read-write, unlike the settings file, which is owner read-only.
    EXPECT_EQ(modeOf(dir.filePath(SplashFileName)), mode_t(0600));
    ::umask(old);
}

TEST(PathSettings, EveryPathReadsBackAsItWasOrIsRefused)
{
    // One slash plus 199 letters is 200 characters, which is stored. One more letter is refused.
    const QString longAscii = QStringLiteral("/") + QString(199, QLatin1Char('a'));
    const struct
    {
        QString path;
        bool stored;
        // Plain means the field holds the path text itself. Otherwise it holds some other form
        // that pathSetting turns back into the path.
        bool plain; // kept as the text itself
    } cases[] = {
        {QStringLiteral("/home/ann/Bank.TSP"), true, true},
        {QStringLiteral("/home/ann/Café/bank.tsp"), true, true},
        {longAscii, true, true},
        {QStringLiteral("/home/ann/Документы/Банк.TSP"), true, false},
        {QFile::decodeName("/home/ann/bad\xff\xfe/x.TSP"), true, false},
        {QStringLiteral("/home/ann/ends with space /a.TSP "), true, false},
        {QStringLiteral("/home/ann/100% sure/a.TSP"), true, true},
        {QStringLiteral("/home/ann/utf-8:/a.TSP"), true, true},
        {longAscii + QStringLiteral("b"), false, false},
        {QStringLiteral("/") + QString(120, QChar(0x0416)), false, false},
    };
    for (const auto& c : cases) {
        CONFIG_RECORD config = defaults();
        const bool stored = storePathSetting(config.LAST_FILE, c.path);
        EXPECT_EQ(stored, c.stored) << qPrintable(c.path);
        if (!stored) {
            // A refused path leaves LAST_FILE at its default.
            EXPECT_EQ(config.LAST_FILE, ConfigValue::NoLastFile) << "left untouched";
            continue;
        }
        EXPECT_EQ(config.LAST_FILE == c.path, c.plain) << qPrintable(c.path);
        // Through the record's bytes, as the next start reads it.
        CONFIG_RECORD read;
        // Encoding and decoding trims the spaces around text fields, as ConfigRecordTest shows, so
        // the path ending in a space can only be read back through its non-plain form.
        ASSERT_TRUE(read.decode(config.encode()));
        EXPECT_EQ(pathSetting(read.LAST_FILE), c.path) << qPrintable(c.path);
    }
}

// readSplashSetting returns the last line without its line ending, and "True" when the file is
// missing. Only an exact "True" is shown at start, and only an exact "False" checks the menu item,
// so case, spaces and an empty last line give neither.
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
    // Passing true writes "False", and every earlier line is gone.
    EXPECT_EQ(readAll(file), QByteArray("False\r\n"));
    EXPECT_FALSE(splashShownAtStart(readSplashSetting(dir.path())));
    ASSERT_TRUE(writeSplashSetting(dir.path(), false));
    EXPECT_EQ(readAll(file), QByteArray("True\r\n"));
}

// Whatever stands under the splash file's name, the start goes on: a pipe
// or a link is read as no setting, without blocking, and the next write
// replaces it, leaving a link's target alone.
TEST_F(ConfigFile, ASplashFileThatIsNoRegularFileNeitherBlocksNorIsWrittenThrough)
{
    const QString file = QDir(dir.path()).filePath(SplashFileName);
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("elsewhere"));
    writeAll(target, "keep");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
        {"a link", [&] { ASSERT_TRUE(QFile::link(target, file)); }},
    };
    for (const auto& c : cases) {
        c.make();
        // inChild runs the read in another process, so a read that blocks on the pipe returns -1
        // instead of hanging the test. Both kinds of entry must read as the no-file default
        // "True".
        const int read = inChild([&] { return readSplashSetting(dir.path()) == QLatin1String("True") ? 0 : 1; });
        EXPECT_EQ(read, 0) << c.what << " (-1: the read blocked)";
        EXPECT_TRUE(writeSplashSetting(dir.path(), true)) << c.what;
        // The write puts a regular file in place of the link instead of writing through it.
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << c.what;
        EXPECT_EQ(readAll(file), QByteArray("False\r\n")) << c.what;
        EXPECT_EQ(readAll(target), QByteArray("keep")) << c.what;
        QFile::remove(file);
    }
}

} // namespace

TEST(ProgramDirectoryChoice, TheExecutableFolderOnlyWhenMadePortableOnPurpose)
{
    const struct
    {
        const char* marker; // file put beside the executable, or none
        bool portable;
    } cases[] = {{nullptr, false}, {"TS.CFG", true}, {"portable", true}, {"TS.LOG", false}};
    for (const auto& c : cases) {
        QTemporaryDir exe, home;
        if (c.marker)
            writeAll(exe.filePath(QString::fromLatin1(c.marker)), "");
        const QString data = home.filePath(QStringLiteral("share/Tessarin"));
        const QString chosen = chooseProgramDirectory(exe.path(), data);
        EXPECT_EQ(chosen, c.portable ? exe.path() : data) << (c.marker ? c.marker : "none");
        if (!c.portable) {
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
            // When the data folder is chosen, it is created with owner-only mode 0700.
            EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
        }
    }
}
