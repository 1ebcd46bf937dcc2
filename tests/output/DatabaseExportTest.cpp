/*
 * Exports an entry table with DatabaseExport::write and reopens the resulting SQLite file to check
 * its column names, row values and row order. When a password was given, the file is keyed through
 * SQLCipher's sqlite3_key. The tests also check the progress reports, the file's permission bits
 * and that nothing else is left beside the file. A false result from write counts as success
 * throughout, and the failure test checks that a failed write leaves the target and its folder as
 * they were. fileNameFor is checked on its own for how an entry title becomes a file name.
 */
#include "output/DatabaseExport.h"

#include "store/FixedText.h"
#include "TestFiles.h"

// SQLCipher declares its keying calls only for codec builds.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Every record gets the same user name, long e-mail address and notes with a CRLF and a non-ASCII
// letter, so only the title and password differ between rows.
EntryRecord entry(const QString& title)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, title);
    r.setText(EntryField::UserName, QStringLiteral("ann"));
    r.setText(EntryField::Password, QStringLiteral("pw ") + title);
    r.setText(EntryField::EMailAddress, QString(100, QLatin1Char('m')) + QStringLiteral("@example.org"));
    r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
    r.setText(EntryField::EntryNotes, QStringLiteral("line one\r\nCafé"));
    r.setText(EntryField::PasswordHistory5, QStringLiteral("oldest"));
    return r;
}

// Reads the table back through the engine: the column names and every row.
struct ReadBack
{
    int rc = SQLITE_OK;
    QStringList columns;
    QList<QStringList> rows;
};

// Any failing step leaves its code in rc and skips the rest; sqlite3_finalize and sqlite3_close
// accept the null handles left by an early failure.
ReadBack readBack(const QString& path, const QByteArray& key)
{
    ReadBack out;
    sqlite3* db = nullptr;
    out.rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // An empty key opens the file as plain SQLite, which is how the tests show that an enciphered
    // file can't be read without its key.
    if (out.rc == SQLITE_OK && !key.isEmpty())
        out.rc = sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_stmt* st = nullptr;
    if (out.rc == SQLITE_OK)
        out.rc = sqlite3_prepare_v2(db, "SELECT * FROM \"Tessarin Information\" ORDER BY rowid", -1, &st, nullptr);
    if (out.rc == SQLITE_OK) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            out.columns << QString::fromUtf8(sqlite3_column_name(st, i));
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out.rows << row;
        }
        // Any end other than SQLITE_DONE is kept as the result, so a read that stops part way is
        // reported as a failure.
        if (step != SQLITE_DONE)
            out.rc = step;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Lists every field from id 0 to Count-1, each passed through FixedText::trimmed, in the same
// order as the 17 column names.
QStringList expectedRow(const EntryRecord& r)
{
    QStringList row;
    for (int f = 0; f < EntryField::Count; ++f)
        row << FixedText::trimmed(r.text(EntryField::Id(f)));
    return row;
}

