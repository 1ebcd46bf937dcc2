#include "entries/DateText.h"

#include "store/FixedText.h"
#include "store/Records.h"

#include <QLocale>
#include <QVector>

namespace DateText {

namespace {

// A year written with one or two digits, placed in the hundred years around
// today; four digits stand as they are. 0 for any other length.
int fullYear(int value, qsizetype digits, const QDate& today)
{
    if (digits == 4)
        return value;
    if (digits > 2)
        return 0;
    int year = (today.year() / 100) * 100 + value;
    if (year > today.year() + 49)
        year -= 100;
    else if (year < today.year() - 50)
        year += 100;
    return year;
}

// Whether `format` (a QLocale date format) names the day before the month;
// quoted literal text is skipped.
bool dayBeforeMonth(const QString& format)
{
    qsizetype day = -1;
    qsizetype month = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('d') && day < 0)
            day = i;
        else if (!quoted && c == QLatin1Char('M') && month < 0)
            month = i;
    }
    return day >= 0 && (month < 0 || day < month);
}

QString withoutDots(const QString& word)
{
    QString out = word;
    out.remove(QLatin1Char('.'));
    return out;
}

// 1 to 12 for a month name, long or short, in English or in the current
// locale's language, in any letter case and with or without a dot; else 0.
int monthNamed(const QString& word)
{
    const QString wanted = withoutDots(word);
    for (const QLocale& locale : {QLocale(), QLocale::c()}) {
        for (int m = 1; m <= 12; ++m) {
            for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
                if (wanted.compare(withoutDots(locale.monthName(m, type)), Qt::CaseInsensitive) == 0
                    || wanted.compare(withoutDots(locale.standaloneMonthName(m, type)), Qt::CaseInsensitive) == 0)
                    return m;
            }
        }
    }
    return 0;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct Number
{
    int value;
    qsizetype digits;
};

// Splits a text into its numbers and its words; anything else separates
// them. False when a number is too long to be part of a date.
bool tokens(const QString& text, QVector<Number>& numbers, QStringList& words)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype end = i;
        if (isDigit(c)) {
            while (end < text.size() && isDigit(text.at(end)))
                ++end;
            if (end - i > 4)
                return false;
            numbers.append(Number{text.mid(i, end - i).toInt(), end - i});
        } else if (c.isLetter()) {
            while (end < text.size() && (text.at(end).isLetter() || text.at(end) == QLatin1Char('.')))
                ++end;
            words.append(text.mid(i, end - i));
        } else {
            ++end;
        }
        i = end;
    }
    return true;
}

// Three numbers and no word: year first, or day and month in either order
// before the year.
QDate numericDate(const QVector<Number>& n, const QDate& today)
{
    if (n[0].digits == 4) {
        const QDate day(n[0].value, n[1].value, n[2].value);
        return n[1].digits <= 2 && n[2].digits <= 2 ? day : QDate();
    }
    if (n[0].digits > 2 || n[1].digits > 2)
        return QDate();
    const int year = fullYear(n[2].value, n[2].digits, today);
    if (year == 0)
        return QDate();
    const QDate dayFirst(year, n[1].value, n[0].value);
    const QDate monthFirst(year, n[0].value, n[1].value);
    if (dayFirst.isValid() && monthFirst.isValid())
        return localeDayFirst() ? dayFirst : monthFirst;
    return dayFirst.isValid() ? dayFirst : monthFirst;
}

// Two numbers and a month name: the day and the year, or the year and the
// day when the year comes first.
QDate namedMonthDate(const QVector<Number>& n, const QString& word, const QDate& today)
{
    const int month = monthNamed(word);
    if (month == 0)
        return QDate();
    const bool yearFirst = n[0].digits == 4;
    const Number& day = yearFirst ? n[1] : n[0];
    const Number& year = yearFirst ? n[0] : n[1];
    const int y = fullYear(year.value, year.digits, today);
    if (day.digits > 2 || y == 0)
        return QDate();
    return QDate(y, month, day.value);
}

} // namespace

QString shortDateFormat()
{
    return widenedShortDateFormat();
}

QString shortDate(const QDate& day)
{
    return QLocale().toString(day, shortDateFormat());
}

bool localeDayFirst()
{
    return dayBeforeMonth(QLocale().dateFormat(QLocale::ShortFormat));
}

QDate parseShortDate(const QString& text, const QDate& today)
{
    const QString value = FixedText::trimmed(text).trimmed();
    if (value.isEmpty())
        return QDate();

    // The form this program writes under the current locale.
    const QLocale locale;
    QDate day = locale.toDate(value, shortDateFormat());
    if (day.isValid())
        return day;
    // The locale's own form with a two-digit year: Qt reads it in the 1900s.
    QString twoDigits = locale.dateFormat(QLocale::ShortFormat);
    if (twoDigits.contains(QLatin1String("yyyy")))
        twoDigits.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    day = locale.toDate(value, twoDigits);
    if (day.isValid()) {
        const QDate placed(fullYear(day.year() % 100, 2, today), day.month(), day.day());
        if (placed.isValid())
            return placed;
    }

    // The forms other locales write.
    QVector<Number> numbers;
    QStringList words;
    if (!tokens(value, numbers, words))
        return QDate();
    if (numbers.size() == 3 && words.isEmpty())
        return numericDate(numbers, today);
    if (numbers.size() == 2 && words.size() == 1)
        return namedMonthDate(numbers, words.first(), today);
    return QDate();
}

QString unreadableText(const QString& stored)
{
    return FixedText::trimmed(stored) + QStringLiteral(" (cannot be read)");
}

} // namespace DateText
