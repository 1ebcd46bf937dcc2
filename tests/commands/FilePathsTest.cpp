/*
 * Checks that saving, Save As and backups write only to the path the user opened or picked, never
 * to one built from the title stored inside the file. It also checks that the extension keeps its
 * letter case, that long and non-Latin folder names work, and that files and backups are
 * owner-only. Most tests build a file on disk with writeAt, open it through the open command with
 * openAndChange so there is one unsaved entry, then run the save commands. Afterwards they inspect
 * the disk and the prompter's recorded messages. The prompter and window queues supply the user's
 * choices: file names, answers and passwords are enqueued before the command that consumes them.
 */
#include "CommandFixture.h"

#include "store/FixedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Returns the permission bits of path, setuid, setgid and sticky included, by masking st_mode with
// 07777. A failed stat yields mode_t(-1), which never equals the modes compared below, so a
// missing file fails the check instead of passing.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Saves go only where the person chose: the real path of the open file, never
// a path rebuilt from text read out of the file.
class FilePaths : public CommandTest
{
protected:
    // A plain file at exactly `where`, with the header text `storedTitle`.
    void writeAt(const QString& where, const QString& storedTitle, const QStringList& entries,
                 const QString& password = QString())
    {
        // Builds a fresh file, then overwrites its stored title with storedTitle so the header can
        // disagree with the file's real name. f.path is set last, so the write goes to exactly
        // where whatever the title says.
        InfoFile f;
        // The password also acts as the encryption switch: an empty one makes a plain file.
        initNewFile(f, dir.path(), QStringLiteral("Bank"), password, !password.isEmpty(), clock);
        f.header.setText(HeaderField::FileTitle, storedTitle);
        for (const QString& e : entries)
            f.table.append(makeEntry(e));
        f.path = where;
        // SUB_ENCRYPT is asserted false here, so a false return counts as a successful write.
        ASSERT_FALSE(SUB_ENCRYPT(f, !password.isEmpty(), clock));
    }
    void openAndChange(const QString& file)
    {
        // Opens through the real open command, which consumes the queued name. The appended entry
        // plus markChanged give a later save something to write, so a file written with one entry
        // reads back with two. Clearing the messages lets each test count only what the save says.
        prompter.openFiles.enqueue(file);
        MNU_OPEN(ctx);
        ASSERT_TRUE(state.fileOpen);
        state.file.table.append(makeEntry(QStringLiteral("added")));
        state.markChanged();
        prompter.messages.clear();
    }
    int entriesIn(const QString& file, const QString& keyOrStar = QStringLiteral("*"))
    {
        // Reads the file back with the given key, which defaults to star, the key text a plain
        // file carries. A non-zero readFile result returns -1, so a missing or unreadable file
        // never matches an expected count.
        FileContent content;
        if (readFile(file, keyOrStar, content))
            return -1;
        return content.entries.size();
    }
};

TEST_F(FilePaths, ATitleReadFromTheFileNeverSteersTheSaveOrTheBackup)
{
    // These three titles would climb out of the folder, reach into a subfolder, or be cut short at
    // an embedded NUL if a save path were built from them.
    const QString titles[] = {QStringLiteral("../Victim"), QStringLiteral("sub/Victim"),
                              QStringLiteral("Vic") + QChar(0) + QStringLiteral("tim")};
    for (const QString& title : titles) {
        // Each round uses a fresh temporary tree, so decoys and saved files from one title cannot
        // affect the next.
        QTemporaryDir outer;
        const QString inner = outer.filePath(QStringLiteral("inner"));
        const QString backups = inner + QStringLiteral("/backups");
        ASSERT_TRUE(QDir().mkpath(backups + QStringLiteral("/sub")));
        ASSERT_TRUE(QDir().mkpath(inner + QStringLiteral("/sub")));
        // Decoys sit at every place a title-built path could land, the backup folder's subfolder
        // included.
        const QString victims[] = {outer.filePath(QStringLiteral("Victim.TSP")), inner + QStringLiteral("/sub/Victim.TSP"),
                                   inner + QStringLiteral("/Victim.TSP"), backups + QStringLiteral("/sub/Victim.TSP"),
                                   outer.filePath(QStringLiteral("inner/Victim.TSP"))};
        for (const QString& v : victims)
            writeAll(v, "keep");
        const QString file = inner + QStringLiteral("/bank.TSP");
        writeAt(file, title, {QStringLiteral("one")});
        // Backups are switched on and aimed inside the tree, so the backup path is checked against
        // the same decoys.
        state.config.BACKUP = 1;
        state.config.BACKUP_DIR = backups;

        openAndChange(file);
        // On failure, the titles of every message shown are printed joined by bars, to tell which
        // dialog stopped the save.
        ASSERT_TRUE(SUB_SAVE_FILE(ctx)) << prompter.titles().join(QLatin1Char('|')).toStdString();

        EXPECT_EQ(entriesIn(file), 2);
        // The backup takes the open file's own name, bank.TSP, and holds the same two entries as
        // the saved file.
        EXPECT_EQ(entriesIn(backups + QStringLiteral("/bank.TSP")), 2);
        for (const QString& v : victims)
            EXPECT_EQ(readAll(v), QByteArray("keep")) << qPrintable(v);
        EXPECT_EQ(state.config.LAST_FILE, file);
        // Closing ends each round with no file open, so the next openAndChange starts clean.
        SUB_CLOSE_FILE(ctx);
    }
}

