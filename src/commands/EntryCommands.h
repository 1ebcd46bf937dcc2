#pragma once

#include "commands/FileCommands.h"

#include <QStringList>

// The clipboard commands and the password history of the current entry.
// Every copy arms the clipboard indicator (the main window's
// armClipboardIndicator()) and restarts the auto-clear count.

// One field of the current entry, as the copy panels give it: the trimmed
// stored value. An empty field leaves the clipboard empty.
void copyField(CommandContext& c, EntryField::Id field);
// A panel's text as the panel shows it (the expiration date in the form the
// view gives it, not as stored).
void copyShownText(CommandContext& c, QString text);
void MNU_COPY_ENTRY(CommandContext& c);
void MNU_COPY_ALL_ENTRIES(CommandContext& c);
// The list's titles in list order.
void MNU_COPY_LIST(CommandContext& c, const QStringList& titles);
void MNU_CLEAR_CLIPBOARD(CommandContext& c);

// "The last five passwords for this entry were:" in an information box.
void CMD_PASSWORD_HISTORY(CommandContext& c);
// Asks, then blanks the five history slots of the current entry.
void CMD_CLEAR_HISTORY(CommandContext& c);

// ---- Removing entries

enum class DeleteResult {
    Cancelled, // the person answered No
    Removed,   // the entry is gone; others remain
    Emptied,   // it was the only entry: the table holds its one blank record
};

// Deletes the current entry (after asking, when `confirm`). `shownTitle` is
// the title as the view shows it, for the log.
DeleteResult deleteCurrentEntry(CommandContext& c, bool confirm, const QString& shownTitle);

// "Erase all entries in the list?"; true when the list was emptied.
bool clearList(CommandContext& c);

// The row the list selects after row `removedRow` of `rowsBefore` rows went:
// the same row number, or the one before when the last row went.
inline int rowAfterDelete(int removedRow, int rowsBefore)
{
    return removedRow >= rowsBefore - 1 ? removedRow - 1 : removedRow;
}
