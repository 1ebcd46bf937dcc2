/*
 * Turns stored entry texts into what the view panels show: values trimmed with ampersands doubled,
 * and the expiration and days panels worked out from a stored date against today.
 */
#include "ui/main/EntryDisplay.h"

#include "entries/DateText.h"
#include "store/FixedText.h"

QString SUB_AMPERSAND(const QString& text, int mode)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // Mode 0 doubles every ampersand, so "a&b" becomes "a&&b"; any other mode undoes that, so
    // "a&&b" becomes "a&b" while a lone "&" is kept.
    if (mode == 0) {
        QString out = text;
        return out.replace(QLatin1String("&"), QLatin1String("&&"));
    }
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            ++i;
    }
    return out;
}

QString displayForm(const QString& value)
{
    return SUB_AMPERSAND(FixedText::trimmed(value), 0);
}

ExpiryDisplay expiryDisplay(const QString& stored, const QDate& today)
{
    ExpiryDisplay d;
    const QString text = FixedText::trimmed(stored);
    if (text == DateText::NoExpiration) {
        d.expiration = DateText::NoExpiration;
        d.daysColor = ViewColor::Value;
        return d;
    }
    const QDate day = DateText::parseShortDate(text, today);
    if (!day.isValid()) {
        // Not a date this program can read: shown as stored and said to be
        // unreadable, with no days.
        d.valid = false;
        d.expiration = DateText::unreadableText(text);
        d.daysColor = ViewColor::Value;
        return d;
    }
    // A count of 0 or below, today or already past, turns the days panel to the overdue colour.
    const int days = DateText::daysUntil(day, today);
    d.expiration = DateText::shortDate(day);
    d.days = QString::number(days);
    d.daysColor = days <= 0 ? ViewColor::Overdue : ViewColor::Value;
    return d;
}
