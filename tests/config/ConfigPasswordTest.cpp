/*
 * Tests the settings password and the backup folder checks. The password part covers how the
 * stored value is derived, how it is matched and when it is required, the order in which a
 * password change is checked, and the strength bar. The backup part covers spotting the program
 * directory, resolving typed folder paths, reporting the errors of folders that cannot be read,
 * and the length limit for stored paths.
 */
#include "config/BackupFolder.h"
#include "config/ConfigPassword.h"
#include "config/ConfigRecord.h"
#include "store/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Reference values from an independent PBKDF2-HMAC-SHA-256 (200,000 rounds,
// the fixed salt, the trimmed Windows-1252 bytes, first 8 bytes).
TEST(ConfigPassword, StoredValueIsTheSlowSeparateDerivationNeverTheFileKey)
{
    // The second case pads the first with spaces and must give the same value, because the typed
    // text is trimmed before deriving.
    const struct
    {
        QString typed;
        const char* expected;
    } cases[] = {
        {QStringLiteral("password123"), "cbd73131442abb35"},
        {QStringLiteral("  password123  "), "cbd73131442abb35"},
        {QStringLiteral("caf\u00e9 secret"), "3414f3a75a446d45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configPasswordKey(c.typed), QLatin1String(c.expected)) << c.typed.toStdString();
    // The file key from deriveKey and the settings value from configPasswordKey must differ for
    // the same password.
    EXPECT_NE(configPasswordKey(QStringLiteral("password123")), deriveKey(QStringLiteral("password123")))
        << "the file key of the same password must not be what TS.CFG holds";
}

TEST(ConfigPassword, MatchingAndRequirement)
{
    CONFIG_RECORD c;
    SUB_SET_CONFIG(c);
    // A record holding only the defaults counts as having no password.
    EXPECT_FALSE(configPasswordDefined(c));
    c.REQUIRE_PASSWORD = 1;
    EXPECT_FALSE(configPasswordRequired(c)) << "a requirement without a password would lock the dialog for good";
    c.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("open sesame"));
    EXPECT_TRUE(configPasswordRequired(c));
    // Matching trims both the typed text and the stored value: spaces around either side still
    // match.
    EXPECT_TRUE(configPasswordMatches(QStringLiteral(" open sesame "), c.CONFIG_PASSWORD + QStringLiteral("  ")));
    // Letter case is not ignored.
    EXPECT_FALSE(configPasswordMatches(QStringLiteral("Open sesame"), c.CONFIG_PASSWORD));
    // "*" is the default at the 16-byte password offset 40 in the defaults table, and typing it
    // never matches.
    EXPECT_FALSE(configPasswordMatches(QStringLiteral("*"), QStringLiteral("*")));
    c.REQUIRE_PASSWORD = 2; // only 1 is on
    EXPECT_FALSE(configPasswordRequired(c));

    // Unlocking needs at least 8 characters: 7 is refused and 8 is allowed.
    EXPECT_FALSE(configUnlockAllowed(QStringLiteral("1234567")));
    EXPECT_TRUE(configUnlockAllowed(QStringLiteral("12345678")));
}

// Each case passes the old password, whether a password is defined, the new password and its
// repeat. The checks run in the order Mismatch, TooShort, WrongOld, so the first failing check
// decides the result.
TEST(ConfigPassword, ChangeChecksComeInTheirOrder)
{
    const QString stored = configPasswordKey(QStringLiteral("old secret"));
    const struct
    {
        ConfigPasswordInput in;
        ConfigPasswordCheck expected;
    } cases[] = {
        // A mismatch is reported before the length and the old password.
        {{QStringLiteral("wrong"), true, QStringLiteral("short"), QStringLiteral("shorT")}, ConfigPasswordCheck::Mismatch},
        {{QStringLiteral("wrong"), true, QStringLiteral("1234567"), QStringLiteral("1234567")}, ConfigPasswordCheck::TooShort},
        {{QStringLiteral("wrong"), true, QStringLiteral("12345678"), QStringLiteral("12345678")}, ConfigPasswordCheck::WrongOld},
        {{QStringLiteral("old secret"), true, QStringLiteral("12345678"), QStringLiteral("12345678")}, ConfigPasswordCheck::Accepted},
        // No password defined: the old box is not in use and not checked.
        {{QString(), false, QStringLiteral("12345678"), QStringLiteral("12345678")}, ConfigPasswordCheck::Accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkConfigPasswordChange(c.in, stored), c.expected) << c.in.newPassword.toStdString();
}

TEST(ConfigPassword, StrengthBarFillsFivePercentPerCharacterUpToFull)
{
    // Five percent per character, capped at 100: 19 characters give 95, and both 20 and 25 give
    // 100.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 5}, {8, 40}, {19, 95}, {20, 100}, {25, 100}};
    for (const auto& [length, percent] : cases)
        EXPECT_EQ(configPasswordStrength(QString(length, QLatin1Char('a'))), percent) << length;
    // The OK button stays off while the second box is empty.
    EXPECT_FALSE(configChangeOkEnabled(QStringLiteral("a"), QString()));
    EXPECT_TRUE(configChangeOkEnabled(QStringLiteral("a"), QStringLiteral("b")));
}

TEST(BackupFolder, ProgramDirectoryIsCaughtUnderAnySpelling)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("Program"));
    ASSERT_TRUE(QDir().mkpath(program));
    // A folder differing only in letter case is created alongside, so on a case-sensitive file
    // system it is a different folder.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("program"))));
    ASSERT_TRUE(QFile::link(program, root.filePath(QStringLiteral("link"))));

    // Comparison works on the folder itself, so a trailing slash, a ".." step or a symlink to the
    // program folder all count as the same folder.
    EXPECT_TRUE(isProgramDirectory(program, program));
    EXPECT_TRUE(isProgramDirectory(program + QStringLiteral("/"), program));
    EXPECT_TRUE(isProgramDirectory(root.filePath(QStringLiteral("program/../Program")), program));
    EXPECT_TRUE(isProgramDirectory(root.filePath(QStringLiteral("link")), program)) << "the same folder through a link";
    EXPECT_FALSE(isProgramDirectory(root.filePath(QStringLiteral("program")), program)) << "letter case names another folder";
    EXPECT_FALSE(isProgramDirectory(root.path(), program));
}

