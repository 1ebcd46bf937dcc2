/*
 * Drives the file commands (open, close, new, save, save as and backup) through the command
 * fixture's scripted prompter and window doubles. Each test checks the run state, the messages
 * shown, the log text and the bytes on disk. Each test queues its dialog answers before calling
 * the command, because the commands consume them in the order they ask: files to open or save,
 * passwords, message answers and new-file inputs. Files are written into the fixture's temporary
 * directory with writeFile, with or without a password, and read back with readFile to see what a
 * save really stored. A parameterised suite walks the new-file checks in the order they are
 * applied.
 */
#include "CommandFixture.h"

#include "output/LogEvents.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

#include <QFile>

namespace {

// The shared password is long enough to pass the length check and holds a digit and spaces, so it
// never triggers the letters-only warning that abcdefghij triggers below.
const QString kPassword = QStringLiteral("correct horse 9");

// Fixture subclass that adds two ways of getting a file open; its tests share the fixture's state,
// prompter, windows and temporary directory.
class FileCommands : public CommandTest
{
protected:
    // Queues the file as the open dialog's answer and then runs the Open menu command, so the
    // command takes it as the user's choice. A file with a password also needs a password queued
    // in windows.passwords; without one the password dialog returns nothing, as
    // CancellingThePasswordDialogLeavesNoFileOpen shows.
    void openThroughDialog(const QString& file)
    {
        prompter.openFiles.enqueue(file);
        MNU_OPEN(ctx);
    }
    // A file open in memory with unsaved changes.
    void openChangedFile()
    {
        // The file is plain (empty password) and holds one entry, so no password dialog is
        // involved.
        openThroughDialog(writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, QString()));
        ASSERT_TRUE(state.fileOpen);
        // The second entry exists only in memory, so the disk copy keeps one entry;
        // UnsavedChangesPromptAnswers counts two on disk only when the close really saved.
        state.file.table.append(makeEntry(QStringLiteral("two")));
        state.markChanged();
        // Drops anything the open showed, so later message counts start from zero.
        prompter.messages.clear();
    }
};

// A plain file opens without any message, enables the main window, rebuilds the list and becomes
// LAST_FILE.
TEST_F(FileCommands, OpeningAPlainFileLoadsItAndLogsItAsNotEncrypted)
{
    const QString file = writeFile(QStringLiteral("Bank"), {QStringLiteral("beta"), QStringLiteral("Alpha")}, QString());
    openThroughDialog(file);

    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_EQ(state.file.table.count(), 2);
    EXPECT_EQ(windows.entryCount, 2);
    EXPECT_EQ(windows.fileTitle, QStringLiteral("Bank"));
    EXPECT_TRUE(windows.mainEnabled);
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("rebuildList(-1)")));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("SUB_ENABLE(true)")));
    EXPECT_EQ(state.config.LAST_FILE, file);
    // The directory field is the file's folder with a trailing slash added, even though dir.path()
    // has none.
    EXPECT_EQ(state.file.header.text(HeaderField::FileDirectory), dir.path() + QStringLiteral("/"));
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Loading Entries...")));
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Verifying Data...")));
    // The log tells the two kinds of open apart, so a plain open must not write the Decrypted OK
    // form.
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE OPENED (NOT Encrypted) ") + file));
    EXPECT_FALSE(logText().contains(QStringLiteral("Decrypted OK")));
}

TEST_F(FileCommands, AnOpenLoadsTheExpirationsWindowOnlyWhenConfiguredAndLogsItOnlyWhenShown)
{
    const QString file = writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, QString());
    const QString viewed = QString::fromUtf8(LogEvent::EntryExpirationsViewed);
    struct Case {
        int option;
        bool shows;
        int loads;
        int events;
    };
    // With option 0 the window is never loaded, even when it would show; with option 1 it is
    // loaded on each open, and the viewed event is logged only when the load reports that it
    // shows.
    const Case cases[] = {{0, true, 0, 0}, {1, false, 1, 0}, {1, true, 1, 1}};
    for (const Case& c : cases) {
        state.config.VIEW_EXPIRATIONS = c.option;
        windows.expirationsShow = c.shows;
        // Reset for each case so the load count covers this open only.
        windows.expirationsLoads = 0;
        // The log builds up across the loop's opens, so events are counted as the difference from
        // the count before this open.
        const int before = int(logText().count(viewed));
        openThroughDialog(file);
        ASSERT_TRUE(state.fileOpen);
        EXPECT_EQ(windows.expirationsLoads, c.loads) << c.option << c.shows;
        EXPECT_EQ(logText().count(viewed) - before, c.events) << c.option << c.shows;
    }
}

