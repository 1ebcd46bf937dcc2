/*
 * Tests the import command and the merge rules beneath it. ImportMerge::merge is run directly on
 * small tables. An imported entry replaces each open entry with exactly the same title whose
 * modified date is earlier. Otherwise it is appended when its title is new, or kept out and
 * counted as kept. countsLine turns the result into the added, replaced and kept line. The
 * ImportCommand fixture then drives MNU_IMPORT through the prompter and window queues. The
 * confirmation answer, the file to pick, passwords and the checksum answer are queued in the order
 * the command asks for them. Tests then check the messages, the table, the run state and whether
 * the main window stays enabled.
 */
#include "CommandFixture.h"

#include "commands/ImportCommands.h"
#include "entries/ImportMerge.h"
#include "store/FixedText.h"

namespace {

EntryRecord dated(const QString& title, const QString& modified, const QString& password = QStringLiteral("pw"))
{
    // Besides title, password and modified date, the entry gets a fixed created date and a history
    // value derived from its password. A full replacement can then be checked field by field.
    EntryRecord r = makeEntry(title, password);
    r.setText(EntryField::ModifiedDate, modified);
    r.setText(EntryField::CreatedDate, QStringLiteral("1/1/2020"));
    r.setText(EntryField::PasswordHistory1, password + QStringLiteral(" before"));
    return r;
}

QStringList describe(const EntryTable& t)
{
    // Reduces a table to trimmed title|password strings, which is all the merge cases compare.
    QStringList out;
    for (int i = 0; i < t.count(); ++i)
        out << FixedText::trimmed(t.text(i, EntryField::EntryTitle)) + QLatin1Char('|')
                + FixedText::trimmed(t.text(i, EntryField::Password));
    return out;
}

// A fixed day handed to each merge in place of the current date.
const QDate kToday(2026, 3, 7);

// In the competing case, the first New is appended (added 1). The second, dated later, replaces
// that appended row (replaced 1). The third, dated between the two, loses to the second (kept 1).
// This shows imports compete with rows appended earlier in the same merge.
TEST(ImportMergeRules, TitlesMatchExactlyAndOnlyMoreRecentEntriesReplace)
{
    const struct
    {
        const char* name;
        QVector<EntryRecord> imported;
        QStringList expected;
        QString counts; // the line under the import's success text
    } cases[] = {
        {"older dropped", {dated("Bank", "12/31/2025", "imp")}, {"Bank|open", "Mail|new", "Mail|old"},
         "Added: 0, replaced: 0, kept: 1."},
        {"same day dropped", {dated("Bank", "1/5/2026", "imp")}, {"Bank|open", "Mail|new", "Mail|old"},
         "Added: 0, replaced: 0, kept: 1."},
        {"later replaces", {dated("Bank", "1/6/2026", "imp")}, {"Bank|imp", "Mail|new", "Mail|old"},
         "Added: 0, replaced: 1, kept: 0."},
        {"every older match replaced", {dated("Mail", "2/1/2026", "imp")}, {"Bank|open", "Mail|imp", "Mail|imp"},
         "Added: 0, replaced: 2, kept: 0."},
        {"only the older of two", {dated("Mail", "1/10/2026", "imp")}, {"Bank|open", "Mail|new", "Mail|imp"},
         "Added: 0, replaced: 1, kept: 0."},
        {"letter case differs: appended", {dated("bank", "1/1/2020", "imp")},
         {"Bank|open", "Mail|new", "Mail|old", "bank|imp"}, "Added: 1, replaced: 0, kept: 0."},
        {"earlier appended entries compete",
         {dated("New", "1/1/2026", "first"), dated("New", "1/3/2026", "second"), dated("New", "1/2/2026", "third")},
         {"Bank|open", "Mail|new", "Mail|old", "New|second"}, "Added: 1, replaced: 1, kept: 1."},
        {"unreadable imported date never replaces", {dated("Bank", "31.13.2026", "imp")},
         {"Bank|open", "Mail|new", "Mail|old"}, "Added: 0, replaced: 0, kept: 1."},
    };
    for (const auto& c : cases) {
        EntryTable table;
        // Each case starts from the same three rows: Bank holding open, and two Mail rows, the
        // first dated later than the second.
        table.append(dated(QStringLiteral("Bank"), QStringLiteral("1/5/2026"), QStringLiteral("open")));
        table.append(dated(QStringLiteral("Mail"), QStringLiteral("1/20/2026"), QStringLiteral("new")));
        table.append(dated(QStringLiteral("Mail"), QStringLiteral("1/2/2026"), QStringLiteral("old")));
        // merge changes the table in place; r carries the counts that countsLine formats.
        const ImportMerge::Result r = ImportMerge::merge(table, c.imported, kToday);
        EXPECT_EQ(describe(table), c.expected) << c.name;
        EXPECT_EQ(ImportMerge::countsLine(r), c.counts) << c.name;
    }

    // A replaced entry takes every field, dates and history included.
    EntryTable table;
    // The open entry's date cannot be read, while the imported one's can, so the import wins.
    table.append(dated(QStringLiteral("Bank"), QStringLiteral("not a date"), QStringLiteral("open")));
    EntryRecord newer = dated(QStringLiteral("Bank"), QStringLiteral("1/6/2026"), QStringLiteral("imp"));
    newer.setText(EntryField::CreatedDate, QStringLiteral("2/2/2022"));
    const ImportMerge::Result r = ImportMerge::merge(table, {newer}, kToday);
    EXPECT_EQ(r.replaced, 1);
    // Equal bytes prove every field was taken over, the created date and history included, not
    // just the title and password.
    EXPECT_EQ(table.at(0).bytes(), newer.bytes()) << "an unreadable open date is replaced by a readable one";
}

TEST(ImportMergeRules, AMergePastTheLimitChangesNothing)
{
    EntryTable table;
    // Fills the table exactly to MaxEntries, so one new title would overflow it.
    for (int i = 0; i < EntryTable::MaxEntries; ++i)
        table.append(dated(QStringLiteral("E%1").arg(i), QStringLiteral("1/1/2026")));
    const QByteArray before = table.at(5).bytes();
    const ImportMerge::Result r = ImportMerge::merge(
        table, {dated(QStringLiteral("E5"), QStringLiteral("2/1/2026"), QStringLiteral("imp")), dated(QStringLiteral("Extra"), QStringLiteral("1/1/2026"))}, kToday);
    EXPECT_TRUE(r.tooMany);
    EXPECT_EQ(table.count(), EntryTable::MaxEntries);
    // E5 alone would have been replaced, yet with tooMany set even it keeps its bytes, so no part
    // of the merge is kept.
    EXPECT_EQ(table.at(5).bytes(), before) << "nothing half-merged";
}

class ImportCommand : public CommandTest
{
protected:
    QString openFile()
    {
        // Writes and opens a plain two-entry file named Bank. It then empties the recorded
        // messages, choices and window calls, so each test sees only what the import does. Returns
        // the opened file's path.
        const QString file = writeFile(QStringLiteral("Bank"), {QStringLiteral("one"), QStringLiteral("two")}, QString());
        prompter.openFiles.enqueue(file);
        MNU_OPEN(ctx);
        EXPECT_TRUE(state.fileOpen);
        prompter.messages.clear();
        prompter.choices.clear();
        windows.calls.clear();
        return file;
    }
    void importFile(const QString& file)
    {
        // Answers Yes to the confirmation and queues file for the chooser before running the
        // import. Passwords and any further answers must be queued by the caller beforehand.
        prompter.answers << MsgAnswer::Yes;
        prompter.openFiles.enqueue(file);
        MNU_IMPORT(ctx);
    }
};

TEST_F(ImportCommand, AskedFirstThenAPlainFileIsMergedWithoutAPasswordDialog)
{
    openFile();
    // A No to the eight-line confirmation stops the import before any file chooser is shown.
    prompter.answers << MsgAnswer::No;
    MNU_IMPORT(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Import File?"));
    EXPECT_EQ(prompter.messages[0].lines.size(), 8);
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("Is this what you want to do?"));
    EXPECT_TRUE(prompter.choices.isEmpty());

    QTemporaryDir other;
    // The imported file shares the title one with the open file and adds three. one is counted as
    // kept, three as added, leaving three rows.
    const QString imported = writeFile(QStringLiteral("Other"), {QStringLiteral("three"), QStringLiteral("one")}, QString(), other.path());
    prompter.messages.clear();
    importFile(imported);
    EXPECT_EQ(prompter.choices.last().title, QStringLiteral("Select File to Import"));
    EXPECT_EQ(windows.passwordDialogs, 0);
    // The success message has no title; the confirmation's is the only titled one.
    EXPECT_EQ(prompter.titles(), (QStringList{QStringLiteral("Tessarin - Import File?"), QString()}));
    EXPECT_EQ(prompter.messages.last().icon, MsgIcon::None);
    EXPECT_EQ(prompter.messages.last().lines,
              (QStringList{QStringLiteral("The file was imported successfully!"), QStringLiteral("Added: 1, replaced: 0, kept: 1.")}));
    EXPECT_EQ(state.file.table.count(), 3);
    EXPECT_EQ(windows.entryCount, 3);
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("rebuildList(-1)")));
    // Even a successful import leaves the file unsaved, so the state becomes Changed.
    EXPECT_EQ(state.stateTag, RunState::Changed);
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(ImportCommand, AnEncryptedFileGoesThroughThePasswordDialogAndCancelKeepsTheOpenFilesState)
{
    openFile();
    QTemporaryDir other;
    const QString imported = writeFile(QStringLiteral("Vault"), {QStringLiteral("secret")}, QStringLiteral("pass word 12"), other.path());

    for (const RunState before : {RunState::Saved, RunState::Changed}) {
        state.stateTag = before;
        // With no password queued, the dialog counts as cancelled, and the run state from before
        // the import must survive whether it was Saved or Changed.
        importFile(imported); // no password queued: the dialog is cancelled
        EXPECT_EQ(state.stateTag, before) << "unsaved changes stay unsaved";
        EXPECT_EQ(state.file.table.count(), 2);
        EXPECT_TRUE(windows.mainEnabled);
    }

    windows.passwords.enqueue(QStringLiteral("pass word 12"));
    importFile(imported);
    EXPECT_EQ(state.file.table.count(), 3);
    // With the right password the vault's single entry joins the two open ones.
    EXPECT_EQ(state.stateTag, RunState::Changed);
    EXPECT_TRUE(state.fileOpen);
}

