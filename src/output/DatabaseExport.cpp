/*
 * Exports every slot of an entry table into one table of a new SQLite database, optionally keyed
 * through SQLCipher. The database is built in a temporary file held by a ReplaceFile. The Build
 * helper carries the connection and a single prepared INSERT through a fixed sequence: open, exec
 * for the CREATE TABLE and BEGIN, prepare, insert once per slot, exec COMMIT, then commit. Any
 * early return from write leaves the work to Build's destructor, which finalizes the statement and
 * closes the connection; only commit hands the file to ReplaceFile to put in place.
 */
#include "output/DatabaseExport.h"

#include "files/FileAccess.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"

#include <openssl/crypto.h>
// SQLCipher declares its keying calls only for codec builds.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>


namespace DatabaseExport {

namespace {

// The error source named by failure(); file errors from fileError carry the program's own source
// name instead.
const QString kSource = QStringLiteral("SQLite");

// Column order is record order; the names are the fields' own.
constexpr EntryField::Id kColumns[] = {
    EntryField::EntryTitle,         EntryField::GeneralInformation, EntryField::UserName,
    EntryField::Password,           EntryField::InternetUrl,        EntryField::EMailAddress,
    EntryField::ExpirationDate,     EntryField::EntryNotes,         EntryField::CreatedDate,
    EntryField::ModifiedDate,       EntryField::ApplicationPath,    EntryField::ApplicationParameters,
    EntryField::PasswordHistory1,   EntryField::PasswordHistory2,   EntryField::PasswordHistory3,
    EntryField::PasswordHistory4,   EntryField::PasswordHistory5,
};
// Derived from the array, so it is 17 now and follows any field added to kColumns. It sizes the
// bound values in insert and the parameter numbers 1 to 17.
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));

// Makes an SQL identifier from any text by doubling each embedded double quote: a"b becomes
// "a""b". This keeps names with spaces or quotes from breaking the CREATE and INSERT statements.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The open database and its owner-only temporary file beside the target;
// both go away unless committed.
class Build
{
public:
    explicit Build(const QString& target)
        : m_target(target)
    {
    }
    ~Build()
    {
        if (m_statement)
            sqlite3_finalize(m_statement);
        if (m_db)
            sqlite3_close(m_db);
    }

    // The connection is opened READWRITE without SQLITE_OPEN_CREATE, so it relies on m_file.open
    // having already created the temporary file. With an empty password no key is set, and the
    // result is a plain SQLite file.
    Error open(const QString& password)
    {
        if (int code = m_file.open(QFile::encodeName(m_target)))
            return fileError(code);
        if (sqlite3_open_v2(m_file.temporaryPath().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return failure();
        if (!password.isEmpty()) {
            // The key bytes are wiped right after sqlite3_key returns, whether or not keying
            // succeeded.
            QByteArray key = password.toUtf8();
            const int rc = sqlite3_key(m_db, key.constData(), int(key.size()));
            OPENSSL_cleanse(key.data(), size_t(key.size()));
            if (rc != SQLITE_OK)
                return failure();
        }
        // The whole file is thrown away on failure, so no journal is needed;
        // it is flushed once, before the rename.
        // A cache large enough for a full file keeps every page in memory until
        // the commit, so each page is enciphered and written once.
        return exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;"
                    " PRAGMA cache_size=-131072;");
    }

    Error exec(const QByteArray& sql)
    {
        return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK ? Error() : failure();
    }

    Error prepare(const QByteArray& sql)
    {
        return sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_statement, nullptr) == SQLITE_OK
            ? Error()
            : failure();
    }