// The title shown comes from the header stored inside the file, not from the file name, while
// later saves keep the renamed path.
TEST_F(FileCommands, FileWhoseNameDiffersFromItsTitleOpensUnderTheStoredTitle)
{
    const QString file = writeFile(QStringLiteral("Stored Title"), {QStringLiteral("one")}, QString());
    // A mixed-case extension is accepted, so the extension check ignores letter case.
    const QString renamed = path(QStringLiteral("bank.TsP")); // passes the extension test
    ASSERT_TRUE(QFile::rename(file, renamed));
    openThroughDialog(renamed);
    EXPECT_EQ(windows.fileTitle, QStringLiteral("Stored Title"));
    // Saves go back to the file as opened, whatever title it stores.
    EXPECT_EQ(state.file.path, renamed);
}

// A choice without the .TSP extension is refused with an error box and leaves no file open.
TEST_F(FileCommands, ChoicesWithoutTheExtensionAreRefused)
{
    openThroughDialog(path(QStringLiteral("notes.txt")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Access Error"));
    EXPECT_EQ(prompter.messages[0].text(), QStringLiteral("You can only select valid Tessarin files! (*.TSP)"));
    EXPECT_FALSE(state.fileOpen);

    MNU_OPEN(ctx); // a cancelled dialog says nothing
    EXPECT_EQ(prompter.messages.size(), 1);
}

// 48 bytes are too few for the file's head, so the open fails through the unknown-error box naming
// SUB_OPEN_FILE. The main window is enabled again and the state stays Saved.
TEST_F(FileCommands, AFileTooShortForItsHeadShowsTheErrorBoxAndEnablesTheWindow)
{
    writeAll(path(QStringLiteral("short.TSP")), QByteArray(48, 'x'));
    openThroughDialog(path(QStringLiteral("short.TSP")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Unknown Error"));
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("MOD_MAIN: SUB_OPEN_FILE"));
    EXPECT_TRUE(windows.mainEnabled);
    EXPECT_FALSE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Saved);
}

// Seven characters are refused inside the dialog: the error box appears, but nothing is logged or
// counted. Eight characters are long enough to be tried, so a wrong 12345678 logs one failure. The
// third password opens the file.
TEST_F(FileCommands, PasswordDialogRefusesShortPasswordsWithoutCountingThem)
{
    const QString file = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, kPassword);
    // Queued in the order the dialog asks for them: too short, wrong, then correct.
    windows.passwords << QStringLiteral("1234567") << QStringLiteral("12345678") << kPassword;
    openThroughDialog(file);

    QStringList texts;
    for (const Message& m : prompter.messages)
        texts << m.title + QStringLiteral(": ") + m.text();
    EXPECT_EQ(texts, QStringList({QStringLiteral("Tessarin - Decryption Error: Incorrect decryption password!"),
                                  QStringLiteral("Tessarin - Decryption Error: Incorrect decryption password!")}));
    EXPECT_EQ(logText().count(QStringLiteral("UNLOCK FILE FAILED")), 1); // only the 8-character one
    EXPECT_TRUE(state.fileOpen);
    // A successful unlock sets the counter back to 0, despite the one failure that was counted.
    EXPECT_EQ(state.failedAttempts, 0);
    EXPECT_EQ(windows.askedFor, file); // the chosen file, named as it is
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE OPENED (Decrypted OK) ") + file));
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Decrypting File...")));
}

TEST_F(FileCommands, FiveWrongPasswordsCloseTheFileAndTheNextOpenAllowsFiveAgain)
{
    const QString file = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, kPassword);
    for (int i = 0; i < 5; ++i)
        windows.passwords << QStringLiteral("wrong-password-%1").arg(i);
    openThroughDialog(file);

    // Five incorrect-password boxes, then the closing unlock error at index 5.
    ASSERT_EQ(prompter.messages.size(), 6);
    EXPECT_EQ(prompter.messages[5].title, QStringLiteral("Tessarin - Unlock Error"));
    EXPECT_EQ(prompter.messages[5].lines,
              QStringList({QStringLiteral("There have been too many failed unlock attempts"),
                           QStringLiteral("on this file. This file will now be closed!")}));
    EXPECT_TRUE(logText().contains(QStringLiteral("UNLOCK FAILED --- 5 FAILED ATTEMPTS, FILE CLOSED")));
    // Closing resets the counter, which is why the second open may fail four times and still
    // succeed.
    EXPECT_EQ(state.failedAttempts, 0);
    EXPECT_FALSE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);

    prompter.messages.clear();
    for (int i = 0; i < 4; ++i)
        windows.passwords << QStringLiteral("wrong-password-%1").arg(i);
    windows.passwords << kPassword;
    openThroughDialog(file);
    // Four incorrect-password boxes and none for the success, so the count really started over.
    EXPECT_EQ(prompter.messages.size(), 4);
    EXPECT_TRUE(state.fileOpen);
}

