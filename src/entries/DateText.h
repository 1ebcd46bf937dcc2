#pragma once

#include <QDate>
#include <QString>

// Dates as entries store and show them: the locale's short date format with a
// two-digit year widened to four ("M/d/yy" becomes "M/d/yyyy"), so a stored
// date never depends on the century it is read in.
namespace DateText {

// What an entry without expiration stores.
inline const QString NoExpiration = QStringLiteral("NONE");

// The widened short date format of the current default locale.
QString shortDateFormat();

QString shortDate(const QDate& day);

// Reads a stored date: the widened format, or the locale's own short format
// with a two-digit year, which is placed in the hundred years around `today`
// (from 50 years back to 49 ahead) instead of Qt's 1900s. Surrounding spaces
// are ignored. Invalid when the text is no date in either form.
QDate parseShortDate(const QString& text, const QDate& today);

// Whole calendar days from `today` to `day`: negative when it is past, 0 on
// the day itself.
inline int daysUntil(const QDate& day, const QDate& today) { return int(today.daysTo(day)); }

// The date `days` days after today (the "Days from now" picker).
inline QDate daysFromNow(const QDate& today, int days) { return today.addDays(days); }

} // namespace DateText
