#pragma once

#include "config/ConfigRecord.h"

#include <QString>

// "TS.CFG" in the program directory: the configuration record and nothing
// else. It says what the person keeps and where, so it is owner-only: read-only
// (0400) between writes, owner read/write (0600) for the moment of a write.
// Only a regular file is ever read, written or has its mode changed.

inline const QString ConfigFileName = QStringLiteral("TS.CFG");

QString configFilePath(const QString& programDir);

enum class ConfigReadResult {
    Loaded,     // the record came from the file
    Created,    // no file: defaults stored and written
    Unreadable, // the file exists but could not be read whole: defaults in memory
    NotAFile,   // something other than a regular file has the name: defaults
                // in memory, and it is never written or changed
};

// Start-up load of the record. A missing file is created with the defaults. A
// file that exists but cannot be read whole (too short, no access, not a file)
// leaves the defaults in memory, so the program never runs on a half-read
// record; the file itself is left alone until the next write replaces its
// first 2270 bytes. No message is shown here; for NotAFile the caller tells
// the person once why settings will not be kept.
ConfigReadResult SUB_READ_CONFIG(const QString& programDir, CONFIG_RECORD& config);

// Writes the record at the start of the file without truncating it (bytes
// beyond the record stay as they are) and marks the file read-only again.
// Failures are silent for the program; the result only tells tests and
// callers that care whether the bytes reached the file. A name taken by
// anything but a regular file is left alone (false).
bool SUB_WRITE_CONFIG(const QString& programDir, const CONFIG_RECORD& config);

// "SPLASH.INI": one line, "True" (show the splash window at start) or "False".
inline const QString SplashFileName = QStringLiteral("SPLASH.INI");

// The last line of the file, as readers use it; "True" when the file is
// missing or cannot be read. An empty file gives the empty text.
QString readSplashSetting(const QString& programDir);
// The two readers compare exactly, case included, so anything else (a lower
// case "true", an empty last line) neither shows the splash nor checks the
// menu command.
inline bool splashShownAtStart(const QString& setting) { return setting == QLatin1String("True"); }
inline bool splashMenuChecked(const QString& setting) { return setting == QLatin1String("False"); }
// What the "Disable Splash Screen" command writes after toggling its check
// mark: "False" when it is now checked, "True" otherwise; the file is
// rewritten from scratch. Returns false when the file could not be written.
bool writeSplashSetting(const QString& programDir, bool menuChecked);