// No password is queued, so the dialog is shown once and returns nothing. The file stays closed
// and the window is enabled again.
TEST_F(FileCommands, CancellingThePasswordDialogLeavesNoFileOpen)
{
    const QString file = writeFile(QStringLiteral("Vault"), {QStringLiteral("one")}, kPassword);
    openThroughDialog(file);
    EXPECT_EQ(windows.passwordDialogs, 1);
    EXPECT_FALSE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(FileCommands, ADamagedFileOpensWithTheChecksumMessage)
{
    const QString file = writeFile(QStringLiteral("Vault"), {QStringLiteral("one"), QStringLiteral("two")}, kPassword);
    QByteArray bytes = readAll(file);
    // XOR with a nonzero mask changes the byte 100 places from the end while the file keeps its
    // length, so only the checksum test can notice the damage.
    bytes[bytes.size() - 100] = char(bytes[bytes.size() - 100] ^ 0x5a);
    writeAll(file, bytes);
    windows.passwords << kPassword;
    openThroughDialog(file);

    ASSERT_EQ(prompter.messages.size(), 1);
    const Message& m = prompter.messages[0];
    EXPECT_EQ(m.title, QStringLiteral("Tessarin - File Checksum Error"));
    EXPECT_EQ(m.icon, MsgIcon::Error);
    ASSERT_EQ(m.lines.size(), 7);
    EXPECT_TRUE(m.lines[5].startsWith(QStringLiteral("Expected Checksum:   ")));
    EXPECT_NE(m.lines[5].mid(21), m.lines[6].mid(21));
    EXPECT_TRUE(state.fileOpen); // stays open with what was loaded
}

TEST_F(FileCommands, UnsavedChangesPromptAnswers)
{
    struct Case {
        MsgAnswer answer;
        bool stillOpen;
        int entriesOnDisk;
    };
    // Yes saves and then closes (two entries on disk), No closes without saving (one entry), and
    // Cancel keeps the file open and still changed (one entry).
    for (const Case& k : {Case{MsgAnswer::Yes, false, 2}, Case{MsgAnswer::No, false, 1},
                          Case{MsgAnswer::Cancel, true, 1}}) {
        SCOPED_TRACE(int(k.answer));
        openChangedFile();
        const QString file = state.file.path;
        prompter.answers.enqueue(k.answer);
        MNU_CLOSE(ctx);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Save Changes?"));
        EXPECT_EQ(prompter.messages[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(state.fileOpen, k.stillOpen);
        EXPECT_EQ(state.stateTag, k.stillOpen ? RunState::Changed : RunState::Saved);
        FileContent content;
        // readFile returns false when the read succeeds, which every ASSERT_FALSE on it in this
        // file relies on.
        ASSERT_FALSE(readFile(file, QStringLiteral("*"), content));
        EXPECT_EQ(content.entries.size(), k.entriesOnDisk);
        // Cancel left the file open, so it is closed directly and the next case starts with no
        // file open.
        if (state.fileOpen)
            SUB_CLOSE_FILE(ctx);
        prompter.messages.clear();
    }

    // Nothing unsaved: Close never asks.
    openThroughDialog(writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, QString()));
    // The open of the fresh file may have shown nothing, but the list is cleared so only Close's
    // messages are counted.
    prompter.messages.clear();
    MNU_CLOSE(ctx);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(state.fileOpen);
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("noFileState")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE CLOSED")));
}

TEST_F(FileCommands, AYesWhoseSaveFailsKeepsTheFileOpenAndEndsTheCommand)
{
    openChangedFile();
    // The directory the file lives in is gone (a plain file now stands in its way).
    const QString sub = path(QStringLiteral("gone"));
    // A plain file named gone makes any path under gone impossible to write.
    writeAll(sub, "not a directory");
    // The open file is pointed at a path under that blocked name, so the Yes answer's save must
    // fail.
    state.file.path = sub + QStringLiteral("/Bank.TSP");
    prompter.answers.enqueue(MsgAnswer::Yes);
    MNU_CLOSE(ctx);
    // The first message is the save prompt and the second the encryption error. The close then
    // stops, so the file stays open and changed.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].lines.last(), QStringLiteral("MOD_MAIN: SUB_ENCRYPT"));
    EXPECT_TRUE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Changed);
}

// ---- New file

struct NewFileCase
{
    // Name of the case, printed by PrintTo and used as the test-name suffix by the name generator.
    const char* name;
    NewFileInput input;
    QString expectedTitle;      // of the last message; empty: no message
    // The field the dialog should send focus back to, or Created or StayOpen.
    NewFileResult result;
};

// Lets googletest print a failing case by its name instead of dumping its bytes.
void PrintTo(const NewFileCase& c, std::ostream* os) { *os << c.name; }

// Runs the same body once for each NewFileCase given to INSTANTIATE_TEST_SUITE_P.
class NewFileChecks : public FileCommands, public ::testing::WithParamInterface<NewFileCase>
{
};

TEST_P(NewFileChecks, ComeInTheirOrder)
{
    // An existing file titled Existing, so the duplicate case collides with it once its title is
    // trimmed.
    writeFile(QStringLiteral("Existing"), {QStringLiteral("one")}, QString());
    const NewFileCase& k = GetParam();
    // One No answer serves whichever yes/no question a case reaches: the letters-only warning or
    // the no-password notice.
    prompter.answers << MsgAnswer::No; // for the questions
    const NewFileResult r = createNewFile(ctx, k.input);
    EXPECT_EQ(r, k.result);
    // An empty expected title accepts either no message at all or a last message carrying the
    // plain application title.
    if (k.expectedTitle.isEmpty()) {
        EXPECT_TRUE(prompter.messages.isEmpty() || prompter.messages.last().title == QStringLiteral("Tessarin"));
    } else {
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_EQ(prompter.messages.last().title, k.expectedTitle);
    }
    // Only a Created result leaves a file open.
    EXPECT_EQ(state.fileOpen, r == NewFileResult::Created);
}

// A 64-character title, which the title64 case expects to be created.
const QString k64(64, QLatin1Char('T'));

// The cases follow the order the checks are applied. A slash, a NUL or a blank title sends focus
// to the title. A mismatch is reported before length, so short against other focuses the confirm
// field, while matching seven-character passwords focus the password. A trimmed title that matches
// an existing file is a duplicate.
INSTANTIATE_TEST_SUITE_P(
    NewFile, NewFileChecks,
    ::testing::Values(
        NewFileCase{"illegal", {QStringLiteral("a/b"), kPassword, kPassword, false},
                    QStringLiteral("Tessarin - File Creation Error"), NewFileResult::FocusTitle},
        NewFileCase{"nul", {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), kPassword, kPassword, false},
                    QStringLiteral("Tessarin - File Creation Error"), NewFileResult::FocusTitle},
        NewFileCase{"emptyTitle", {QStringLiteral("   "), QString(), QString(), false},
                    QStringLiteral("Tessarin - New File Error"), NewFileResult::FocusTitle},
        NewFileCase{"mismatchBeforeLength", {QStringLiteral("New"), QStringLiteral("short"), QStringLiteral("other"), false},
                    QStringLiteral("Tessarin - Password Error"), NewFileResult::FocusConfirm},
        NewFileCase{"sevenCharacters", {QStringLiteral("New"), QStringLiteral("1234567"), QStringLiteral("1234567"), false},
                    QStringLiteral("Tessarin - Password Error"), NewFileResult::FocusPassword},
        NewFileCase{"duplicateAfterTrimming", {QStringLiteral("  Existing  "), kPassword, kPassword, false},
                    QStringLiteral("Tessarin - Duplicate File Error"), NewFileResult::FocusTitle},
        NewFileCase{"noPasswordAnsweredNo", {QStringLiteral("Open"), QString(), QString(), true},
                    QStringLiteral("Tessarin - Password Notification"), NewFileResult::StayOpen},
        NewFileCase{"lettersOnlyKept", {QStringLiteral("Letters"), QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij"), false},
                    QStringLiteral("Tessarin"), NewFileResult::Created},
        NewFileCase{"title64", {k64, kPassword, kPassword, false}, QStringLiteral("Tessarin"), NewFileResult::Created}),
    [](const ::testing::TestParamInfo<NewFileCase>& c) { return std::string(c.param.name); });

TEST_F(FileCommands, APasswordOfLettersOnlyIsWarnedAboutAndYesGoesBackToIt)
{
    // Yes returns the user to the password field (FocusPassword) and opens no file; No keeps the
    // password, and the file is created and opened.
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No}) {
        prompter.messages.clear();
        prompter.answers << a;
        const NewFileResult r = createNewFile(ctx, {QStringLiteral("Letters"), QStringLiteral("abcdefghij"),
                                                 QStringLiteral("abcdefghij"), false});
        ASSERT_FALSE(prompter.messages.isEmpty());
        const Message& warning = prompter.messages.first();
        EXPECT_EQ(warning.title, QStringLiteral("Tessarin - Password Warning"));
        EXPECT_EQ(warning.icon, MsgIcon::Warning);
        EXPECT_EQ(warning.buttons, MsgButtons::YesNo);
        ASSERT_EQ(warning.lines.size(), 4);
        EXPECT_EQ(warning.lines[0],
                  QStringLiteral("Your password does not contain any numbers (123) or special characters (@#$)."));
        EXPECT_EQ(r, a == MsgAnswer::Yes ? NewFileResult::FocusPassword : NewFileResult::Created);
        EXPECT_EQ(state.fileOpen, a == MsgAnswer::No);
    }
}

