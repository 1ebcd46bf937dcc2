/*
 * Tests for MNU_DATABASE, which writes the open file's entries into an SQLCipher database in the
 * scratch folder, named after the file title. The fixture opens a two-entry file with a given
 * password. The tests cover the confirming question, the success message and progress reset, a
 * refusal when an enciphered file has a blank password, and the error shown when the database path
 * cannot be written. Whether the database opens with the password is checked twice: through the
 * SQLite C API, and through the sqlcipher command-line tool.
 */
#include "CommandFixture.h"

#include "commands/ExportCommands.h"

// SQLCipher declares its keying calls only for codec builds.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QProcess>

namespace {

class ExportCommand : public CommandTest
{
protected:
    // A password is queued for the prompt only when the file has one, because a file without a
    // password is opened without asking.
    void openFile(const QString& password)
    {
        prompter.openFiles.enqueue(writeFile(QStringLiteral("Bank"), {QStringLiteral("one"), QStringLiteral("two")}, password));
        if (!password.isEmpty())
            windows.passwords.enqueue(password);
        MNU_OPEN(ctx);
        ASSERT_TRUE(state.fileOpen);
        // Messages and statuses left over from opening are cleared, so each test counts only its
        // own.
        prompter.messages.clear();
        prompter.statuses.clear();
    }
};

TEST_F(ExportCommand, AsksThenWritesTheDatabaseBesideTheProgramAndSaysWhere)
{
    openFile(QStringLiteral("pass word 12"));
    // Answering No shows only the question and writes no file.
    prompter.answers << MsgAnswer::No;
    MNU_DATABASE(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    const Message& question = prompter.messages[0];
    EXPECT_EQ(question.title, QStringLiteral("Tessarin - Create Database?"));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    // The question names the database in upper case, while the file itself is created as Bank.db.
    EXPECT_EQ(question.lines, (QStringList{QStringLiteral("Selecting this option will create an SQLite database file"),
                                           QStringLiteral("(.db) called 'BANK.DB' in the Tessarin program"),
                                           QStringLiteral("directory. The database will be password protected using the"),
                                           QStringLiteral("current data file password. Is this what you want to do?")}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Bank.db"))));

    prompter.messages.clear();
    prompter.answers << MsgAnswer::Yes;
    MNU_DATABASE(ctx);
    // After Yes, there are two messages: the question and the success message with the full path.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].lines, (QStringList{QStringLiteral("The database was created successfully!"),
                                                       QString(), path(QStringLiteral("Bank.db"))}));
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Creating Database...")));
    // When the command ends, it empties the status text, sets the progress back to 0 and enables
    // the window again.
    EXPECT_EQ(prompter.statuses.last(), QString());
    EXPECT_EQ(prompter.percents.last(), 0);
    EXPECT_TRUE(windows.mainEnabled);

    // Keyed with the file password.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path(QStringLiteral("Bank.db"))).constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // 12 is the byte length of "pass word 12".
    sqlite3_key(db, "pass word 12", 12);
    sqlite3_stmt* st = nullptr;
    // The table name is quoted because it contains a space. A count of 2 matches the two entries
    // written.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM \"Tessarin Information\"", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close(db);

    // And as anyone would open it with the engine's own command-line tool.
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {path(QStringLiteral("Bank.db"))});
    ASSERT_TRUE(tool.waitForStarted(10000)) << "the sqlcipher tool is installed with the build's packages";
    // The script sets the key, counts the rows and quits. Closing the write channel ends the
    // tool's input.
    tool.write("PRAGMA key = 'pass word 12';\nSELECT count(*) FROM \"Tessarin Information\";\n.quit\n");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Standard output is split into lines, and one line must be exactly "2".
    EXPECT_TRUE(tool.readAllStandardOutput().split('\n').contains("2"));
}

// A password of spaces was stored trimmed, that is empty: the file is
// enciphered, but there is nothing to key the database with. Nothing is
// written rather than a database left open to anyone.
TEST_F(ExportCommand, AnEncipheredFileWhosePasswordIsBlankWritesNoDatabaseAndSaysWhy)
{
    // Eight spaces trim to an empty password, yet the header still reports that a password is set.
    openFile(QString(8, QLatin1Char(' ')));
    ASSERT_TRUE(state.file.header.hasPassword());
    MNU_DATABASE(ctx);
    // The refusal comes before the question, so no answer is queued.
    ASSERT_EQ(prompter.messages.size(), 1) << "refused before the question";
    const Message& refusal = prompter.messages[0];
    EXPECT_EQ(refusal.icon, MsgIcon::Warning);
    EXPECT_TRUE(refusal.lines.join(QLatin1Char(' ')).contains(QStringLiteral("No database was created")));
    EXPECT_TRUE(refusal.lines.join(QLatin1Char(' ')).contains(QStringLiteral("Change File Password")));
    // The "*.db*" pattern also matches any side files a database might leave.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(ExportCommand, AFailureShowsTheDatabaseErrorAndEnablesTheWindow)
{
    openFile(QString());
    // A folder named Bank.db that holds a child makes the database path a non-empty directory, so
    // creating the database fails.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Bank.db/inside")));
    prompter.answers << MsgAnswer::Yes;
    MNU_DATABASE(ctx);
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Tessarin - Database Creation Error"));
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::Error);
    // The error shows a fixed first line, and the second line starts with the database error
    // number.
    EXPECT_EQ(prompter.messages[1].lines.value(0), QStringLiteral("An unknown error has occurred while creating the database:"));
    EXPECT_TRUE(prompter.messages[1].lines.value(1).startsWith(QStringLiteral("Error # ")));
    EXPECT_TRUE(windows.mainEnabled);
    EXPECT_EQ(prompter.statuses.last(), QString());
}

} // namespace
