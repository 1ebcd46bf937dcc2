#pragma once

#include "commands/FileCommands.h"

#include <QStringList>

// The quick file list: the information files lying in the program directory,
// offered in a pop-up menu and opened without the file dialog.

constexpr int QuickFileListSize = 20;

// The full paths of at most twenty information files (".TSP" in any case) in
// `programDir`: regular files only, no hidden (dot) files, sorted by name
// without regard to case.
QStringList quickFileList(const QString& programDir);

// "No data files were found..." for an empty list.
void tellNoDataFiles(CommandContext& c);

// Opens `path` as the Open command does, without its file dialog: the
// unsaved-changes question (Cancel ends it), the open file closed, then the
// file read (with its password dialog when it is encrypted).
void quickOpen(CommandContext& c, const QString& path);
