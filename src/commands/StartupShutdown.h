#pragma once

#include "commands/FileCommands.h"

#include <QPoint>

// Window positions are kept in the configuration in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;
inline qint32 pixelsToTwips(int pixels) { return qint32(pixels) * TwipsPerPixel; }
inline int twipsToPixels(qint32 twips) { return int(twips / TwipsPerPixel); }

// Where the main window goes at load: the stored position, or none (centre
// it) when WINDOW_TOP is 0.
bool storedMainPosition(const CONFIG_RECORD& config, QPoint* topLeft);

// The start-up continuation: always on top, the last file reopened (with
// its password dialog when it is encrypted), start minimised, hidden entry
// items, the shortcut captions and the splash check mark.
void SUB_STARTUP(CommandContext& c);

// What every activation of the main window runs after restoring its
// topmost state: start-up while it has not run, then the welcome window on a
// first run. Returns true when start-up ran.
bool mainActivated(CommandContext& c);

// The welcome window's "Next >".
void welcomeNext(CommandContext& c);

// Who ends the program: the user, or nobody who could answer (a signal, the
// end of the session).
enum class ShutdownBy { User, Unattended };

// The unload of the main window, from the unsaved-changes handling to the
// last log line. Returns false when the changes were to be saved and the
// save failed: the program then stays open, so nothing is lost. Unattended,
// unsaved changes are saved whatever the "save on exit" switch says (there
// is nobody to ask, and dropping them would lose them), and the program
// ends even when that save fails, since nobody could make it succeed.
bool shutdownMain(CommandContext& c, ShutdownBy by = ShutdownBy::User);
