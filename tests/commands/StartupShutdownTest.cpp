/*
 * Tests what mainActivated does at start-up and what shutdownMain does at exit, through the
 * fixture's prompter and window stubs. The start-up tests begin in the Start state with the
 * first-run switch off, then vary the last file and the start options. Where they check it,
 * start-up ends in the Saved state, and a second mainActivated call returns false. The shutdown
 * tests open a changed file with openChanged(), then check the save question, automatic saving,
 * refused saves and the configuration written at exit.
 */
#include "CommandFixture.h"

#include "commands/StartupShutdown.h"
#include "output/LogEvents.h"
#include "TextChecks.h"

#include <QFile>
#include <QFileInfo>

namespace {

class Startup : public CommandTest
{
protected:
    // The Start state is what lets mainActivated do its start-up work. Clearing FIRST_RUN skips
    // the welcome unless a test sets it again.
    Startup()
    {
        state.stateTag = RunState::Start;
        state.config.FIRST_RUN = 0;
    }
};

TEST_F(Startup, ReopensTheLastEncryptedFileThroughItsPasswordDialog)
{
    const QString file = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, QStringLiteral("password-1"));
    state.config.LAST_FILE = file;
    state.config.START_MINIMIZED = 1;
    windows.onTop = true;
    // The stub password dialog answers with the queued passwords, in order.
    windows.passwords << QStringLiteral("password-1");

    EXPECT_TRUE(mainActivated(ctx));
    EXPECT_FALSE(windows.onTop); // the password dialog does not sit behind a topmost window
    EXPECT_TRUE(state.fileOpen);
    EXPECT_TRUE(windows.minimized); // applied as the start-up open completes
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
    // A second activation returns false and opens no further password dialog.
    EXPECT_FALSE(mainActivated(ctx));
    EXPECT_EQ(windows.passwordDialogs, 1);
}

TEST_F(Startup, CancellingTheStartUpPasswordLeavesNoFileOpenAndStartsMinimised)
{
    state.config.LAST_FILE = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, QStringLiteral("password-1"));
    state.config.START_MINIMIZED = 1;
    // A wrong password then Cancel: the earlier count of 3 is replaced by the single failure in
    // this dialog.
    state.failedAttempts = 3;
    windows.passwords << QStringLiteral("wrong-password"); // then Cancel

    EXPECT_TRUE(mainActivated(ctx));
    EXPECT_FALSE(state.fileOpen);
    EXPECT_TRUE(windows.minimized);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_EQ(state.failedAttempts, 1); // counted afresh for this window
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(Startup, ADeletedLastFileIsDroppedSilently)
{
    // A missing last file is replaced by the "-" marker without any message.
    state.config.LAST_FILE = path(QStringLiteral("Gone.TSP"));
    EXPECT_TRUE(mainActivated(ctx));
    EXPECT_EQ(state.config.LAST_FILE, QStringLiteral("-"));
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(windows.minimized);
    EXPECT_FALSE(mainActivated(ctx)); // start-up runs once
}

TEST_F(Startup, PlainAndTooShortLastFilesGoStraightToTheLoad)
{
    // A password-less last file loads without opening the password dialog.
    state.config.LAST_FILE = writeFile(QStringLiteral("Plain"), {QStringLiteral("one")}, QString());
    mainActivated(ctx);
    EXPECT_TRUE(state.fileOpen);
    EXPECT_EQ(windows.passwordDialogs, 0);

    ProgramState fresh;
    // A four-byte file is too short to load. It shows one Encryption Error box, leaves no file
    // open and keeps the window enabled.
    writeAll(path(QStringLiteral("Short.TSP")), "tiny");
    state.fileOpen = false;
    state.stateTag = RunState::Start;
    state.config.LAST_FILE = path(QStringLiteral("Short.TSP"));
    prompter.messages.clear();
    mainActivated(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Encryption Error"));
    EXPECT_FALSE(state.fileOpen);
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(Startup, WithoutALastFileAppliesStartOptionsCaptionsAndTheSplashMark)
{
    state.config.LAST_OPENED = 0;
    state.config.START_MINIMIZED = 1;
    state.config.ON_TOP = 1;
    state.config.HIDE_ITEMS = 1;
    state.config.SHORTCUT_TEXT_2 = QStringLiteral("Editor");
    // A splash file holding False is checked at start, and no welcome is shown.
    writeAll(path(QStringLiteral("SPLASH.INI")), "False\r\n");

    mainActivated(ctx);
    EXPECT_TRUE(windows.minimized);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("toggleOnTop")));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("toggleHideItems")));
    // Each shortcut is recorded as a string split by '|'. The free slot 1 keeps Empty with 0, and
    // the described slot 2 gets a caption numbered "2." and 1.
    EXPECT_EQ(windows.shortcuts[0], QStringLiteral("1|Empty|Empty|0"));
    EXPECT_EQ(windows.shortcuts[1], QStringLiteral("2|2. Editor|2. Editor|1"));
    EXPECT_TRUE(windows.splashChecked);
    EXPECT_EQ(windows.welcomes, 0);
}