    // One row: every value bound as a parameter, never part of the SQL text.
    Error insert(const EntryRecord& record)
    {
        // SQLITE_STATIC means SQLite reads these buffers without copying them. They must therefore
        // stay alive and unchanged until the step below has finished. Parameter numbers are
        // 1-based, hence i + 1.
        QByteArray values[kColumnCount];
        for (int i = 0; i < kColumnCount; ++i) {
            values[i] = FixedText::trimmed(record.text(kColumns[i])).toUtf8();
            if (sqlite3_bind_text(m_statement, i + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC)
                != SQLITE_OK)
                return failure();
        }
        const int rc = sqlite3_step(m_statement);
        // Reset and clear the bindings before the buffers are wiped, so the statement no longer
        // points at them when the same statement is reused for the next row.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        for (QByteArray& v : values)
            OPENSSL_cleanse(v.data(), size_t(v.size()));
        return rc == SQLITE_DONE ? Error() : failure();
    }

    Error commit()
    {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        // If close fails, m_db stays set: failure() can still read its message, and the destructor
        // closes it again.
        if (sqlite3_close(m_db) != SQLITE_OK)
            return failure();
        m_db = nullptr;
        if (int code = m_file.commit())
            return fileError(code);
        return {};
    }

private:
    Error fileError(int code) const
    {
        return code > 0 ? Error::fromErrno(code, QStringLiteral("Tessarin"), m_target)
                        : Error::make(Error::WriteIncomplete, QStringLiteral("Tessarin"),
                                      m_target + QStringLiteral(": ") + files::errorText(code));
    }

    // SQLite usually hands back a connection even when opening fails, so its message is preferred.
    // Only a null handle falls back to SQLITE_CANTOPEN and its generic text, and an extended code
    // of 0 is mapped to WriteIncomplete.
    Error failure() const
    {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
        return Error::make(code == 0 ? Error::WriteIncomplete : code, kSource, text);
    }

    QString m_target;
    files::ReplaceFile m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

QStringList columnNames()
{
    QStringList names;
    for (const EntryField::Id f : kColumns)
        names << QString::fromLatin1(EntryField::layout(f).name);
    return names;
}

QString fileNameFor(const QString& title, const QString& realFilePath)
{
    return safeTitleName(title, realFilePath) + Extension;
}

Error write(const EntryTable& table, const QString& path, const QString& password,
            const std::function<void(int)>& step)
{
    // The callback is optional; an empty std::function is skipped rather than called.
    auto progress = [&](int percent) {
        if (step)
            step(percent);
    };
    progress(5);
    Build build(path);
    if (Error e = build.open(password))
        return e;
    progress(10);

    QStringList definitions;
    QStringList placeholders;
    const QStringList names = columnNames();
    progress(15);
    int percent = 15;
    for (const QString& name : names) {
        definitions << quoted(name) + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
        placeholders << QStringLiteral("?");
        // Each of the 17 columns adds 5, so the column loop ends at 15 + 85 = 100 before any row
        // is written.
        percent += 5;
        progress(percent);
    }
    // The table is created before BEGIN, so the inserts below run in a single transaction that
    // ends with COMMIT.
    if (Error e = build.exec((QStringLiteral("CREATE TABLE ") + quoted(TableName) + QStringLiteral(" (")
                              + definitions.join(QStringLiteral(", ")) + QStringLiteral(");"))
                                 .toUtf8()))
        return e;
    if (Error e = build.exec("BEGIN;"))
        return e;
    QStringList quotedNames;
    for (const QString& n : names)
        quotedNames << quoted(n);
    if (Error e = build.prepare((QStringLiteral("INSERT INTO ") + quoted(TableName) + QStringLiteral(" (")
                                 + quotedNames.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                 + placeholders.join(QStringLiteral(", ")) + QStringLiteral(");"))
                                    .toUtf8()))
        return e;

    // With 0 slots, last is -1 and no row is inserted. With 1 slot, last is 0, and the check below
    // skips the percentage to avoid dividing by zero. With 3 slots the steps are 0, 50 and 100.
    const int last = table.slotCount() - 1;
    for (int slot = 0; slot <= last; ++slot) {
        if (Error e = build.insert(table.at(slot)))
            return e;
        if (last != 0)
            progress(int(qint64(slot) * 100 / last));
    }
    if (Error e = build.exec("COMMIT;"))
        return e;
    return build.commit();
}

} // namespace DatabaseExport
