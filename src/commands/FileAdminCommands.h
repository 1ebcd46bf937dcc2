#pragma once

#include "commands/FileCommands.h"

#include <functional>

// Commands on the open file as a whole: its password, its title (a rename on
// disk), its properties, deleting it with a wipe, and copies sent to a
// removable drive or another folder. Every path starts from the real path of
// the open file, never from text read out of it.

// ---- Change file password

struct ChangePasswordInput
{
    QString oldPassword;
    QString newPassword;
    QString confirm;
    bool noPassword = false;
    // Save the file in the strong form from now on; off on a strong file
    // goes back to the classic form, asked first since it weakens the file.
    bool strong = false;
};

enum class ChangePasswordResult {
    Changed,        // the dialog closes
    FocusOld,       // a message was shown; the dialog stays open
    FocusNew,
    FocusConfirm,
    UncheckNoPassword, // "No" to going without a password: the box is unchecked
    StayOpen,       // "Yes" to re-typing a weak password
    CheckStrong,    // "No" to going back to the classic form: the strong box is checked again
};

// Asks before a strong file goes back to the classic form (it weakens the
// file); true for "Yes".
bool confirmClassicForm(Prompter& p);

// When the dialog's OK is enabled, as each box changes.
bool changePasswordOkAfterOldChange(const QString& oldPw, const QString& newPw, const QString& confirm);
bool changePasswordOkAfterConfirmChange(const QString& newPw, const QString& confirm);
bool changePasswordOkAfterNewChange(const QString& newPw);

// OK of the change-password dialog, every check in its order. The file on
// disk keeps its old password until the next save.
ChangePasswordResult changeFilePassword(CommandContext& c, const ChangePasswordInput& in);

// ---- Change file title

// Before the dialog: an empty list is refused, then the file is saved. True
// when the dialog may open (a failed save keeps it closed: renaming a file
// that is not what memory holds would mislead).
bool changeTitleAllowed(CommandContext& c);

enum class ChangeTitleResult { Changed, FocusTitle, Failed };

// The dialog's Change button: renames the file in its own folder, never
// replacing another file, even one that appears meanwhile.
ChangeTitleResult changeFileTitle(CommandContext& c, const QString& typed);

// ---- Properties

struct FileProperties
{
    QString title;
    QString totalEntries;   // " 2"; the number grouped, empty for 0
    QString fileSize;       // " 7,899"
    QString passwordProtected; // " Yes" / " No"
    bool hasPassword = false;
    QString password;       // " " + the trimmed file password, shown while pressed
    QString encrypted;
    QString type;
    QString creationDate;
    QString modifiedDate;
    QString saveCount;
};
FileProperties fileProperties(const ProgramState& s);

// ---- Delete current file

// Asks, closes the file, overwrites it seven times and deletes it.
void MNU_DELETE_FILE(CommandContext& c);

// ---- Send to

void MNU_FLOPPY(CommandContext& c);
void MNU_OTHER(CommandContext& c);

// The first mounted, writable removable volume ("A:" of the program), or an
// empty text when none is mounted.
QString firstRemovableVolume();

// The name copies and exports take from the open file: its trimmed title when
// that can name a file in one folder, else the base name of its real path.
QString safeFileTitle(const ProgramState& s);
