// The strong form through the commands: opening asks the password once and
// derives once, saves keep the form with a new salt, Change File Password
// switches it (back to classic only when the person agrees), Properties and
// the merge of a file changed on disk know it, and an import reads a strong
// source into a classic file and the reverse.
#include "CommandFixture.h"

#include "commands/FileAdminCommands.h"
#include "commands/ImportCommands.h"
#include "commands/StartupShutdown.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

namespace {

const QString kPassword = QStringLiteral("strong pass 31");
// The cheapest Argon2 parameters keep every derivation in these tests fast. A test that receives
// other parameters sets them back to these before saving.
const StrongCrypto::Argon2Params kCheap = StrongCrypto::cheapestParams();

class StrongForm : public CommandTest
{
protected:
    // Writes a strong-form file with the shared password into the fixture's directory, or into
    // where when given, using the cheap parameters. SUB_ENCRYPT is expected to return false.
    QString writeStrongFile(const QString& title, const QStringList& entries, const QString& where = QString())
    {
        InfoFile f;
        initNewFile(f, where.isEmpty() ? dir.path() : where, title, kPassword, true, clock);
        for (const QString& e : entries)
            f.table.append(makeEntry(e));
        useStrongForm(f, kCheap);
        EXPECT_FALSE(SUB_ENCRYPT(f, true, clock));
        return f.path;
    }
    // Reads only a file's head, so tests can check its form, parameters and stored digest.
    FileHead headOf(const QString& file)
    {
        FileHead head;
        EXPECT_FALSE(readHeadOfFile(file, head));
        return head;
    }
    // Returns the lines of the latest message, or an empty list when none was shown.
    QStringList lastLines() const { return prompter.messages.isEmpty() ? QStringList() : prompter.messages.last().lines; }
};

TEST_F(StrongForm, OpensAfterAWrongPasswordAndEverySaveKeepsTheForm)
{
    const QString file = writeStrongFile(QStringLiteral("Vault"), {QStringLiteral("one"), QStringLiteral("two")});
    prompter.openFiles.enqueue(file);
    // Two passwords are queued and the first is wrong. Opening still counts one password dialog
    // and one error message, so the retry happens within that dialog.
    windows.passwords << QStringLiteral("strong pass 32") << kPassword;
    MNU_OPEN(ctx);

    ASSERT_TRUE(state.fileOpen);
    EXPECT_EQ(windows.passwordDialogs, 1);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].lines, QStringList{QStringLiteral("Wrong password or damaged file.")});
    EXPECT_EQ(state.file.table.count(), 2);
    EXPECT_TRUE(savesStrong(state.file));
    EXPECT_EQ(state.file.strongParams, kCheap);
    // The header keeps the classic derived key of the same password, so the file key equals
    // deriveKey(kPassword).
    EXPECT_EQ(FixedText::trimmed(state.file.header.text(HeaderField::FileKey)), deriveKey(kPassword));
    EXPECT_EQ(fileProperties(state).type, QStringLiteral("Argon2id + XChaCha20-Poly1305"));

    const QByteArray before = readAll(file);
    state.markChanged();
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    const QByteArray after = readAll(file);
    EXPECT_TRUE(headOf(file).strong);
    EXPECT_EQ(headOf(file).strongHead.params, kCheap);
    // The file's bytes change on every save even with the same password and the same content.
    EXPECT_NE(before.mid(32, 40), after.mid(32, 40)) << "a new salt and nonce";

    // Another program changed the file: its entries are merged, read with
    // the open file's password.
    InfoFile other;
    // Builds the change on disk: the file is decrypted with the password, given a third entry and
    // written back strong under the same path.
    FileContent content;
    ASSERT_FALSE(readFileWithPassword(file, kPassword, content));
    ASSERT_FALSE(loadContent(other, std::move(content)));
    other.path = file;
    other.table.append(makeEntry(QStringLiteral("three")));
    ASSERT_FALSE(SUB_ENCRYPT(other, true, clock));
    prompter.messages.clear();
    // Yes answers the File Changed on Disk question, which merges the third entry from disk into
    // the open table before saving.
    prompter.answers << MsgAnswer::Yes;
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_EQ(prompter.titles().first(), QStringLiteral("Tessarin - File Changed on Disk"));
    EXPECT_EQ(state.file.table.count(), 3);
    EXPECT_TRUE(headOf(file).strong);
}

