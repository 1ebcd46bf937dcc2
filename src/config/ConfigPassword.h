#pragma once

#include <QString>

struct CONFIG_RECORD;

// The configuration password guards the configuration dialog. CONFIG_PASSWORD
// keeps a 16-digit value derived from it, or "*" while none is defined.
//
// The value is deliberately not the file key a file password yields: people
// reuse passwords, and a file key read out of TS.CFG would decipher their
// file. It comes from a slow derivation of its own (PBKDF2-HMAC-SHA-256 with a
// fixed salt naming this use, many rounds), so nothing stored here leads to a
// file key, and guessing the password from it costs as much as anywhere.
inline constexpr int ConfigPasswordRounds = 200000;
inline constexpr char ConfigPasswordSalt[] = "Tessarin configuration password";

// The stored form of a typed password: trimmed, Windows-1252, derived as
// above, the first 8 bytes as 16 lower-case hexadecimal digits.
QString configPasswordKey(const QString& typed);

// A configuration password is defined: the trimmed field is not "*".
bool configPasswordDefined(const CONFIG_RECORD& config);

// The configuration dialog asks for the password first: it is required and
// one is defined. A requirement without a password could never be met (the
// "*" matches no typed password), so it does not lock the dialog.
bool configPasswordRequired(const CONFIG_RECORD& config);

// The password window's OK takes 8 typed characters or more.
inline bool configUnlockAllowed(const QString& typed) { return typed.size() >= 8; }

// Whether `typed` is the password whose value `stored` holds.
bool configPasswordMatches(const QString& typed, const QString& stored);

// The change window: its OK is enabled while both new boxes hold something,
// and its strength bar fills 5 % per character of the new password, full
// from 20 characters on.
inline bool configChangeOkEnabled(const QString& newPassword, const QString& confirm)
{
    return !newPassword.isEmpty() && !confirm.isEmpty();
}
int configPasswordStrength(const QString& newPassword);

// The change window's checks, in the order they are made.
enum class ConfigPasswordCheck {
    Mismatch,  // new and confirmation differ
    TooShort,  // new shorter than 8 characters
    WrongOld,  // the old box is in use and does not hold the defined password
    Accepted,
};
struct ConfigPasswordInput
{
    QString oldPassword;
    bool oldInUse = false;   // the old-password box is enabled (a password is defined)
    QString newPassword;
    QString confirm;
};
ConfigPasswordCheck checkConfigPasswordChange(const ConfigPasswordInput& input, const QString& stored);
