/*
 * Maps between Windows-1252 bytes and characters. A 32-entry table covers codes 0x80..0x9F, and
 * every other byte stands for the character of the same value. encode() and canEncode() go through
 * toByte(). decode() repeats toChar()'s test inline for each byte.
 */
#include "store/Cp1252.h"

#include <array>

namespace {

// Codes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace Cp1252 {

QChar toChar(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

int toByte(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x80 and in 0xA0..0xFF the code equals the byte. Characters 0x80..0x9F have a byte
    // only where the table lists them, so they fall through to the search.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // A linear search of the 32 entries: a character found at position i is byte 0x80 + i, and a
    // character found nowhere has no byte.
    for (int i = 0; i < int(kHigh.size()); ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QString decode(const char* data, int size)
{
    // Uninitialized storage is enough here because the loop writes every position once.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), int(bytes.size()));
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) {
        const int b = toByte(text.at(i));
        // Each character gives exactly one byte, so the result is as long as the text; a character
        // without a byte is written as '?' and cannot come back.
        out[i] = char(b < 0 ? '?' : b);
    }
    return out;
}

bool canEncode(QChar c)
{
    return toByte(c) >= 0;
}

bool canEncode(const QString& text)
{
    for (QChar c : text) {
        if (!canEncode(c))
            return false;
    }
    return true;
}

} // namespace Cp1252
