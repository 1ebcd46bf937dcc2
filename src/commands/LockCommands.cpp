/*
 * Decides whether the open file can be locked and runs the unlock window's password test. The
 * count of wrong passwords lives in ProgramState across attempts. unlockWindowAttempt raises that
 * count and chooses between another try and termination; unlockFinished, called after a successful
 * unlock, reports the count and resets it.
 */
#include "commands/LockCommands.h"

#include "commands/CommandSupport.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

using CommandSupport::logEvent;

namespace {

// A wrong password is tolerated this many times; the next one ends the run.
constexpr int ToleratedFailures = 4;

QString openFileKey(const ProgramState& state)
{
    // The stored key, trimmed, that the key derived from a typed password is compared against.
    return FixedText::trimmed(state.file.header.text(HeaderField::FileKey));
}

} // namespace

bool fileCanBeLocked(const ProgramState& state)
{
    // A file with a password but an empty stored key cannot be locked either.
    return state.fileOpen && state.file.header.hasPassword() && !openFileKey(state).isEmpty();
}

bool lockCommandAllowed(CommandContext& c)
{
    if (!c.state.fileOpen)
        return false;
    if (!fileCanBeLocked(c.state)) {
        tell(c.prompter, MsgIcon::None, QStringLiteral("Tessarin"),
             {QStringLiteral("This file currently has no password and can not be locked.")});
        return false;
    }
    return true;
}

WindowUnlock unlockWindowAttempt(CommandContext& c, const QString& typed)
{
    ProgramState& s = c.state;
    // A match leaves the counter as it is; unlockFinished reads it and resets it.
    if (deriveKey(typed) == openFileKey(s))
        return WindowUnlock::Unlocked;

    ++s.failedAttempts;
    // With four tolerated, wrong passwords one to four give Wrong and the fifth gives Terminate.
    if (s.failedAttempts <= ToleratedFailures) {
        tell(c.prompter, MsgIcon::None, QStringLiteral("Tessarin"),
             {QStringLiteral("      Invalid Password! Please Try Again.      ")});
        logEvent(c, QStringLiteral("FRM_FILE_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::UnlockWindowFailed);
        return WindowUnlock::Wrong;
    }
    logEvent(c, QStringLiteral("FRM_FILE_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::UnlockFailedProgramTerminated);
    tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Fatal Unlock Error"),
         {QStringLiteral("There have been too many failed unlock attempts!"),
          QStringLiteral("The program will now terminate!")});
    // Nothing is saved and nothing is asked on the way out.
    s.stateTag = RunState::Saved;
    return WindowUnlock::Terminate;
}

void unlockFinished(CommandContext& c)
{
    ProgramState& s = c.state;
    // The alert shows only when configured and after at least one failure; the counter is reset
    // either way.
    if (isOn(s.config.FAIL_ALERT) && s.failedAttempts > 0)
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Unlock Alert"),
             {QStringLiteral("There have been ") + QString::number(s.failedAttempts) + QStringLiteral(" FAILED unlock"),
              QStringLiteral("attempt(s) on this file")});
    s.failedAttempts = 0;
    logEvent(c, QStringLiteral("FRM_FILE_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::WindowUnlocked);
}