TEST(BackupFolder, TypedPathsAreFoldersOrRefused)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Backups/Old"))));
    QFile file(root.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct
    {
        QString typed;
        FolderAccess access;
        QString path;
    } cases[] = {
        {root.filePath(QStringLiteral("Backups")), FolderAccess::Listable, root.filePath(QStringLiteral("Backups"))},
        {QStringLiteral("Old/"), FolderAccess::Listable, root.filePath(QStringLiteral("Backups/Old"))},
        {QStringLiteral("~"), FolderAccess::Listable, QDir::homePath()},
        {root.filePath(QStringLiteral("backups")), FolderAccess::NotFound, QString()},
        {root.filePath(QStringLiteral("notes.txt")), FolderAccess::NotFound, QString()},
        {QStringLiteral("smb://server/share"), FolderAccess::NotFound, QString()},
        {QStringLiteral("   "), FolderAccess::NotFound, QString()},
    };
    for (const auto& c : cases) {
        const FolderCheck check = checkTypedFolder(c.typed, root.filePath(QStringLiteral("Backups")));
        EXPECT_EQ(check.access, c.access) << c.typed.toStdString();
        EXPECT_EQ(check.path, c.path) << c.typed.toStdString();
    }
}

TEST(BackupFolder, AFolderThatCannotBeListedGivesItsError)
{
    // The check depends on permission bits, which do not stop root, so the test is skipped then.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the owner's permissions do not bind root";
    QTemporaryDir root;
    const QString closed = root.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closed));
    // Only the write bit is left, so the folder cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::WriteOwner));
    const FolderCheck check = checkFolder(closed);
    // Permissions are restored before the checks run, so the temporary folder can still be removed
    // even when an EXPECT fails.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(check.access, FolderAccess::Failed);
    EXPECT_EQ(check.error, EACCES);
}

TEST(BackupFolder, OnlyPathsTheSettingsCanHoldAreStorable)
{
    EXPECT_TRUE(backupFolderStorable(QStringLiteral("/home/ann/Backups")));
    // 200 characters fit the 200-byte path fields of the record. 251 do not.
    EXPECT_TRUE(backupFolderStorable(QStringLiteral("/") + QString(199, QLatin1Char('b'))));
    EXPECT_FALSE(backupFolderStorable(QStringLiteral("/") + QString(250, QLatin1Char('b'))));
}

} // namespace
