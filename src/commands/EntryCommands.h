#pragma once

#include "commands/FileCommands.h"

#include <QStringList>

// The clipboard commands and the password history of the current entry.
// Every copy arms the clipboard indicator (the main window's
// armClipboardIndicator()) and restarts the auto-clear count.

// One field of the current entry, as the copy panels give it: the trimmed
// stored value. An empty field leaves the clipboard empty.
void copyField(CommandContext& c, EntryField::Id field);
void MNU_COPY_ENTRY(CommandContext& c);
void MNU_COPY_ALL_ENTRIES(CommandContext& c);
// The list's titles in list order.
void MNU_COPY_LIST(CommandContext& c, const QStringList& titles);
void MNU_CLEAR_CLIPBOARD(CommandContext& c);

// "The last five passwords for this entry were:" in an information box.
void CMD_PASSWORD_HISTORY(CommandContext& c);
// Asks, then blanks the five history slots of the current entry.
void CMD_CLEAR_HISTORY(CommandContext& c);
