#include "entries/DateText.h"

#include "store/FixedText.h"
#include "store/Records.h"

#include <QLocale>

namespace DateText {

QString shortDateFormat()
{
    return widenedShortDateFormat();
}

QString shortDate(const QDate& day)
{
    return QLocale().toString(day, shortDateFormat());
}

QDate parseShortDate(const QString& text, const QDate& today)
{
    const QString value = FixedText::trimmed(text);
    if (value.isEmpty())
        return QDate();

    const QLocale locale;
    QDate day = locale.toDate(value, shortDateFormat());
    if (day.isValid())
        return day;

    // A two-digit year: Qt reads it in the 1900s. Move it into the window
    // around today instead.
    QString twoDigits = locale.dateFormat(QLocale::ShortFormat);
    if (twoDigits.contains(QLatin1String("yyyy")))
        twoDigits.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    day = locale.toDate(value, twoDigits);
    if (!day.isValid())
        return QDate();
    const int yy = day.year() % 100;
    int year = (today.year() / 100) * 100 + yy;
    if (year > today.year() + 49)
        year -= 100;
    else if (year < today.year() - 50)
        year += 100;
    return QDate(year, day.month(), day.day());
}

} // namespace DateText
