#pragma once

#include "commands/FileCommands.h"
#include "entries/ImportMerge.h"

#include <optional>

struct FileContent;

// Import (Ctrl+I): after a confirmation, the person picks another
// information file; its entries are merged into the open file (new titles
// appended, matching titles replaced only by more recently modified entries)
// and the open file has unsaved changes.
void MNU_IMPORT(CommandContext& c);

// Chooses the file and tests its head: a plain file is merged at once, an
// encrypted one goes through the password dialog first.
void SUB_IMPORT(CommandContext& c);

// Reads `path` with K (or "*") and merges it into the open file. False when
// reading failed (the open file is then closed, as after a failed open).
bool SUB_MERGE_FILE(CommandContext& c, const QString& path, const QString& keyOrStar);

// Merges `content`'s entries into the open file by the import's rules and
// shows the result; `content` is wiped. Gives what was added, replaced and
// kept; nothing, with nothing merged, when they would take the file beyond
// the entries a file can hold.
std::optional<ImportMerge::Result> mergeIntoOpenFile(CommandContext& c, FileContent& content);
