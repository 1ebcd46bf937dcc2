/*
 * Turns a password into the classic form's key K, and K into the three Triple DES keys and vector
 * (each derived from the one before) and the head digest that the password check compares.
 */
#include "store/KeyDerivation.h"

#include "store/Cp1252.h"
#include "crypto/Digest.h"
#include "store/FixedText.h"
#include "crypto/TdesCipher.h"

#include <openssl/crypto.h>

namespace {

// No zero padding: 0x3 gives "3" and 0x74 gives "74", so the strings built from it vary in length.
QString hexUpper(int value)
{
    return QString::number(value, 16).toUpper();
}

} // namespace

QString SUB_PWD(QString& text)
{
    text = FixedText::trimmed(text);
    QByteArray bytes = Cp1252::encode(text);
    const QString d = Digest::textOf(bytes);
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    text = d;

    // Five groups of 8 characters, each one character after the previous group ends.
    const QString g1 = d.mid(0, 8);
    const QString g2 = d.mid(9, 8);
    const QString g3 = d.mid(18, 8);
    const QString g4 = d.mid(27, 8);
    const QString g5 = d.mid(36, 8);

    QString s1;
    QString s2;
    for (int i = 0; i < 8; ++i) {
        // For example, '3' (0x33) + 'A' (0x41) gives "74"; s1 and s2 can grow past 8 characters,
        // but only their first 8 are XORed.
        s1 += hexUpper(g1.at(i).unicode() + g2.at(i).unicode());
        s2 += hexUpper(g3.at(i).unicode() + g4.at(i).unicode());
    }
    QString s3;
    for (int i = 0; i < 8; ++i)
        s3 += hexUpper(s1.at(i).unicode() ^ s2.at(i).unicode());

    // 16 characters when s3 has at least 8.
    return (g5 + s3.left(8)).toLower();
}

QString deriveKey(const QString& text)
{
    QString copy = text;
    return SUB_PWD(copy);
}

void setUpCipher(TdesCipher& cipher, const QString& fileKey)
{
    const QString k = FixedText::trimmed(fileKey);
    cipher.desReset();
    cipher.setCipherKey(k);
    cipher.setCipherKey2(deriveKey(k));
    cipher.setCipherKey3(deriveKey(cipher.cipherKey2()));
    cipher.setInitVector(deriveKey(cipher.cipherKey3()));
}

QByteArray passwordDigest(const QString& fileKey)
{
    return Digest::textOf(FixedText::trimmed(fileKey).toLatin1()).toLatin1();
}

PasswordCheck checkPassword(const QString& typed, const QByteArray& storedDigest, QString* fileKey)
{
    // The length is counted before deriveKey trims, so spaces count here.
    if (typed.size() <= 7)
        return PasswordCheck::TooShort;
    const QString key = deriveKey(typed);
    if (passwordDigest(key) != storedDigest)
        return PasswordCheck::Wrong;
    if (fileKey)
        *fileKey = key;
    return PasswordCheck::Accepted;
}