TEST_F(Startup, FirstRunHidesTheMainWindowForTheWelcomeWhichLeadsToANewFile)
{
    // On first run the main window is hidden for the welcome. welcomeNext shows it again, clears
    // FIRST_RUN in memory and opens the new-file dialog.
    state.config.FIRST_RUN = 1;
    mainActivated(ctx);
    EXPECT_EQ(windows.welcomes, 1);
    EXPECT_FALSE(windows.visible);

    welcomeNext(ctx);
    EXPECT_TRUE(windows.visible);
    EXPECT_EQ(state.config.FIRST_RUN, 0);
    EXPECT_EQ(windows.newFileDialogs, 1);
    // Reaches the file with the next configuration write.
    SUB_WRITE_CONFIG(state.programDir, state.config);
    CONFIG_RECORD onDisk;
    SUB_READ_CONFIG(state.programDir, onDisk);
    EXPECT_EQ(onDisk.FIRST_RUN, 0);
}

TEST(WindowPosition, StoredInTwips)
{
    CONFIG_RECORD cfg;
    QPoint p;
    EXPECT_FALSE(storedMainPosition(cfg, &p)); // 0: centre the window
    // Positions are stored in twips and come back in pixels, with left as x and top as y, so 120
    // and 80 return unchanged.
    cfg.WINDOW_TOP = pixelsToTwips(80);
    cfg.WINDOW_LEFT = pixelsToTwips(120);
    ASSERT_TRUE(storedMainPosition(cfg, &p));
    EXPECT_EQ(p, QPoint(120, 80));
}

// ---- Shutdown

class Shutdown : public CommandTest
{
protected:
    // The file on disk always has at least one entry. In memory it then has one entry more, or
    // none when entries is 0, and it is marked as changed with the messages cleared.
    void openChanged(int entries)
    {
        QStringList titles;
        for (int i = 0; i < entries; ++i)
            titles << QStringLiteral("e%1").arg(i);
        prompter.openFiles << writeFile(QStringLiteral("Bank"), titles.isEmpty() ? QStringList{QStringLiteral("x")} : titles, QString());
        MNU_OPEN(ctx);
        if (entries == 0)
            state.file.table.reset();
        else
            state.file.table.append(makeEntry(QStringLiteral("added")));
        state.markChanged();
        prompter.messages.clear();
    }
    int entriesOnDisk()
    {
        FileContent content;
        // Counts the entries actually on disk, apart from the table in memory, by reading the file
        // with the password-less key "*".
        EXPECT_FALSE(readFile(path(QStringLiteral("Bank.TSP")), QStringLiteral("*"), content));
        return content.entries.size();
    }
};

TEST_F(Shutdown, AutoSaveOnExitSavesWithoutAsking)
{
    state.config.AUTO_SAVE_ON_EXIT = 1;
    openChanged(1);
    shutdownMain(ctx);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Two entries on disk show that the appended entry was saved.
    EXPECT_EQ(entriesOnDisk(), 2);
    const QString text = logText();
    EXPECT_TRUE(appearInOrder(text, {QString::fromUtf8(LogEvent::FileSavedNotEncrypted) + path(QStringLiteral("Bank.TSP")),
                                     QString::fromUtf8(LogEvent::FileClosed),
                                     QString::fromUtf8(LogEvent::ProgramUnloaded)}));
    // The unload line comes last and is followed by an empty line.
    EXPECT_TRUE(text.endsWith(QStringLiteral("PROGRAM UNLOADED \r\n\r\n")));
}

