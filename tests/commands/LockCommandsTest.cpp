/*
 * Tests the window lock commands through the shared command fixture. They cover whether a file may
 * be locked, how typed passwords unlock the window, the alert after failed attempts, the forced
 * end after too many, and how start-up locking and the timers follow a loaded file. Most tests
 * open a vault with the open() helper, which loads it and then empties the recorded messages and
 * window calls. Later counts therefore hold only what the command under test produced.
 */
#include "CommandFixture.h"

#include "commands/LockCommands.h"
#include "commands/StartupShutdown.h"
#include "store/KeyDerivation.h"
#include "output/LogEvents.h"

namespace {

const QString kPassword = QStringLiteral("password-1");

class WindowLock : public CommandTest
{
protected:
    // Opens a file with one entry, with or without a password.
    void open(const QString& password)
    {
        vault = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, password);
        // A file without a password is loaded with the key "*" instead of a derived key. The
        // assertion stops the test if the load fails, because every later check needs an open
        // file.
        ASSERT_TRUE(SUB_LOAD_FILE(ctx, vault, password.isEmpty() ? QStringLiteral("*") : deriveKey(password)));
        // Clearing after the load keeps the load's own messages and window calls out of each
        // test's counts.
        prompter.messages.clear();
        windows.calls.clear();
    }
    QString vault;
};

TEST_F(WindowLock, AFileWithoutPasswordCannotBeLockedAndSaysSo)
{
    EXPECT_FALSE(lockCommandAllowed(ctx)); // no file: nothing to lock, nothing said
    EXPECT_TRUE(prompter.messages.isEmpty());

    open(QString());
    // The password-less file is refused, and the allowed check shows exactly one explanation. The
    // same check is repeated with a password below, which shows that the missing password blocks
    // locking and the open file does not.
    EXPECT_FALSE(fileCanBeLocked(state));
    EXPECT_FALSE(lockCommandAllowed(ctx));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].lines, QStringList{QStringLiteral("This file currently has no password and can not be locked.")});

    open(kPassword);
    EXPECT_TRUE(lockCommandAllowed(ctx));
}

TEST_F(WindowLock, FourWrongPasswordsThenTheRightOneAlertsWithTheCount)
{
    open(kPassword);
    // With the alert switch on, the failed attempts are counted so that the later successful
    // unlock can report them.
    state.config.FAIL_ALERT = 1;
    // Each wrong guess returns Wrong and shows one message, so four guesses leave four messages.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(unlockWindowAttempt(ctx, QStringLiteral("wrong-guess")), WindowUnlock::Wrong);
    ASSERT_EQ(prompter.messages.size(), 4);
    EXPECT_EQ(prompter.messages[3].lines, QStringList{QStringLiteral("      Invalid Password! Please Try Again.      ")});
    // The typed password is trimmed as the file password was.
    EXPECT_EQ(unlockWindowAttempt(ctx, QStringLiteral("  password-1 ")), WindowUnlock::Unlocked);
    // The alert comes from unlockFinished, not from the successful attempt, and it sets the
    // counter back to zero. Four failures give a fifth message that names 4.
    unlockFinished(ctx);
    ASSERT_EQ(prompter.messages.size(), 5);
    EXPECT_EQ(prompter.messages[4].title, QStringLiteral("Tessarin - Unlock Alert"));
    EXPECT_EQ(prompter.messages[4].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.messages[4].lines,
              (QStringList{QStringLiteral("There have been 4 FAILED unlock"), QStringLiteral("attempt(s) on this file")}));
    EXPECT_EQ(state.failedAttempts, 0);
    const QString logged = logText();
    // The log holds one failure line for each wrong guess, four in all, plus the unlock line.
    EXPECT_EQ(logged.count(QString::fromUtf8(LogEvent::UnlockWindowFailed)), 4);
    EXPECT_TRUE(logged.contains(QString::fromUtf8(LogEvent::WindowUnlocked)));

    // Without the alert switch: no alert, the counter still starts again.
    state.config.FAIL_ALERT = 0;
    // The messages go from five to six because of this wrong guess. The unlock that follows adds
    // no alert, yet the counter is still zeroed.
    unlockWindowAttempt(ctx, QStringLiteral("wrong-guess"));
    EXPECT_EQ(unlockWindowAttempt(ctx, kPassword), WindowUnlock::Unlocked);
    unlockFinished(ctx);
    EXPECT_EQ(prompter.messages.size(), 6);
    EXPECT_EQ(state.failedAttempts, 0);
}

