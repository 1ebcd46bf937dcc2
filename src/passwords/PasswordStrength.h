#pragma once

#include <QString>

// The options rating of the generator options window: what kind of passwords
// the options on screen will produce, 0 to 100.
int SUB_STRENGTH(int length, bool lettersAndNumbers, bool bothCases, bool special);

// The rating of a typed password: 5 per character, spaces included, at most
// 100.
int typedPasswordRating(const QString& typed);

// What the file-password dialogs show for the typed text: whether the
// confirming button is enabled, the signature (digest text of the trimmed
// password, or the placeholder), and the strength bar's value.
struct PasswordSignature
{
    bool confirmEnabled = false;
    QString signature;
    int rating = 0;
};
PasswordSignature passwordSignature(const QString& typed);
