#pragma once

#include "config/ProgramState.h"
#include "store/EntryTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// Which entries have expired, by how many days, and the list as it is
// copied; the expirations window only shows what these functions find.
namespace Expirations {

// Days over for a stored expiration text: today minus the expiration date in
// whole days (0 on the day itself), or -1 when the entry has not expired:
// it holds "NONE", a date still to come, or a text that is no date.
int daysOver(const QString& storedExpiration, const QDate& today);

struct Row
{
    int index = 0;     // table index
    QString title;     // trimmed
};

// Every expired entry in table order. `unreadable`, when given, receives the
// number of entries whose expiration is neither "NONE" nor a readable date:
// whether they have expired cannot be told.
QVector<Row> expiredEntries(const EntryTable& table, const QDate& today, int* unreadable = nullptr);

// The sentence that says how many entries have an expiration date that cannot
// be read ("2 entries have expiration dates that cannot be read."); empty for 0.
QString unreadableDatesText(int count);

// What the check says when no entry has expired: the plain statement, and
// under it the number of unreadable dates when there are any.
QStringList noneExpiredText(int unreadable);
QStringList noneExpiredText(const EntryTable& table, const QDate& today);

// Whether an empty result goes without a message: while the program starts,
// while a file opens and during the day-change check.
bool silentWhenNone(RunState tag);

// What "&Copy List" puts on the clipboard for the rows' expiration dates and
// titles (as the window shows them): a header line, then one line per row,
// date first; every line ends with CR LF.
QString copyListText(const QStringList& dates, const QStringList& titles);

// Notices a change of the local calendar date. tick() runs every few seconds
// for the whole run; the dates compared are the clock's local dates, so a
// night spent suspended counts like any other.
class DayChange
{
public:
    // True when the window should be shown now: the option is on and the date
    // differs from the one remembered. The first tick (and the one after a
    // change was reported) only remembers the date.
    bool tick(const QDate& today, bool viewExpirations);

    bool isSet() const { return m_set; }
    QDate remembered() const { return m_day; }

private:
    QDate m_day;
    bool m_set = false;
};

} // namespace Expirations