TEST_F(ImportCommand, BadChoicesAndDamagedFiles)
{
    const QString own = openFile();

    // The open file into itself: nothing changes but the state.
    const QByteArray before = state.file.table.at(0).bytes();
    // Importing the open file into itself leaves the entries byte for byte the same but still
    // marks the state Changed.
    importFile(own);
    EXPECT_EQ(state.file.table.count(), 2);
    EXPECT_EQ(state.file.table.at(0).bytes(), before);
    EXPECT_EQ(state.stateTag, RunState::Changed);

    prompter.messages.clear();
    // A path never written here ends in the file access error, with the open file still open.
    importFile(path(QStringLiteral("notes.txt")));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - File Access Error"));
    EXPECT_TRUE(state.fileOpen);

    // A truncated file: the read error, and the stored file is untouched.
    const QString damaged = path(QStringLiteral("Damaged.TSP"));
    // Only the first 100 bytes of a real file are kept, so the read fails partway.
    writeAll(damaged, readAll(own).left(100));
    const QByteArray stored = readAll(own);
    prompter.messages.clear();
    importFile(damaged);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Encryption Error"));
    EXPECT_EQ(readAll(own), stored);
}

// Whatever goes wrong with the file to import, the open file keeps its
// entries, its unsaved changes and its commands: nothing was merged.
TEST_F(ImportCommand, AFailedImportKeepsTheOpenFileAsItWas)
{
    QTemporaryDir other;
    const QString vault =
        writeFile(QStringLiteral("Vault"), {QStringLiteral("secret")}, QStringLiteral("pass word 12"), other.path());
    const QString plain = writeFile(QStringLiteral("Other"), {QStringLiteral("three")}, QString(), other.path());
    const QString truncated = QDir(other.path()).filePath(QStringLiteral("Truncated.TSP"));
    // Truncating the encrypted vault gives a file whose password can be right yet whose content
    // cannot be read.
    writeAll(truncated, readAll(vault).left(100));
    // A byte of an entry changed behind the file's back: its checksum no
    // longer matches what is read.
    const QString tampered = QDir(other.path()).filePath(QStringLiteral("Tampered.TSP"));
    QByteArray bytes = readAll(plain);
    // The plain file stores the title three as readable bytes, so the replace below really changes
    // an entry.
    ASSERT_GE(bytes.indexOf("three"), 0);
    bytes.replace("three", "thrEe");
    writeAll(tampered, bytes);

    struct Case {
        const char* name;
        QString file;
        QStringList passwords;
        MsgAnswer checksumAnswer; // to the checksum question, when asked
        QString lastTitle;
    };
    // Five wrong passwords in a row end in the unlock error.
    const QStringList fiveWrong(5, QStringLiteral("wrong password 1"));
    const Case cases[] = {
        {"a damaged file", truncated, {QStringLiteral("pass word 12")}, MsgAnswer::No,
         QStringLiteral("Tessarin - Encryption Error")},
        {"five wrong passwords", vault, fiveWrong, MsgAnswer::No, QStringLiteral("Tessarin - Unlock Error")},
        {"a checksum that does not match, answered No", tampered, {}, MsgAnswer::No,
         QStringLiteral("Tessarin - File Checksum Error")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompter.answers.clear();
        windows.passwords.clear();
        openFile();
        // Removing row 1 makes an unsaved change that the failed import must not undo or save.
        state.file.table.remove(1); // an unsaved change
        state.markChanged();
        const QByteArray first = state.file.table.at(0).bytes();
        for (const QString& p : k.passwords)
            windows.passwords.enqueue(p);
        // Yes confirms the import; the second answer is consumed only if the checksum question is
        // actually asked.
        prompter.answers << MsgAnswer::Yes << k.checksumAnswer;
        prompter.openFiles.enqueue(k.file);
        MNU_IMPORT(ctx);

        EXPECT_EQ(prompter.messages.last().title, k.lastTitle);
        EXPECT_TRUE(state.fileOpen);
        EXPECT_EQ(state.file.table.count(), 1);
        EXPECT_EQ(state.file.table.at(0).bytes(), first);
        EXPECT_EQ(state.stateTag, RunState::Changed);
        EXPECT_TRUE(windows.mainEnabled);
        // No disable and no view clearing were recorded, so the window never left its usable state
        // during the failed import.
        EXPECT_FALSE(windows.calls.contains(QStringLiteral("SUB_ENABLE(false)")));
        EXPECT_FALSE(windows.calls.contains(QStringLiteral("clearView")));
        SUB_CLOSE_FILE(ctx);
        // Each round ends closed and back at Saved before the next openFile.
        state.stateTag = RunState::Saved;
    }

    // The checksum question answered Yes imports what was read.
    prompter.answers.clear();
    openFile();
    // Both answers are Yes: one confirms the import, the other accepts the mismatched checksum.
    // The altered title is then added to Bank's two rows.
    prompter.answers << MsgAnswer::Yes << MsgAnswer::Yes;
    prompter.openFiles.enqueue(tampered);
    MNU_IMPORT(ctx);
    EXPECT_EQ(prompter.messages.last().lines.first(), QStringLiteral("The file was imported successfully!"));
    EXPECT_EQ(state.file.table.count(), 3);
}

} // namespace