TEST_F(WindowLock, TheFifthWrongPasswordEndsTheRunWithoutSavingOrAsking)
{
    open(kPassword);
    // Marked as changed, the file would normally be saved or asked about at shutdown; the checks
    // below show that neither happens after the forced end.
    state.markChanged();
    for (int i = 0; i < 4; ++i)
        unlockWindowAttempt(ctx, QStringLiteral("wrong-guess"));
    // Four failures are tolerated, but the fifth wrong guess in a row returns Terminate and shows
    // the fatal error box.
    EXPECT_EQ(unlockWindowAttempt(ctx, QStringLiteral("wrong-guess")), WindowUnlock::Terminate);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Fatal Unlock Error"));
    EXPECT_EQ(prompter.messages.last().icon, MsgIcon::Error);
    EXPECT_EQ(prompter.messages.last().lines,
              (QStringList{QStringLiteral("There have been too many failed unlock attempts!"),
                           QStringLiteral("The program will now terminate!")}));
    EXPECT_TRUE(logText().contains(QString::fromUtf8(LogEvent::UnlockFailedProgramTerminated)));

    // The file bytes and the message count are captured here so they can be compared after
    // shutdown.
    const QByteArray before = readAll(state.file.path);
    const int messages = int(prompter.messages.size());
    EXPECT_TRUE(shutdownMain(ctx));
    EXPECT_EQ(prompter.messages.size(), messages); // no save question
    EXPECT_EQ(readAll(state.file.path), before);
}

TEST_F(WindowLock, StartingLockedLocksAFileWithAPasswordInsteadOfEnablingItsCommands)
{
    // START_LOCKED acts only while the run state is Start, so the tag is set again before each
    // load that should see it.
    state.config.START_LOCKED = 1;
    state.stateTag = RunState::Start;
    open(kPassword);
    // open() cleared the calls; load again to see them.
    state.stateTag = RunState::Start;
    ASSERT_TRUE(SUB_LOAD_FILE(ctx, vault, deriveKey(kPassword)));
    // With a password and the Start state, the load locks the window instead of enabling the
    // commands, while the main window itself stays enabled.
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("lockWindow")));
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("SUB_ENABLE(true)")));
    EXPECT_TRUE(windows.mainEnabled);

    windows.calls.clear();
    state.stateTag = RunState::Start;
    // A password-less file loaded at start is not locked and gets its commands enabled as usual.
    ASSERT_TRUE(SUB_LOAD_FILE(ctx, writeFile(QStringLiteral("Open"), {QStringLiteral("one")}, QString()), QStringLiteral("*")));
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("lockWindow")));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("SUB_ENABLE(true)")));

    windows.calls.clear(); // only at start
    // The tag is not set back to Start before this load, so the password-protected file must not
    // be locked.
    ASSERT_TRUE(SUB_LOAD_FILE(ctx, writeFile(QStringLiteral("Later"), {QStringLiteral("one")}, kPassword), deriveKey(kPassword)));
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("lockWindow")));
}

TEST_F(WindowLock, TimersRunWithAFileStopWithItAndTheTrayIconGoesAtShutdown)
{
    open(kPassword);
    // open() cleared the calls from its own load, so the vault is loaded again to record
    // startAutoTimers.
    ASSERT_TRUE(SUB_LOAD_FILE(ctx, vault, deriveKey(kPassword)));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("startAutoTimers")));
    // Closing the file stops its timers, while the tray icon is removed only at shutdown.
    SUB_CLOSE_FILE(ctx);
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("stopFileTimers")));
    EXPECT_TRUE(shutdownMain(ctx));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("removeTrayIcon")));
}

} // namespace
