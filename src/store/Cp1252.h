#pragma once

#include <QByteArray>
#include <QString>

// Stored text is Windows-1252, one byte per character. Every byte maps to one
// character and back, including the five codes the code page leaves undefined
// (they map to the C1 controls of the same value), so nothing read from a file
// is ever lost on the way through a QString.
namespace Cp1252 {

QString decode(const QByteArray& bytes);
QString decode(const char* data, int size);

// Characters outside the code page become '?'. Use canEncode() first where the
// caller must refuse such text instead.
QByteArray encode(const QString& text);

bool canEncode(QChar c);
bool canEncode(const QString& text);

// The character of one byte, and the byte of one character (-1 when none).
QChar toChar(unsigned char byte);
int toByte(QChar c);

} // namespace Cp1252
