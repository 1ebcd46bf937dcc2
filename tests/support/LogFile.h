#pragma once

#include "store/Cp1252.h"
#include "TestFiles.h"

#include <QString>

// The activity log as the program wrote it: Windows-1252 text, so its lines
// compare with the LogEvent texts (the bullet, byte 0x95, reads as U+2022).
inline QString logFileText(const QString& path)
{
    return Cp1252::decode(readAll(path));
}
