#pragma once

#include "commands/FileCommands.h"
#include "output/ActivityLog.h"

// Small steps every command takes the same way.
namespace CommandSupport {

// A log line that cannot be written never stops a command; the log is a
// record of what happened, not part of it.
inline void logEvent(CommandContext& c, const char* event, const QString& details = QString())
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