TEST_F(FileCommands, CreatingAFileFillsTheHeaderAndOpensTheAddDialog)
{
    // A file without password was open before.
    openThroughDialog(writeFile(QStringLiteral("Plain"), {QStringLiteral("one")}, QString()));
    // The title has surrounding spaces, and the header must store it trimmed as Home.
    windows.newFiles << NewFileInput{QStringLiteral(" Home "), kPassword, kPassword, false};
    prompter.messages.clear();
    MNU_NEW(ctx);

    // The only message is the remember-your-password notice, shown without an icon.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(prompter.messages[0].lines,
              QStringList({QStringLiteral("Make sure you remember your new password."),
                           QStringLiteral("Files can NOT be recovered without it!")}));
    const HeaderRecord& h = state.file.header;
    EXPECT_EQ(h.text(HeaderField::FileTitle), QStringLiteral("Home"));
    EXPECT_EQ(h.text(HeaderField::FileDirectory), dir.path() + QStringLiteral("/"));
    // The header holds the key derived from the password, never the password as typed.
    EXPECT_EQ(h.text(HeaderField::FileKey), deriveKey(kPassword));
    // A new file starts at save count 1, which SaveCountsAfterCreatingAndAfterSaveAs builds on.
    EXPECT_EQ(h.text(HeaderField::SaveCount), QStringLiteral("1"));
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(state.file.table.isEmpty());
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("newFileState")));
    // The add-entry dialog opens straight away, and the main window is left disabled.
    EXPECT_EQ(windows.addDialogs, 1);
    EXPECT_FALSE(windows.mainEnabled);
    EXPECT_TRUE(logText().contains(QStringLiteral("NEW INFORMATION FILE CREATED  Home .tsp")));
}

