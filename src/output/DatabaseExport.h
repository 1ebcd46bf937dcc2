#pragma once

#include "store/EntryTable.h"
#include "store/Error.h"

#include <QString>

#include <functional>

// Export of the open file's entries into an SQLite database, enciphered with
// SQLCipher when a password is given. The database has one table,
// "Tessarin Information", with one TEXT column per entry field (named as the
// fields, in record order) and one row per slot of the entry table, in table
// order, each value the trimmed field text.
namespace DatabaseExport {

inline const QString TableName = QStringLiteral("Tessarin Information");
inline const QString Extension = QStringLiteral(".db");

// The seventeen column names in order.
QStringList columnNames();

// The database's file name for a file whose trimmed File Title is `title`:
// the title and ".db". A title that cannot name a file in one folder (empty,
// ".", "..", or holding "/" or NUL; possible in a damaged or crafted file) is
// replaced by the base name of the file's real path, so the export never
// lands outside the program directory.
QString fileNameFor(const QString& title, const QString& realFilePath);

// Writes the database to `path`. It is built as an owner-only temporary file
// beside `path` and renamed over it only once complete: a failure leaves the
// previous database (or none) and no partial file. `step(percent)` is called
// at each progress step: 5 after the start, 10 after the database is created,
// 15 after the table, +5 per column up to 100, then by slot.
Error write(const EntryTable& table, const QString& path, const QString& password,
            const std::function<void(int)>& step = {});

} // namespace DatabaseExport