TEST_F(Shutdown, QuestionAnsweredYesSavesAndNoDiscards)
{
    state.config.AUTO_SAVE_ON_EXIT = 0;
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Yes}) {
        openChanged(1);
        prompter.answers << a;
        shutdownMain(ctx);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Save Changes?"));
        // Yes saves the appended entry, while No leaves the single entry that openChanged wrote.
        EXPECT_EQ(entriesOnDisk(), a == MsgAnswer::Yes ? 2 : 1);
        // Closing here keeps the next round's open from asking about this file.
        SUB_CLOSE_FILE(ctx);
    }
}

TEST_F(Shutdown, AFailedSaveOnExitKeepsTheProgramOpen)
{
    for (int autoSave : {1, 0}) {
        state.config.AUTO_SAVE_ON_EXIT = autoSave;
        openChanged(1);
        const QString file = state.file.path;
        // The file's directory turned into something that cannot take a file.
        state.file.path = file + QStringLiteral("/Bank.TSP");
        prompter.answers << MsgAnswer::Yes;
        // A failed save keeps the state Changed, shows File Not Saved and writes no unload line,
        // with either setting of the switch. Yes is queued for the question asked when the switch
        // is off.
        EXPECT_FALSE(shutdownMain(ctx)) << autoSave;
        EXPECT_EQ(state.stateTag, RunState::Changed);
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - File Not Saved"));
        EXPECT_FALSE(logText().contains(QStringLiteral("PROGRAM UNLOADED")));
        state.file.path = file;
        SUB_CLOSE_FILE(ctx);
    }
}

// A signal or the end of the session: nobody can answer a box, so the
// changes are saved whatever the switch says, and a save that fails ends
// the program all the same.
TEST_F(Shutdown, UnattendedSavesWithoutAskingAndEndsEvenWhenTheSaveFails)
{
    state.config.AUTO_SAVE_ON_EXIT = 0;
    openChanged(1);
    EXPECT_TRUE(shutdownMain(ctx, ShutdownBy::Unattended));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(entriesOnDisk(), 2);
    EXPECT_TRUE(logText().contains(QStringLiteral("PROGRAM UNLOADED")));
    SUB_CLOSE_FILE(ctx);

    openChanged(1);
    state.file.path += QStringLiteral("/Bank.TSP"); // cannot take a file
    // Unattended shutdown returns true even though this save fails. A message is still recorded,
    // but it is not the File Not Saved box.
    EXPECT_TRUE(shutdownMain(ctx, ShutdownBy::Unattended));
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_NE(prompter.messages.last().title, QStringLiteral("Tessarin - File Not Saved"));
}

TEST_F(Shutdown, AnEmptyListIsNeverSavedOnlyWarnedAbout)
{
    struct Case {
        int autoSave;
        const char* firstLine;
    };
    for (const Case& k : {Case{1, "This file will not be auto saved because"},
                          Case{0, "This file will not be saved because"}}) {
        state.config.AUTO_SAVE_ON_EXIT = k.autoSave;
        // With an emptied table neither the automatic save nor the question writes the file, so
        // the one entry stays on disk. The two warnings differ only by the word "auto".
        openChanged(0);
        shutdownMain(ctx);
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - File Not Saved"));
        EXPECT_EQ(prompter.messages.last().lines[0], QString::fromLatin1(k.firstLine));
        EXPECT_EQ(entriesOnDisk(), 1);
        SUB_CLOSE_FILE(ctx);
    }
}

TEST_F(Shutdown, StoresTheVisibleWindowPositionClearsTheClipboardAndWritesTheConfiguration)
{
    state.config.CLEAR_CLIPBOARD_ON_EXIT = 1;
    shutdownMain(ctx);
    // The stub window's pixel position, 120 left and 80 top, is stored converted to twips.
    EXPECT_EQ(windows.clipboardClears, 1);
    CONFIG_RECORD onDisk;
    SUB_READ_CONFIG(state.programDir, onDisk);
    EXPECT_EQ(onDisk.WINDOW_TOP, pixelsToTwips(80));
    EXPECT_EQ(onDisk.WINDOW_LEFT, pixelsToTwips(120));

    // A window that is not shown keeps the stored position.
    state.config.WINDOW_TOP = 1500;
    windows.visible = false;
    shutdownMain(ctx);
    SUB_READ_CONFIG(state.programDir, onDisk);
    EXPECT_EQ(onDisk.WINDOW_TOP, 1500);
}

} // namespace