TEST_F(FileCommands, NewFileFillerIsDrawnAfterTheCreationSeedIsStirredIn)
{
    // Draws give 0.5 only once something was stirred in: digit "4" throughout.
    struct AfterStir : RandomSource {
        int stirs = 0;
        // Returns 0.0 until stir has run, so any filler drawn before the seed would differ from
        // the expected bytes.
        double next() override { return stirs > 0 ? 0.5 : 0.0; }
        void stir(const QByteArray&) override { ++stirs; }
    } afterStir;
    state.random = &afterStir;
    windows.newFiles << NewFileInput{QStringLiteral("Home"), kPassword, kPassword, false};
    MNU_NEW(ctx);
    // Exactly one stir happens for one new file.
    EXPECT_EQ(afterStir.stirs, 1);
    // All 2088 Reserved bytes come out as '4', so every draw came after the stir.
    EXPECT_EQ(state.file.header.raw(HeaderField::Reserved), QByteArray(2088, '4'));
}

TEST_F(FileCommands, CancellingNewAfterAnsweringNoLeavesNoFileOpen)
{
    openChangedFile();
    // No closes the changed file without saving. No new-file input is queued, so the new-file
    // dialog returns nothing.
    prompter.answers << MsgAnswer::No;
    MNU_NEW(ctx);
    EXPECT_EQ(windows.newFileDialogs, 1);
    EXPECT_FALSE(state.fileOpen);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
    EXPECT_EQ(windows.addDialogs, 0);
}

