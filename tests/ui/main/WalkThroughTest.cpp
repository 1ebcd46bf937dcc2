/*
 * End-to-end UI tests that drive the main window through ProgramRun fixtures rooted in a temporary
 * directory, so a later run sees the config and files an earlier one left there. Dialogs are
 * answered by handlers registered with whenShown before the call that raises them. Message boxes
 * go to run.prompter, which records their titles and hands back queued answers. The tests cover
 * first run to a saved and reopened file, the wrong-password limit, and the save prompt on close
 * and exit.
 */
#include "MainWindowFixture.h"

#include "ui/main/EntryDisplay.h"
#include "store/EntryListModel.h"
#include "store/KeyDerivation.h"

#include <QListView>

namespace {

// The same password both creates the file and later unlocks it.
const QString kPassword = QStringLiteral("Blue-Harbour-42");

class WalkThrough : public ::testing::Test
{
protected:
    // Resolves a name inside the temporary directory, so tests can check the exact paths the
    // program wrote.
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WalkThrough, FirstRunToNewFileEntrySavedAndOpenedAgainWithItsPassword)
{
    {
        // This inner block ends the first run before a second ProgramRun is built on the same
        // directory.
        ProgramRun run(dir.path());
        ASSERT_EQ(run.state.config.FIRST_RUN, 1);
        FrmMain& w = run.open();
        // Both handlers must exist before loadAndShow, since the welcome and new-file dialogs
        // appear inside that call.
        const auto welcomeAnswer = whenShown(QStringLiteral("FRM_WELCOME"), [](QWidget* welcome) {
            EXPECT_FALSE(shownWindow(QStringLiteral("FRM_MAIN"))); // hidden behind the welcome
            click(welcome, "CMD_OK");
        });
        const auto newFileAnswer = whenShown(QStringLiteral("FRM_NEW_FILE"), [](QWidget* d) {
            type(d, "TXT_FILE_TITLE", QStringLiteral("Home"));
            type(d, "TXT_PASSWORD", kPassword);
            type(d, "TXT_CONFIRM", kPassword);
            click(d, "CMD_CREATE");
        });
        w.loadAndShow();
        // After the new file is created, the add-entry dialog opens with the main window disabled
        // behind it.
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow(QStringLiteral("FRM_ADD")), 5000);
        EXPECT_EQ(run.state.config.FIRST_RUN, 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(run.panel("LBL_FILE_TITLE")->text(), QStringLiteral("Home"));
        EXPECT_FALSE(w.isEnabled()); // while the add dialog runs

        QWidget* add = shownWindow(QStringLiteral("FRM_ADD"));
        type(add, "TXT_TITLE", QStringLiteral("Bank & Co"));
        type(add, "TXT_PASSWORD", QStringLiteral("acct-pass-9"));
        // The confirm field is filled only when it exists and is enabled, so the test passes with
        // either form of the dialog.
        if (auto* again = add->findChild<QLineEdit*>(QStringLiteral("TXT_PASSWORD2")); again && again->isEnabled())
            type(add, "TXT_PASSWORD2", QStringLiteral("acct-pass-9"));
        click(add, "CMD_ADD");
        QTRY_VERIFY(!shownWindow(QStringLiteral("FRM_ADD")));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(run.state.stateTag, RunState::Changed);
        EXPECT_EQ(w.listModel()->rowCount(), 1);
        EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("CMD_SAVE"))->isEnabled());

        w.runCommand(QStringLiteral("MNU_SAVE"));
        EXPECT_EQ(run.state.stateTag, RunState::Saved);
        w.exitProgram();
        EXPECT_TRUE(w.unloaded());
        // Saving first leaves the state Saved, so exiting shows no save prompt.
        EXPECT_TRUE(run.prompter.titles().count(QStringLiteral("Tessarin - Save Changes?")) == 0);
    }
    // The file name is the chosen title plus ".TSP".
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("Home.TSP"))));

    ProgramRun again(dir.path());
    EXPECT_EQ(again.state.config.FIRST_RUN, 0);
    EXPECT_EQ(again.state.config.LAST_FILE, path(QStringLiteral("Home.TSP")));
    FrmMain& w = again.open();
    const auto passwordAnswer = whenShown(QStringLiteral("FRM_OPEN_PASSWORD"), [](QWidget* d) {
        type(d, "TXT_PASSWORD", kPassword);
        click(d, "CMD_UNLOCK");
    });
    w.loadAndShow();
    // The ampersand is doubled here, the form a Qt label needs to show a literal "&".
    QTRY_COMPARE_WITH_TIMEOUT(again.panel("LBL_TITLE")->text(), QStringLiteral("Bank && Co"), 5000);
    EXPECT_EQ(again.panel("LBL_PASSWORD")->text(), HiddenPasswordMarker);
    EXPECT_EQ(again.panel("LBL_TOTAL_ENTRIES")->text(), QStringLiteral("1"));
    EXPECT_EQ(again.state.stateTag, RunState::Saved);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(again.prompter.messages.isEmpty());
    w.exitProgram();
}

