#pragma once

#include "commands/FileCommands.h"
#include "output/ActivityLog.h"
#include "platform/ErrorBoxes.h"

// Small steps every command takes the same way.
namespace CommandSupport {

// Appends an event for the command whose error place is `place`. A line that
// cannot be written (a read-only TS.LOG, a full disk) is reported with that
// command's standard error box; the command itself goes on, because what it
// did has happened whether or not the log says so. False after a failure.
inline bool logEvent(CommandContext& c, const QString& place, const char* event,
                     const QString& details = QString())
{
    if (!c.state.log)
        return true;
    if (const Error e = c.state.log->append(event, details)) {
        showStandardError(c.prompter, e, place);
        return false;
    }
    return true;
}

// For the steps the program lets fail silently (the copy commands).
inline void logIgnoringFailure(CommandContext& c, const char* event, const QString& details = QString())
{
    if (c.state.log)
        c.state.log->append(event, details);
}

// The status panel emptied and the progress bar back at 0.
inline void hideStatus(CommandContext& c)
{
    c.prompter.progress(0);
    c.prompter.status(QString());
}

} // namespace CommandSupport