TEST(DatabaseExport, EveryRowInTableOrderWithOrWithoutPassword)
{
    EntryTable table;
    table.append(entry(QStringLiteral("Zebra")));
    // A title written as SQL must come back word for word as the middle row, with the table still
    // readable.
    table.append(entry(QStringLiteral("'); DROP TABLE \"Tessarin Information\"; --")));
    table.append(entry(QStringLiteral("Alpha")));
    const QStringList names = {
        QStringLiteral("Entry Title"),          QStringLiteral("General Information"),
        QStringLiteral("User Name"),            QStringLiteral("Password"),
        QStringLiteral("Internet URL"),         QStringLiteral("E-Mail Address"),
        QStringLiteral("Expiration Date"),      QStringLiteral("Entry Notes"),
        QStringLiteral("Created Date"),         QStringLiteral("Modified Date"),
        QStringLiteral("Application Path"),     QStringLiteral("Application Parameters"),
        QStringLiteral("Password History - 1"), QStringLiteral("Password History - 2"),
        QStringLiteral("Password History - 3"), QStringLiteral("Password History - 4"),
        QStringLiteral("Password History - 5")};

    // The same checks run once with a password holding a non-ASCII letter, whose UTF-8 bytes serve
    // as the key, and once with no password, which gives an unenciphered file.
    for (const QString& password : {QStringLiteral("sécret pw 1"), QString()}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Bank.db"));
        QList<int> steps;
        ASSERT_FALSE(DatabaseExport::write(table, path, password, [&](int p) { steps << p; }));

        const ReadBack back = readBack(path, password.toUtf8());
        ASSERT_EQ(back.rc, SQLITE_OK) << qPrintable(password);
        EXPECT_EQ(back.columns, names);
        ASSERT_EQ(back.rows.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.rows[i], expectedRow(table.at(i)));

        // A wrong key, or none, opens nothing of an enciphered database.
        if (!password.isEmpty()) {
            EXPECT_NE(readBack(path, "wrong key").rc, SQLITE_OK);
            EXPECT_NE(readBack(path, QByteArray()).rc, SQLITE_OK);
        }
        // Expects twenty reports rising by five up to 100, followed by a second run of 0, 50 and
        // 100.
        EXPECT_EQ(steps.mid(0, 20), (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85,
                                                 90, 95, 100}));
        EXPECT_EQ(steps.mid(20), (QList<int>{0, 50, 100}));

        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so the file
        // must be readable and writable by its owner alone.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        // Hidden files are listed too, so any leftover temporary or journal file beside Bank.db
        // fails the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Bank.db")});
    }
}

TEST(DatabaseExport, AnEmptyTableGivesOneEmptyRowAndASecondExportReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bank.db"));
    EntryTable full;
    full.append(entry(QStringLiteral("One")));
    full.append(entry(QStringLiteral("Two")));
    ASSERT_FALSE(DatabaseExport::write(full, path, QStringLiteral("pw")));

    EntryTable empty;
    // Exporting to the same path again replaces the two-row file rather than adding to it, since
    // the read-back finds one row.
    ASSERT_FALSE(DatabaseExport::write(empty, path, QStringLiteral("pw")));
    const ReadBack back = readBack(path, "pw");
    ASSERT_EQ(back.rc, SQLITE_OK);
    // An empty table still yields one row, with all 17 values empty.
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0].size(), 17);
    for (const QString& value : back.rows[0])
        EXPECT_TRUE(value.isEmpty());
}

TEST(DatabaseExport, AFailedExportLeavesWhatWasThereAndNoPartialFile)
{
    QTemporaryDir dir;
    EntryTable table;
    table.append(entry(QStringLiteral("One")));
    // The name is taken by a folder: the rename fails at the very end.
    const QString taken = dir.filePath(QStringLiteral("Taken.db"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
    // Write returns true here because the final rename onto the folder fails; the folder and its
    // content survive, and no file is left in the directory.
    EXPECT_TRUE(DatabaseExport::write(table, taken, QString()));
    EXPECT_TRUE(QDir(taken + QStringLiteral("/inside")).exists());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A missing parent directory also fails, again without leaving a file.
    EXPECT_TRUE(DatabaseExport::write(table, dir.filePath(QStringLiteral("missing/Bank.db")), QString()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(DatabaseExport, TheFileNameNeverLeavesTheProgramDirectory)
{
    const struct
    {
        const char* title;
        const char* expected;
    } cases[] = {
        {"Bank", "Bank.db"},   {"  Bank  ", "Bank.db"},     {"../escape", "real.db"},
        {"a/b", "real.db"},    {"..", "real.db"},           {"", "real.db"},
    };
    // Titles are trimmed and given ".db". A title with a slash, "..", or nothing left after
    // trimming falls back to the program file's base name, so "/x/real.TSP" yields "real.db".
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseExport::fileNameFor(QString::fromLatin1(c.title), QStringLiteral("/x/real.TSP")),
                  QLatin1String(c.expected))
            << c.title;
}

} // namespace