TEST_F(FilePaths, TheExtensionKeepsItsLetterCase)
{
    const QString file = path(QStringLiteral("bank.tsp"));
    writeAt(file, QStringLiteral("bank"), {QStringLiteral("one")});
    openAndChange(file);
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_EQ(entriesIn(file), 2);
    // The save kept bank.tsp in lower case and created no upper-case sibling next to it.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bank.TSP"))));
}

TEST_F(FilePaths, SavesWorkInFoldersOfAnyNameAndLength)
{
    // One folder has a Cyrillic name. The other is four levels of 60 characters each, 60 × 4 + 3
    // separators = 243 characters below the test folder.
    const QString folders[] = {QStringLiteral("Документы"), QString(60, QLatin1Char('d')) + QStringLiteral("/")
                                   + QString(60, QLatin1Char('e')) + QStringLiteral("/") + QString(60, QLatin1Char('f'))
                                   + QStringLiteral("/") + QString(60, QLatin1Char('g'))};
    for (const QString& folder : folders) {
        const QString where = path(folder);
        ASSERT_TRUE(QDir().mkpath(where));
        const QString file = where + QStringLiteral("/Bank.TSP");
        writeAt(file, QStringLiteral("Bank"), {QStringLiteral("one")});
        openAndChange(file);
        ASSERT_TRUE(SUB_SAVE_FILE(ctx)) << qPrintable(folder);
        EXPECT_TRUE(prompter.messages.size() <= 1); // at most the notice about remembering a long path
        EXPECT_EQ(entriesIn(file), 2) << qPrintable(folder);
        // Only Bank.TSP remains in the folder, so the save left no temporary or renamed file
        // behind.
        EXPECT_EQ(QDir(where).entryList(QDir::Files), QStringList{QStringLiteral("Bank.TSP")});
        SUB_CLOSE_FILE(ctx);
    }
}

TEST_F(FilePaths, ALastFileThatTheSettingCannotHoldIsNotStoredAndSaidOnce)
{
    // Two folders of 120 characters make a path longer than the LAST_FILE setting can hold.
    // Opening therefore stores NoLastFile and shows one message naming the full path.
    const QString where = path(QString(120, QLatin1Char('x')) + QStringLiteral("/") + QString(120, QLatin1Char('y')));
    ASSERT_TRUE(QDir().mkpath(where));
    const QString file = where + QStringLiteral("/Bank.TSP");
    writeAt(file, QStringLiteral("Bank"), {QStringLiteral("one")});
    prompter.openFiles.enqueue(file);
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    EXPECT_EQ(state.config.LAST_FILE, ConfigValue::NoLastFile);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].lines.contains(file));
    state.markChanged();
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    // The later save must not repeat that notice, so the count stays at one.
    EXPECT_EQ(prompter.messages.size(), 1) << "told once";
}

TEST_F(FilePaths, SaveAsAsksBeforeReplacingThePathReallyWritten)
{
    const QString file = path(QStringLiteral("bank.tsp"));
    writeAt(file, QStringLiteral("bank"), {QStringLiteral("one")});
    const QString other = path(QStringLiteral("other.tsp"));
    writeAll(other, "keep");
    const QString upper = path(QStringLiteral("Upper.TSP"));
    writeAll(upper, "keep");
    openAndChange(file);

    // chosen is the name typed in the save dialog and written is the path that would really be
    // written. answer is the reply to the replace question, and replaced tells whether that reply
    // let the existing file be overwritten.
    const struct
    {
        QString chosen;
        QString written;
        MsgAnswer answer;
        bool replaced;
    } cases[] = {
        {other, other, MsgAnswer::No, false},
        {path(QStringLiteral("Upper")), upper, MsgAnswer::No, false},
        {other, other, MsgAnswer::Yes, true},
    };
    // Messages are cleared each round, so exactly one replace question is counted per Save As.
    // state.file.path moves to the new path only when the replacement was accepted.
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.saveFiles.enqueue(c.chosen);
        prompter.answers.enqueue(c.answer);
        MNU_SAVE_AS(ctx);
        ASSERT_EQ(prompter.messages.size(), 1) << qPrintable(c.chosen);
        // Typing Upper, with no extension, targets the existing Upper.TSP, and the question names
        // that path rather than the typed one.
        EXPECT_EQ(prompter.messages[0].lines.value(0), c.written + QStringLiteral(" already exists."));
        EXPECT_EQ(readAll(c.written) == "keep", !c.replaced) << qPrintable(c.chosen);
        EXPECT_EQ(state.file.path, c.replaced ? c.written : file);
    }
    EXPECT_EQ(entriesIn(other), 2);
    // A name that already ends in .tsp gets no second extension appended.
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".TSP")));

    prompter.messages.clear();
    // A new name with no existing file asks nothing and gains .TSP.
    prompter.saveFiles.enqueue(path(QStringLiteral("fresh")));
    MNU_SAVE_AS(ctx);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(state.file.path, path(QStringLiteral("fresh.TSP")));
    EXPECT_EQ(entriesIn(path(QStringLiteral("fresh.TSP"))), 2);
}

