#pragma once

#include <QString>

// A password made of nothing but spaces, or of nothing at all. Passwords are
// stored trimmed of spaces, so such a password would be stored empty: no
// window that sets a password takes one (its action button stays off), and
// nothing is keyed with an empty stored password in its place.
inline bool isBlankPassword(const QString& password)
{
    for (const QChar c : password) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}
