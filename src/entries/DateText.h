#pragma once

#include <QDate>
#include <QString>

// Dates as entries store and show them. A date is written in the locale's
// short date format with a two-digit year widened to four ("M/d/yy" becomes
// "M/d/yyyy"), so a stored date never depends on the century it is read in.
// A file written under one locale is read under any other: every form this
// program writes is read back as the same day.
namespace DateText {

// What an entry without expiration stores.
inline const QString NoExpiration = QStringLiteral("NONE");

// The widened short date format of the current default locale.
QString shortDateFormat();

QString shortDate(const QDate& day);

// Reads a stored date, trying in turn:
//  - the current locale's widened short form, then its own short form with a
//    two-digit year;
//  - three numbers with a year first ("2026-12-13", "2026/12/13") or last
//    ("12/13/2026", "13.12.2026", "13/12/26"): where both day-first and
//    month-first give a date, the current locale's order decides;
//  - a month name in English or in the current locale's language between two
//    numbers ("13 Dec 2026", "Dec 13, 2026", "13. Dez. 2026").
// A two-digit year is placed in the hundred years around `today` (from 50
// years back to 49 ahead) instead of Qt's 1900s. Surrounding spaces are
// ignored. Invalid when the text is no date in any of these forms.
QDate parseShortDate(const QString& text, const QDate& today);

// Whether the current locale's short form puts the day before the month.
bool localeDayFirst();

// What the entry view shows for a stored expiration it cannot read, so the
// text is never taken for a date that is still to come.
QString unreadableText(const QString& stored);

// Whole calendar days from `today` to `day`: negative when it is past, 0 on
// the day itself.
inline int daysUntil(const QDate& day, const QDate& today) { return int(today.daysTo(day)); }

// The date `days` days after today (the "Days from now" picker).
inline QDate daysFromNow(const QDate& today, int days) { return today.addDays(days); }

} // namespace DateText
