#pragma once

#include "store/Records.h"

#include <QString>

// An entry record with the fields most tests care about; everything else is
// left blank, as a new entry starts.
inline EntryRecord makeEntry(const QString& title, const QString& password = QStringLiteral("pw-secret-1"),
                             const QString& expiration = QStringLiteral("NONE"), const QString& notes = QString())
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, title);
    r.setText(EntryField::Password, password);
    r.setText(EntryField::ExpirationDate, expiration);
    r.setText(EntryField::EntryNotes, notes);
    return r;
}
