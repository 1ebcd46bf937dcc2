#pragma once

#include "commands/FileCommands.h"

#include <QByteArray>
#include <QString>

// Starting programs, documents, web pages and mail from the program: the
// shortcuts, the current entry's associated file and addresses, the blank
// browser page, a new message for the current entry and TS Wipe. Nothing is
// launched while the window is locked. Every launch goes through the
// context's Launcher.

// The page the browser command opens, in the program directory.
inline const QString BlankPageName = QStringLiteral("blank.htm");

// Opens `file` (trimmed) with `parameters` (trimmed) and returns the launch
// result (LaunchResult in platform/Launcher.h). A missing file (2) and a
// file nothing can open (31) are told to the person; other failures are
// silent.
int SUB_RUN_FILE(CommandContext& c, const QString& file, const QString& parameters);

// Writes the blank page into the program directory, appending to one that
// is there: seven lines, each ending in CR and then CR LF. False when it
// could not be written (or the name is taken by anything but a file).
bool SUB_HTML(const QString& programDir);
// The page written when none is there (hidden or not); the start-up and the
// browser command call this.
void ensureBlankPage(const QString& programDir);

// Load Web Browser: the blank page in the default browser.
void MNU_LOAD_BROWSER(CommandContext& c);
// E-Mail Current Entry: the entry copied, a hint to paste it, a new message.
void MNU_EMAIL(CommandContext& c);
// The program of shortcut `slot` (1 to 5) with its parameters.
void runShortcut(CommandContext& c, int slot);

// TS Wipe: `ts-wipe` beside the running program, started without arguments.
QString wipeProgramPath();
// The File menu's command: minimises afterwards when so configured, even
// when the program was not found.
void MNU_WIPE(CommandContext& c, const QString& wipeProgram);
// The tray's command: minimises whenever the program was found.
void MNU_TRAY_WIPE(CommandContext& c, const QString& wipeProgram);

// A click on one of the entry view's link panels. `shownText` is what the
// panel shows; an empty panel launches nothing.
enum class EntryLink { Application, Url, Email };
void launchEntryLink(CommandContext& c, EntryLink link, const QString& shownText);

// "mailto:" and the address, every character a mail address may not hold as
// it is (spaces, "?", "%"...) percent-encoded.
QString mailtoAddress(const QString& address);
