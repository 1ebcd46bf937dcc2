#pragma once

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
void trimRange(const char* data, int size, int& start, int& length);

} // namespace FixedText
