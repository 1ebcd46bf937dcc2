#pragma once

#include <QtGlobal>

#include <cstring>

#include <QByteArray>
#include <QString>

// Fixed-width text fields: a value is stored left-aligned, filled up with
// spaces and cut at the field's width. Trimming removes the space character
// (U+0020) only; tabs, line breaks and everything else stay.
namespace FixedText {

// The value as exactly `width` bytes.
QByteArray fit(const QByteArray& value, int width);

// Writes `value` into dst[0..width).
void store(char* dst, int width, const QByteArray& value);

QByteArray trimmed(const QByteArray& value);
QString trimmed(const QString& value);

// Start and length of the trimmed part of a byte range, without copying.
// Most of a record is filler, so trailing spaces are skipped 32 and then
// eight bytes at a time; inline, as the readers call it for every field.
inline void trimRange(const char* data, int size, int& start, int& length)
{
    constexpr quint64 spaces = 0x2020202020202020ULL;
    int e = size;
    while (e >= 32) {
        quint64 w[4];
        std::memcpy(w, data + e - 32, 32);
        if (((w[0] ^ spaces) | (w[1] ^ spaces) | (w[2] ^ spaces) | (w[3] ^ spaces)) != 0)
            break;
        e -= 32;
    }
    while (e >= 8) {
        quint64 word;
        std::memcpy(&word, data + e - 8, 8);
        if (word != spaces)
            break;
        e -= 8;
    }
    while (e > 0 && data[e - 1] == ' ')
        --e;
    int b = 0;
    while (b < e && data[b] == ' ')
        ++b;
    start = b;
    length = e - b;
}

} // namespace FixedText
