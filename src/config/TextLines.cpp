/*
 * Cuts the bytes at each CR, LF or CR LF pair, counting the pair as one break; trailing bytes
 * without a terminator still form a last line.
 */
#include "config/TextLines.h"

QList<QByteArray> splitLines(const QByteArray& content)
{
    QList<QByteArray> lines;
    const qsizetype n = content.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = content.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(content.mid(start, i - start));
        // The LF of a CR LF pair is skipped, so it does not end an extra empty line.
        if (c == '\r' && i + 1 < n && content.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(content.mid(start));
    return lines;
}
