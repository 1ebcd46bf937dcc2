/*
 * Finds expired entries and builds the texts that the expiration check shows and copies. daysOver
 * and expiredEntries read stored expiration texts through DateText::parseShortDate and treat NONE
 * and empty as no expiration. expiredEntries also counts texts that do not parse, and
 * noneExpiredText turns that count into an extra line. DayChange keeps the last seen date between
 * ticks, so a date change reports once.
 */
#include "entries/Expirations.h"

#include "entries/DateText.h"
#include "store/FixedText.h"

#include <QHash>

namespace Expirations {

int daysOver(const QString& storedExpiration, const QDate& today)
{
    const QString value = FixedText::trimmed(storedExpiration);
    if (value.isEmpty() || value == DateText::NoExpiration)
        return -1;
    const QDate day = DateText::parseShortDate(value, today);
    if (!day.isValid() || day > today)
        return -1;
    // Example: an expiration three days before today gives 3, and one on today gives 0.
    return int(day.daysTo(today));
}

QVector<Row> expiredEntries(const EntryTable& table, const QDate& today, int* unreadable)
{
    enum class State { Expired, Pending, Unreadable };
    QVector<Row> rows;
    int unread = 0;
    // Many entries share a date; each distinct text is read as a date once.
    QHash<QByteArray, State> states;
    for (int i = 0; i < table.count(); ++i) {
        const EntryRecord& entry = table.at(i);
        const QByteArray text = entry.value(EntryField::ExpirationDate);
        // Entries without an expiration are counted neither as expired nor as unreadable.
        if (text == "NONE" || text.isEmpty())
            continue;
        auto it = states.constFind(text);
        if (it == states.constEnd()) {
            const QDate day = DateText::parseShortDate(entry.text(EntryField::ExpirationDate), today);
            // A date equal to today counts as expired, matching daysOver returning 0 for it.
            const State state = !day.isValid() ? State::Unreadable : day <= today ? State::Expired : State::Pending;
            it = states.insert(text, state);
        }
        // Pending entries add nothing, and each unreadable entry counts once, even when an earlier
        // entry with the same text filled the cache.
        if (*it == State::Expired)
            rows.append(Row{i, entry.text(EntryField::EntryTitle)});
        else if (*it == State::Unreadable)
            ++unread;
    }
    if (unreadable)
        *unreadable = unread;
    return rows;
}

QString unreadableDatesText(int count)
{
    if (count <= 0)
        return QString();
    if (count == 1)
        return QStringLiteral("1 entry has an expiration date that cannot be read.");
    return QStringLiteral("%1 entries have expiration dates that cannot be read.").arg(count);
}

QStringList noneExpiredText(int unreadable)
{
    QStringList lines{QStringLiteral("There are currently no expired entries for this file.")};
    if (unreadable > 0)
        lines << QString() << unreadableDatesText(unreadable);
    return lines;
}

QStringList noneExpiredText(const EntryTable& table, const QDate& today)
{
    int unreadable = 0;
    expiredEntries(table, today, &unreadable);
    return noneExpiredText(unreadable);
}

bool silentWhenNone(RunState tag)
{
    return tag == RunState::Start || tag == RunState::Open;
}

QString copyListText(const QStringList& dates, const QStringList& titles)
{
    const QString gap = QStringLiteral("     \t");
    const QString end = QStringLiteral("\r\n");
    QString text = QStringLiteral("Expiration Date:") + gap + QStringLiteral("Description:") + end;
    // Pairs dates and titles by position and stops at the end of the shorter list.
    for (int i = 0; i < dates.size() && i < titles.size(); ++i)
        text += FixedText::trimmed(dates.at(i)) + gap + FixedText::trimmed(titles.at(i)) + end;
    return text;
}

bool DayChange::tick(const QDate& today, bool viewExpirations)
{
    if (!m_set) {
        m_day = today;
        m_set = true;
    }
    // With the option off the remembered date is not updated, so turning the option on later, on a
    // new date, reports the change at the next tick.
    if (!viewExpirations || today == m_day)
        return false;
    // The next tick remembers the new date.
    m_set = false;
    return true;
}

} // namespace Expirations