TEST_F(FilePaths, TheKeyIsTheAcceptedPasswordsNotTheHeaders)
{
    // A plain file whose header claims a key: saved plain again, not
    // enciphered with a key nobody knows (nor refused for an invalid one).
    const QString file = path(QStringLiteral("Bank.TSP"));
    InfoFile f;
    initNewFile(f, dir.path(), QStringLiteral("Bank"), QString(), false, clock);
    f.table.append(makeEntry(QStringLiteral("one")));
    ASSERT_FALSE(SUB_ENCRYPT(f, false, clock));
    QByteArray bytes = readAll(file);
    const FieldLayout& key = HeaderField::layout(HeaderField::FileKey);
    // Overwrites the header's key field in the raw bytes with ZZZ, padded with spaces to the
    // field's width at its layout offset. The file's length and every other field stay as written.
    bytes.replace(key.offset, key.width, QByteArray("ZZZ").leftJustified(key.width, ' '));
    writeAll(file, bytes);

    openAndChange(file);
    // Once the file is open, the key in memory is star, as for a plain file: the accepted empty
    // password decided it, not the stored ZZZ.
    EXPECT_EQ(FixedText::trimmed(state.file.header.text(HeaderField::FileKey)), QStringLiteral("*"));
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    FileHead head;
    // readHeadOfFile follows the same false-on-success convention as SUB_ENCRYPT.
    ASSERT_FALSE(readHeadOfFile(file, head));
    EXPECT_FALSE(head.encrypted);
    EXPECT_EQ(entriesIn(file), 2);
}

TEST_F(FilePaths, FilesAndBackupsAreOwnerOnly)
{
    // A zero umask means any owner-only mode seen below was set by the code itself, not narrowed
    // by the process mask. The old mask is put back at the end.
    const mode_t old = ::umask(0);
    const QString backups = path(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkdir(backups));
    state.config.BACKUP = 1;
    state.config.BACKUP_DIR = backups;
    windows.newFiles.enqueue({QStringLiteral("Fresh"), QStringLiteral("pass word 12"), QStringLiteral("pass word 12"), false});
    MNU_NEW(ctx);
    ASSERT_TRUE(state.fileOpen);
    state.file.table.append(makeEntry(QStringLiteral("one")));
    state.markChanged();
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    const QString file = path(QStringLiteral("Fresh.TSP"));
    EXPECT_EQ(modeOf(file), mode_t(0600));
    EXPECT_EQ(modeOf(backups + QStringLiteral("/Fresh.TSP")), mode_t(0600));
    // The log file must be owner-only as well as the file and its backup.
    EXPECT_EQ(modeOf(log.path()), mode_t(0600));

    // A backup is never more open than its source, and a resave keeps the
    // source's own mode.
    ::chmod(QFile::encodeName(file).constData(), 0444);
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_EQ(modeOf(file), mode_t(0444));
    // The backup comes out 0400: no bit beyond the source's 0444, and nothing for group or others.
    EXPECT_EQ(modeOf(backups + QStringLiteral("/Fresh.TSP")), mode_t(0400));
    ::umask(old);
}

TEST_F(FilePaths, ClosingOverwritesThePasswordAndKeyInMemory)
{
    const QString file = path(QStringLiteral("Bank.TSP"));
    writeAt(file, QStringLiteral("Bank"), {QStringLiteral("one")}, QStringLiteral("pass word 12"));
    windows.passwords.enqueue(QStringLiteral("pass word 12"));
    prompter.openFiles.enqueue(file);
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    // Opening with the password fills the header's password field, so the blank checks after
    // closing are meaningful.
    EXPECT_FALSE(FixedText::trimmed(state.file.header.text(HeaderField::FilePassword)).isEmpty());
    SUB_CLOSE_FILE(ctx);
    EXPECT_TRUE(FixedText::trimmed(state.file.header.text(HeaderField::FilePassword)).isEmpty());
    EXPECT_TRUE(FixedText::trimmed(state.file.header.text(HeaderField::FileKey)).isEmpty());
    EXPECT_TRUE(state.file.path.isEmpty());
}

} // namespace
