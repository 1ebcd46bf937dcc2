/*
 * Computes the ratings and the signature that the password windows show for options or typed text.
 */
#include "passwords/PasswordStrength.h"

#include "store/Cp1252.h"
#include "crypto/Digest.h"
#include "store/FixedText.h"

#include <QtGlobal>

int SUB_STRENGTH(int length, bool lettersAndNumbers, bool bothCases, bool special)
{
    // Ten characters with all three options give 20 + 15 + 15 + 20 = 70; a length of 25 alone
    // reaches 50.
    int value = 2 * length;
    if (lettersAndNumbers)
        value += 15;
    if (bothCases)
        value += 15;
    if (special)
        value += 20;
    return qBound(0, value, 100);
}

int typedPasswordRating(const QString& typed)
{
    return int(qMin<qsizetype>(typed.size() * 5, 100));
}

PasswordSignature passwordSignature(const QString& typed)
{
    PasswordSignature out;
    const QString trimmed = FixedText::trimmed(typed);
    // Emptiness is judged on the trimmed text, but the length test counts the untrimmed text,
    // spaces included.
    out.confirmEnabled = !trimmed.isEmpty() && typed.size() > 7;
    out.signature = out.confirmEnabled ? Digest::textOf(Cp1252::encode(trimmed)) : Digest::placeholder();
    out.rating = typedPasswordRating(typed);
    return out;
}
