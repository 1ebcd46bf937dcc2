/*
 * Pads or cuts values to a fixed width of bytes, and trims spaces from both ends. The byte form of
 * trimming goes through trimRange; the text form scans characters.
 */
#include "store/FixedText.h"

#include <cstring>

namespace FixedText {

void store(char* dst, int width, const QByteArray& value)
{
    // A longer value is cut at the width and a shorter one is filled with spaces: at width 4,
    // "abcdef" stores "abcd" and "ab" stores "ab  ".
    const int n = value.size() < width ? int(value.size()) : width;
    std::memcpy(dst, value.constData(), size_t(n));
    std::memset(dst + n, ' ', size_t(width - n));
}

QByteArray fit(const QByteArray& value, int width)
{
    QByteArray out(width, Qt::Uninitialized);
    store(out.data(), width, value);
    return out;
}

QByteArray trimmed(const QByteArray& value)
{
    int start = 0;
    int length = 0;
    trimRange(value.constData(), int(value.size()), start, length);
    return value.mid(start, length);
}

QString trimmed(const QString& value)
{
    int b = 0;
    int e = int(value.size());
    while (b < e && value.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && value.at(e - 1) == QLatin1Char(' '))
        --e;
    return value.mid(b, e - b);
}

} // namespace FixedText