// ---- Save

TEST_F(FileCommands, SaveCountsAfterCreatingAndAfterSaveAs)
{
    // The created file has save count 1 in memory; the save below must write 2 to disk.
    ASSERT_EQ(createNewFile(ctx, {QStringLiteral("Fresh"), kPassword, kPassword, false}), NewFileResult::Created);
    state.file.table.append(makeEntry(QStringLiteral("first")));
    state.markChanged();
    MNU_SAVE(ctx);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
    FileContent content;
    ASSERT_FALSE(readFile(path(QStringLiteral("Fresh.TSP")), deriveKey(kPassword), content));
    EXPECT_EQ(content.header.text(HeaderField::SaveCount), QStringLiteral("2"));
    EXPECT_EQ(state.config.LAST_FILE, path(QStringLiteral("Fresh.TSP")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE SAVED & ENCRYPTED ") + path(QStringLiteral("Fresh.TSP"))));

    QDir(dir.path()).mkdir(QStringLiteral("other"));
    // The name as chosen, its extension in its own letter case.
    prompter.saveFiles << path(QStringLiteral("other/Copy.tsp"));
    // Save As writes a new file whose save count starts again at 1 and whose title is the chosen
    // base name.
    MNU_SAVE_AS(ctx);
    ASSERT_FALSE(readFile(path(QStringLiteral("other/Copy.tsp")), deriveKey(kPassword), content));
    EXPECT_EQ(content.header.text(HeaderField::SaveCount), QStringLiteral("1"));
    EXPECT_EQ(content.header.text(HeaderField::FileTitle), QStringLiteral("Copy"));
    EXPECT_EQ(windows.fileTitle, QStringLiteral("Copy"));
    EXPECT_EQ(state.config.LAST_FILE, path(QStringLiteral("other/Copy.tsp")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE SAVE AS ") + path(QStringLiteral("other/Copy.tsp"))
                                   + QStringLiteral(" --> Copy.tsp")));
    // The old file stays as it was last saved.
    ASSERT_FALSE(readFile(path(QStringLiteral("Fresh.TSP")), deriveKey(kPassword), content));
    EXPECT_EQ(content.header.text(HeaderField::SaveCount), QStringLiteral("2"));

    // Same title in other letters keeps the title's own case.
    prompter.saveFiles << path(QStringLiteral("COPY.TSP"));
    MNU_SAVE_AS(ctx);
    // Save As onto COPY.TSP keeps Copy, since it is the same title in other letters.
    EXPECT_EQ(state.file.header.text(HeaderField::FileTitle), QStringLiteral("Copy"));
}

// Another program (a sync tool, tessarin-cli) wrote the file after it was
// opened: a save never overwrites that unseen.
TEST_F(FileCommands, ASaveAsksWhenAnotherProgramChangedTheFile)
{
    // Yes merges both sides' entries, No overwrites with the list in memory, and Cancel leaves the
    // other program's version on disk and the state changed.
    const QString password = QStringLiteral("pass word 12");
    struct Case {
        const char* name;
        MsgAnswer answer;
        QStringList onDisk; // titles in the file afterwards
        RunState after;
    } cases[] = {
        {"merged", MsgAnswer::Yes, {QStringLiteral("added here"), QStringLiteral("added there"), QStringLiteral("one")},
         RunState::Saved},
        {"saved over", MsgAnswer::No, {QStringLiteral("added here"), QStringLiteral("one")}, RunState::Saved},
        {"not saved", MsgAnswer::Cancel, {QStringLiteral("added there"), QStringLiteral("one")}, RunState::Changed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case writes the file anew, so no case sees another case's saves.
        prompter.openFiles.enqueue(writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, password));
        windows.passwords.enqueue(password);
        MNU_OPEN(ctx);
        ASSERT_TRUE(state.fileOpen);
        // The same file, written again elsewhere with one more entry.
        writeFile(QStringLiteral("Bank"), {QStringLiteral("one"), QStringLiteral("added there")}, password);
        state.file.table.append(makeEntry(QStringLiteral("added here")));
        state.markChanged();
        prompter.messages.clear();
        prompter.answers.clear();
        prompter.answers << k.answer;

        MNU_SAVE(ctx);
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_EQ(prompter.messages.first().title, QStringLiteral("Tessarin - File Changed on Disk"));
        EXPECT_EQ(prompter.messages.first().buttons, MsgButtons::YesNoCancel);
        FileContent content;
        // Reads the file back with the key held in the open file's header.
        ASSERT_FALSE(readFile(state.file.path, FixedText::trimmed(state.file.header.text(HeaderField::FileKey)), content));
        QStringList titles;
        for (const EntryRecord& e : content.entries)
            titles << FixedText::trimmed(e.text(EntryField::EntryTitle));
        // Sorted, so the order in which entries are stored does not matter.
        titles.sort();
        EXPECT_EQ(titles, k.onDisk);
        EXPECT_EQ(state.stateTag, k.after);
        EXPECT_TRUE(windows.mainEnabled);

        // A save after a save of its own asks nothing.
        if (k.after == RunState::Saved) {
            prompter.messages.clear();
            state.markChanged();
            MNU_SAVE(ctx);
            EXPECT_TRUE(prompter.messages.isEmpty());
        }
        // Closes the file before the next case opens it again.
        SUB_CLOSE_FILE(ctx);
    }
}

TEST_F(FileCommands, EmptyListsAreNotSaved)
{
    ASSERT_EQ(createNewFile(ctx, {QStringLiteral("Empty"), kPassword, kPassword, false}), NewFileResult::Created);
    prompter.messages.clear();
    MNU_SAVE(ctx);
    MNU_SAVE_AS(ctx);
    // Save shows a notice and Save As shows an error; neither writes the file, as the exists check
    // confirms.
    EXPECT_EQ(prompter.titles(), QStringList({QStringLiteral("Tessarin - Save Notice"), QStringLiteral("Tessarin - Save Error")}));
    EXPECT_TRUE(prompter.choices.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Empty.TSP"))));
}

TEST_F(FileCommands, BackupCopyWithAndWithoutFinalSlashAndAMissingDirectory)
{
    // A trailing slash on the backup folder makes no difference to the copy's path.
    EXPECT_EQ(backupCopyPath(QStringLiteral("/b/"), QStringLiteral("T")), backupCopyPath(QStringLiteral("/b"), QStringLiteral("T")));

    openChangedFile();
    QDir(dir.path()).mkdir(QStringLiteral("backup"));
    state.config.BACKUP = 1;
    state.config.BACKUP_DIR = path(QStringLiteral("backup"));
    // With BACKUP set to 1, a save copies the saved file byte for byte into BACKUP_DIR under the
    // same file name and logs the copy.
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_EQ(readAll(path(QStringLiteral("backup/Bank.TSP"))), readAll(path(QStringLiteral("Bank.TSP"))));
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE BACKED UP ") + path(QStringLiteral("backup/Bank.TSP"))));

    // A backup folder that does not exist: the save still succeeds, and an error box names the
    // folder as it was configured.
    state.config.BACKUP_DIR = path(QStringLiteral("Missing"));
    state.markChanged();
    EXPECT_TRUE(SUB_SAVE_FILE(ctx));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Backup Error"));
    EXPECT_EQ(prompter.messages[0].lines[2], path(QStringLiteral("Missing"))); // as it is, never lower-cased
    EXPECT_EQ(state.stateTag, RunState::Saved); // saved, only not backed up
}

TEST_F(FileCommands, BackupFolderKeptInByteFormAndABackupThatCannotBeWritten)
{
    openChangedFile();
    // A folder name outside Windows-1252 is kept in its byte form and found again.
    const QString folder = path(QStringLiteral("Sicherung \u2713"));
    ASSERT_TRUE(QDir().mkpath(folder));
    state.config.BACKUP = 1;
    // storePathSetting writes the folder into BACKUP_DIR with PathSettingPrefix, and the next save
    // must find the folder from that form.
    ASSERT_TRUE(storePathSetting(state.config.BACKUP_DIR, folder));
    ASSERT_TRUE(state.config.BACKUP_DIR.startsWith(PathSettingPrefix));
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(readAll(folder + QStringLiteral("/Bank.TSP")), readAll(path(QStringLiteral("Bank.TSP"))));

    // The copy cannot be written (its name is taken by a folder): the save's
    // own error, and the file itself is saved.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Bank.TSP")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Bank.TSP")));
    state.markChanged();
    // The save still returns true. The failed copy gives the unknown-error box naming
    // SUB_SAVE_FILE rather than the backup error.
    EXPECT_TRUE(SUB_SAVE_FILE(ctx));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Unknown Error"));
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("MOD_MAIN: SUB_SAVE_FILE"));
    EXPECT_EQ(state.stateTag, RunState::Saved);
}

TEST_F(FileCommands, AFailedWriteKeepsTheChangesUnsavedAndTheLastFile)
{
    openChangedFile();
    const QString file = state.file.path;
    const QByteArray before = readAll(file);
    const QString saveCount = state.file.header.text(HeaderField::SaveCount);
    // Set first, so the test can show that a failed save leaves LAST_FILE as it was.
    state.config.LAST_FILE = file;
    // The file's directory turned into something that cannot take a file.
    state.file.path = file + QStringLiteral("/Bank.TSP");

    // SUB_SAVE_FILE returns false and the error names SUB_ENCRYPT. The state, save count, last
    // file and bytes on disk are all left as they were, and nothing about a save is logged.
    EXPECT_FALSE(SUB_SAVE_FILE(ctx));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Unknown Error"));
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("MOD_MAIN: SUB_ENCRYPT"));
    EXPECT_EQ(state.stateTag, RunState::Changed);
    EXPECT_EQ(state.config.LAST_FILE, file);
    EXPECT_EQ(state.file.header.text(HeaderField::SaveCount), saveCount);
    EXPECT_EQ(readAll(file), before);
    EXPECT_FALSE(logText().contains(QStringLiteral("FILE SAVED")));
}

} // namespace
