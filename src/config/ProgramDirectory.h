#pragma once

#include <QString>

// Where the program keeps TS.CFG, TS.LOG and new information files.
//
// The folder of the executable only when it was made a portable copy on
// purpose: it already holds TS.CFG, or a file named "portable". Otherwise the
// desktop's data folder for the program (~/.local/share/Tessarin), so a
// rebuild or a clean of the build tree never deletes anyone's files. The data
// folder is created owner-only (0700) and tightened to that when it exists.
inline const QString PortableMarkerName = QStringLiteral("portable");

QString chooseProgramDirectory(const QString& executableDir, const QString& dataLocation);