TEST_F(StrongForm, ChangeFilePasswordSwitchesTheFormAndAsksBeforeWeakeningIt)
{
    const QString file = writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, kPassword);
    prompter.openFiles.enqueue(file);
    windows.passwords << kPassword;
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    EXPECT_FALSE(savesStrong(state.file));
    EXPECT_EQ(fileProperties(state).type, QStringLiteral("168bit Triple DES"));

    // This input differs from the classic one below only in its last field, which selects the
    // strong form.
    ChangePasswordInput strong{kPassword, kPassword, kPassword, false, true};
    prompter.answers << MsgAnswer::No; // no re-typing: the password has digits
    EXPECT_EQ(changeFilePassword(ctx, strong), ChangePasswordResult::Changed);
    EXPECT_TRUE(savesStrong(state.file));
    // A change to the strong form takes the default parameters.
    EXPECT_EQ(state.file.strongParams, StrongCrypto::defaultParams());
    state.file.strongParams = kCheap; // the test saves quickly
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    EXPECT_TRUE(headOf(file).strong);

    // Back to classic: asked, and "No" leaves the file strong.
    ChangePasswordInput classic{kPassword, kPassword, kPassword, false, false};
    prompter.messages.clear();
    prompter.answers << MsgAnswer::No;
    // Weakening the form asks first, with No as the default button. No returns CheckStrong and
    // leaves the file strong.
    EXPECT_EQ(changeFilePassword(ctx, classic), ChangePasswordResult::CheckStrong);
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Weaker Protection")});
    EXPECT_EQ(prompter.messages[0].defaultButton, MsgAnswer::No);
    EXPECT_TRUE(savesStrong(state.file));

    prompter.answers << MsgAnswer::Yes;
    EXPECT_EQ(changeFilePassword(ctx, classic), ChangePasswordResult::Changed);
    EXPECT_FALSE(savesStrong(state.file));
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    const FileHead head = headOf(file);
    EXPECT_FALSE(head.strong);
    // Saved in the classic form again, the head stores the digest of the derived key.
    EXPECT_EQ(head.storedDigest, passwordDigest(deriveKey(kPassword)));
}

TEST_F(StrongForm, NewFileTakesTheStrongChoiceUnlessItHasNoPassword)
{
    windows.newFiles.enqueue(NewFileInput{QStringLiteral("Fresh"), kPassword, kPassword, false, true});
    MNU_NEW(ctx);
    ASSERT_TRUE(state.fileOpen);
    EXPECT_TRUE(savesStrong(state.file));

    // A new file without a password is not saved strong even though the strong choice is set. Yes
    // confirms the empty password.
    windows.newFiles.enqueue(NewFileInput{QStringLiteral("Open"), QString(), QString(), true, true});
    prompter.answers << MsgAnswer::Yes; // no password, really
    MNU_NEW(ctx);
    ASSERT_TRUE(state.fileOpen);
    EXPECT_FALSE(savesStrong(state.file));
}

TEST_F(StrongForm, ImportReadsAStrongSourceIntoAClassicFileAndTheReverse)
{
    QTemporaryDir other;
    const QString strongSource = writeStrongFile(QStringLiteral("Source"), {QStringLiteral("from strong")}, other.path());
    const QString classicSource =
        writeFile(QStringLiteral("Classic"), {QStringLiteral("from classic")}, kPassword, other.path());

    const QString target = writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, kPassword);
    prompter.openFiles.enqueue(target);
    windows.passwords << kPassword;
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    // Yes is queued for the question the import asks before the source file is chosen and its
    // password typed.
    prompter.answers << MsgAnswer::Yes;
    prompter.openFiles.enqueue(strongSource);
    windows.passwords << kPassword;
    MNU_IMPORT(ctx);
    EXPECT_EQ(state.file.table.count(), 2);
    EXPECT_FALSE(savesStrong(state.file)) << "the open file keeps its form";

    SUB_CLOSE_FILE(ctx);
    const QString strongTarget = writeStrongFile(QStringLiteral("Vault"), {QStringLiteral("two")});
    prompter.openFiles.enqueue(strongTarget);
    windows.passwords << kPassword;
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    prompter.answers << MsgAnswer::Yes;
    prompter.openFiles.enqueue(classicSource);
    windows.passwords << kPassword;
    MNU_IMPORT(ctx);
    EXPECT_EQ(state.file.table.count(), 2);
    // Each import leaves the open file in its own form, classic or strong, now holding two
    // entries.
    EXPECT_TRUE(savesStrong(state.file));
}

} // namespace

namespace {

// A strong file of a later version is refused with its version named,
// whether it is opened or reopened at start-up, and no password is asked.
TEST_F(StrongForm, ALaterVersionIsNamedWhenOpenedAndAtStartUp)
{
    const QString file = writeStrongFile(QStringLiteral("Later"), {QStringLiteral("one")});
    QByteArray bytes = readAll(file);
    bytes[16] = 2; // the version, little-endian
    writeAll(file, bytes);
    // Checks shared by both paths: no file open, no password dialog, one message naming version 2
    // and the window enabled. The messages are then cleared for the next path.
    const auto refused = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(state.fileOpen);
        EXPECT_EQ(windows.passwordDialogs, 0);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].lines.join(QLatin1Char(' ')).contains(QStringLiteral("version 2")))
            << prompter.messages[0].lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(windows.mainEnabled);
        prompter.messages.clear();
    };
    prompter.openFiles.enqueue(file);
    MNU_OPEN(ctx);
    refused("Open");

    // The same file named as the last file at start-up is refused the same way, and start-up still
    // ends in Saved.
    state.stateTag = RunState::Start;
    state.config.FIRST_RUN = 0;
    state.config.LAST_FILE = file;
    mainActivated(ctx);
    refused("the last file at start-up");
    EXPECT_EQ(state.stateTag, RunState::Saved);
}

} // namespace
