#pragma once

#include <QByteArray>
#include <QList>

// Splits the content of a text file into its lines. Lines end in CR LF; a
// lone CR or LF also ends a line, so a file edited by hand reads as intended.
// The end of the last line does not start another one: "a\r\n" is one line,
// "a\r\n\r\n" two (the second empty), and an empty content has none.
QList<QByteArray> splitLines(const QByteArray& content);
