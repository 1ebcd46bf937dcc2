#pragma once

#include "store/EntryTable.h"

#include <QDate>
#include <QString>
#include <QVector>

// Merging the entries of an imported file into the open one.
//
// Entries match when their trimmed titles are equal, letter case included.
// For every imported entry, in file order: each matching entry of the table
// that is less recent receives all of its fields; when nothing matches, it is
// appended. Entries appended earlier take part in the later comparisons.
// "More recent" compares the calendar days of Modified Date; a date that
// cannot be read counts as older than any date that can (so an unreadable
// imported date never replaces anything, and an unreadable date in the open
// file is replaced by a readable imported one).
namespace ImportMerge {

bool moreRecent(const QString& importedModified, const QString& openModified, const QDate& today);

struct Result
{
    int appended = 0; // imported entries added at the end
    int replaced = 0; // entries of the table that an imported one replaced
    // Imported entries left out: every entry of the table with their title
    // is as recent or more.
    int kept = 0;
    bool tooMany = false; // the table would pass its limit: nothing was merged
};

// The line an import shows under its success text:
// "Added: 3, replaced: 1, kept: 2."
QString countsLine(const Result& result);

// Merges into `table` through a copy, swapped in only when the whole merge
// fits; titles are looked up in a hash, so the work grows with the number of
// entries, not with their product.
Result merge(EntryTable& table, const QVector<EntryRecord>& imported, const QDate& today);

} // namespace ImportMerge
