#pragma once

#include "commands/FileCommands.h"

// The window lock as logic: which file can be locked, the lock commands'
// no-password message, and the unlock window's password check with its
// count of failed attempts.

// A file is open and has a password (a file without one is never locked).
bool fileCanBeLocked(const ProgramState& state);

// What every lock command checks first: a file without password shows "This
// file currently has no password and can not be locked." and the command
// ends (false). Without a file there is nothing to lock and nothing is said.
bool lockCommandAllowed(CommandContext& c);

enum class WindowUnlock {
    Wrong,      // "Invalid Password!" shown and logged; the window stays locked
    Terminate,  // the fifth wrong password: logged, the fatal message shown; the program must end now, unsaved
    Unlocked,   // the password matched; the window unlocks, then unlockFinished()
};

// The unlock window's Unlock button: the typed password against the open
// file's key. Terminate leaves the state tag "0", so the shutdown that
// follows neither saves nor asks: the unsaved changes go, on purpose.
WindowUnlock unlockWindowAttempt(CommandContext& c, const QString& typed);

// After the window is unlocked: the failed-attempts alert (when asked for in
// the configuration and there were any), the counter back to 0, the log.
void unlockFinished(CommandContext& c);