TEST_F(WalkThrough, FiveWrongPasswordsInTheDialogCloseTheFile)
{
    // Builds and encrypts the file directly, without the UI. SUB_ENCRYPT returns false on success,
    // and the fixed clock keeps the result repeatable.
    InfoFile f;
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    initNewFile(f, dir.path(), QStringLiteral("Vault"), kPassword, true, clock);
    f.table.append(makeEntry(QStringLiteral("one")));
    ASSERT_FALSE(SUB_ENCRYPT(f, true, clock));

    ProgramRun run(dir.path());
    // With LAST_OPENED at 0, startup opens no file and settles on Saved.
    run.state.config.FIRST_RUN = 0;
    run.state.config.LAST_OPENED = 0;
    FrmMain& w = run.open();
    w.loadAndShow();
    QTRY_COMPARE(run.state.stateTag, RunState::Saved);

    // The queued path answers the open-file prompt raised by MNU_OPEN.
    run.prompter.openFiles << f.path;
    const auto passwordAnswer = whenShown(QStringLiteral("FRM_OPEN_PASSWORD"), [](QWidget* d) {
        // One empty try plus five wrong ones give 6 "Decryption Error" messages. After the fifth
        // counted failure, "Unlock Error" closes the dialog and resets failedAttempts to 0.
        click(d, "CMD_UNLOCK"); // empty: refused, not counted
        for (int i = 0; i < 5; ++i) {
            type(d, "TXT_PASSWORD", QStringLiteral("not-the-password"));
            click(d, "CMD_UNLOCK");
        }
    });
    w.runCommand(QStringLiteral("MNU_OPEN"));
    EXPECT_FALSE(shownWindow(QStringLiteral("FRM_OPEN_PASSWORD")));
    EXPECT_EQ(run.prompter.titles().count(QStringLiteral("Tessarin - Decryption Error")), 6);
    EXPECT_EQ(run.prompter.titles().last(), QStringLiteral("Tessarin - Unlock Error"));
    EXPECT_TRUE(run.panel("LBL_FILE_TITLE")->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(run.state.failedAttempts, 0);
    w.exitProgram();
}

class ChangedFile : public WalkThrough
{
protected:
    // A plain file opened in the window, then changed.
    void openChanged(ProgramRun& run)
    {
        InfoFile f;
        // Unencrypted file with an empty password, reopened at startup through LAST_OPENED and
        // LAST_FILE.
        initNewFile(f, dir.path(), QStringLiteral("Bank"), QString(), false, run.clock);
        f.table.append(makeEntry(QStringLiteral("one")));
        ASSERT_FALSE(SUB_ENCRYPT(f, false, run.clock));
        run.state.config.FIRST_RUN = 0;
        run.state.config.LAST_OPENED = 1;
        run.state.config.LAST_FILE = f.path;
        FrmMain& w = run.open();
        w.loadAndShow();
        QTRY_COMPARE(run.state.stateTag, RunState::Saved);
        // The entry is added only in memory: the window shows 2 rows while the disk still holds 1.
        run.state.file.table.append(makeEntry(QStringLiteral("two")));
        w.rebuildList(1);
        run.state.markChanged();
    }
    int entriesOnDisk()
    {
        FileContent content;
        // readFile returns false on success; the entry count shows whether the save reached the
        // disk.
        EXPECT_FALSE(readFile(path(QStringLiteral("Bank.TSP")), QStringLiteral("*"), content));
        return content.entries.size();
    }
};

TEST_F(ChangedFile, CloseAsksAndFollowsTheAnswer)
{
    struct Case {
        MsgAnswer answer;
        bool closed;
        int onDisk;
    };
    // Cancel keeps the file open with 2 rows and 1 on disk. No closes without saving (1 on disk).
    // Yes saves 2 and then closes.
    for (const Case& k : {Case{MsgAnswer::Cancel, false, 1}, Case{MsgAnswer::No, true, 1}, Case{MsgAnswer::Yes, true, 2}}) {
        SCOPED_TRACE(int(k.answer));
        ProgramRun run(dir.path());
        openChanged(run);
        run.prompter.answers << k.answer;
        run.window->runCommand(QStringLiteral("MNU_CLOSE"));
        EXPECT_EQ(run.prompter.titles(), QStringList{QStringLiteral("Tessarin - Save Changes?")});
        EXPECT_EQ(run.panel("LBL_FILE_TITLE")->text().isEmpty(), k.closed);
        EXPECT_EQ(run.window->listModel()->rowCount(), k.closed ? 0 : 2);
        EXPECT_EQ(entriesOnDisk(), k.onDisk);
        // The state is marked Saved before exiting, so the exit meets no changed file with no
        // queued answer left.
        run.state.stateTag = RunState::Saved;
        run.window->exitProgram();
    }
}

TEST_F(ChangedFile, ClosingTheWindowSavesWithAutoSaveOnExitAndAsksWithout)
{
    // With autosave at 1, the file is saved silently (2 on disk, no message). At 0, the prompt is
    // answered No, leaving 1 on disk.
    for (int autoSave : {1, 0}) {
        SCOPED_TRACE(autoSave);
        ProgramRun run(dir.path());
        openChanged(run);
        run.state.config.AUTO_SAVE_ON_EXIT = autoSave;
        run.prompter.answers << MsgAnswer::No;
        run.window->close(); // the window's close box takes the same way out
        EXPECT_TRUE(run.window->unloaded());
        EXPECT_EQ(run.prompter.messages.size(), autoSave ? 0 : 1);
        EXPECT_EQ(entriesOnDisk(), autoSave ? 2 : 1);
        const QByteArray logBytes = readAll(run.log.path());
        // The log must end with the unload line and CRLF line endings.
        EXPECT_TRUE(logBytes.endsWith(" PROGRAM UNLOADED \r\n\r\n"));
    }
}

} // namespace
