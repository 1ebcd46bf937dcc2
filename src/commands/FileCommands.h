#pragma once

#include "platform/CommandHost.h"
#include "platform/MainWindowApi.h"
#include "config/ProgramState.h"
#include "platform/ClipboardPort.h"
#include "platform/Prompter.h"

#include <functional>
#include <optional>

class Launcher;

// Everything a command works with. The references live as long as the run.
struct CommandContext
{
    ProgramState& state;
    Prompter& prompter;
    // The main window and the windows it leads to.
    CommandHost& host;
    // Where "Send to Floppy" copies to; empty: the first removable volume of
    // the system. Tests point it at a folder of their own.
    std::function<QString()> removableVolume = {};
    // The clipboard the copy commands use; none: copies do nothing.
    ClipboardPort* clipboard = nullptr;
    // What starts programs and opens documents and addresses; none: nothing
    // is launched.
    Launcher* launcher = nullptr;
};

// ---- Unsaved changes

enum class ChangesPrompt {
    NotAsked,   // no file open or nothing unsaved: the file (if any) is still open
    Closed,     // answered Yes (saved) or No: the file is closed
    Cancelled,  // answered Cancel, or the save failed: the command ends
};

// "Save changes to the current information file?" when a file with unsaved
// changes is open. A Yes whose save fails keeps the file open and ends the
// command, so the changes are never dropped behind the person's back.
ChangesPrompt unsavedChangesPrompt(CommandContext& c);

// ---- Open and close

// The Open command: prompt, file dialog, extension test, then SUB_OPEN_FILE.
void MNU_OPEN(CommandContext& c);

// What every way of opening a chosen file does (Open, the quick file list):
// the open file closes, the main window leaves always-on-top (and, with
// `sendBehind`, goes behind other windows) and is held while `path` opens.
void openChosenFile(CommandContext& c, const QString& path, bool sendBehind);

// Opens `path`: a plain file is loaded at once, an encrypted one once its
// password was given in the password window.
void SUB_OPEN_FILE(CommandContext& c, const QString& path);

// What the fifth wrong password does besides ending the asking.
enum class AfterFiveFailures {
    CloseOpenFile, // opening a file: the open one (if any) closes
    KeepOpenFile,  // importing into the open file: it stays as it is
};

// The key of an encrypted file whose head holds `digest`, asked for in the
// password window until the password is right. Nothing when the window was
// cancelled, or after the fifth wrong password, which sets `gaveUp`. A
// strong file's head holds no digest (FileHead::storedDigest is empty): the
// password is tested on the file at `path` itself, and the key it derives is
// kept for the readFile() of the returned K that follows.
std::optional<QString> askFileKey(CommandContext& c, const QString& path, const QByteArray& digest,
                                  bool* gaveUp = nullptr,
                                  AfterFiveFailures afterFive = AfterFiveFailures::CloseOpenFile);

// Reads `path` with K (or "*") into the entry table and makes it the open
// file. False when the read failed (the file is then closed again).
bool SUB_LOAD_FILE(CommandContext& c, const QString& path, const QString& keyOrStar);

// Closes the open file without asking or saving.
void SUB_CLOSE_FILE(CommandContext& c);

// The Close command.
void MNU_CLOSE(CommandContext& c);

// ---- New, save, save as

// The New command: prompt, then the new-file dialog, and the add dialog for
// the first entry once a file was created.
void MNU_NEW(CommandContext& c);
// The new-file dialog and what follows it (also the welcome window's way in).
void runNewFileDialog(CommandContext& c);

struct NewFileInput
{
    QString title;
    QString password;
    QString confirm;
    bool noPassword = false;
    // Save the file in the strong form (Argon2id, XChaCha20-Poly1305), which
    // only this version of Tessarin and later open.
    bool strong = false;
};

enum class NewFileResult {
    Created,
    FocusTitle,     // a message was shown; the dialog stays open
    FocusPassword,
    FocusConfirm,
    StayOpen,       // a question was answered so that the dialog stays
};

// The new-file dialog's Create button, every check in its order. On Created
// the dialog closes and runNewFileDialog opens the add dialog.
// `hideDialog` hides the dialog before the closing reminder is shown.
NewFileResult createNewFile(CommandContext& c, const NewFileInput& input,
                         const std::function<void()>& hideDialog = {});
// The dialog's Cancel button.
void cancelNewFile(CommandContext& c);

// When FRM_NEW_FILE may enable Create, as the password and confirmation
// boxes change.
bool createEnabledAfterPasswordChange(const QString& password);
bool createEnabledAfterConfirmChange(const QString& title, const QString& password, const QString& confirm);

// Writes the open file and makes the backup copy. True when the file was
// written. A failed write keeps the state tag "1", the last-file path and the
// header as they were, and makes no backup.
bool SUB_SAVE_FILE(CommandContext& c);

void MNU_SAVE(CommandContext& c);
void MNU_SAVE_AS(CommandContext& c);

// ---- Password questions shared by the new-file and change-password dialogs

// True when a character of the password is a digit, a space or a sign (a
// Windows-1252 code 32-64, 91-96 or 123-255).
bool holdsNumberOrSpecial(const QString& password);
// "You have selected to not use a password..."; true for Yes.
bool confirmNoPassword(Prompter& p);
// The weak-password warning when the password holds letters only; true when
// the person wants to type another one.
bool wantsToRetypeWeakPassword(Prompter& p, const QString& password);
// "Make sure you remember your new password."
void remindOfNewPassword(Prompter& p);

// Stores the real path of the open file as LAST_FILE. A path the setting
// cannot hold exactly is not stored ("-") and the person is told once a run.
void rememberLastFile(CommandContext& c, const QString& path);

// ---- Shared texts

// The filter of the open and save dialogs.
QString infoFileFilter();
// Where the backup copy of the open file goes, from the backup directory.
QString backupCopyPath(const QString& backupDir, const QString& fileTitle);
// The File Directory of a chosen path: everything up to and including the
// last "/".
QString directoryOf(const QString& path);
