#pragma once

#include <QByteArray>
#include <QString>

class TdesCipher;

// Turns a password into a 16-digit lower-case hexadecimal key. The text is
// trimmed, then replaced by its digest text, as the callers expect; the key
// is returned.
QString SUB_PWD(QString& text);
// The same without touching the caller's text.
QString deriveKey(const QString& text);

// Prepares the cipher for one file: keys K, derive(K), derive(derive(K)) and
// the vector derived once more.
void setUpCipher(TdesCipher& cipher, const QString& fileKey);

// The 44-character digest at the head of an encrypted file: digest of K.
QByteArray passwordDigest(const QString& fileKey);

enum class PasswordCheck { TooShort, Wrong, Accepted };

// The password dialog's test: 7 characters or fewer (as typed) are refused at
// once; otherwise the digest of the derived key must equal the stored head.
// On acceptance *fileKey receives the key.
PasswordCheck checkPassword(const QString& typed, const QByteArray& storedDigest,
                            QString* fileKey = nullptr);
