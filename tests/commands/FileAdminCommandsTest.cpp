/*
 * Tests for file administration commands: changing the file password and the title, reading the
 * file's properties, securely deleting the file, and sending copies to a removable drive or a
 * chosen folder. The fixture writes a file titled Bank and opens it through MNU_OPEN, queuing its
 * password when it has one. key() reads the key stored in the header, and tests compare it with
 * deriveKey of a password. Each test drives commands through ctx and checks the prompter's
 * messages, statuses and queued answers, the windows double, the state and the files on disk.
 */
#include "CommandFixture.h"

#include "commands/FileAdminCommands.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// 12 characters long, so it passes the eight-character minimum that the cases below test.
const QString kPassword = QStringLiteral("pass word 12");

class FileAdmin : public CommandTest
{
protected:
    // Returns the written path, so tests can check it afterwards, for example that it was renamed
    // or wiped.
    QString openFile(const QString& password, const QStringList& entries = {QStringLiteral("one"), QStringLiteral("two")})
    {
        const QString file = writeFile(QStringLiteral("Bank"), entries, password);
        prompter.openFiles.enqueue(file);
        if (!password.isEmpty())
            windows.passwords.enqueue(password);
        MNU_OPEN(ctx);
        EXPECT_TRUE(state.fileOpen);
        prompter.messages.clear();
        return file;
    }
    // The FileKey header field, trimmed. Tests compare it with deriveKey of a password, and expect
    // "*" once the file has no password.
    QString key() const { return FixedText::trimmed(state.file.header.text(HeaderField::FileKey)); }
};

TEST_F(FileAdmin, ChangePasswordChecksComeInTheirOrder)
{
    openFile(kPassword);
    // The cases are ordered so that each one passes the checks before it and fails the next. A
    // differing confirmation is checked before length, "short12" is one character short of 8, and
    // "eight8ch" passes the length check but has a wrong old password.
    const struct
    {
        const char* name;
        ChangePasswordInput in;
        MsgAnswer answer;
        ChangePasswordResult result;
        const char* lastLine;
    } cases[] = {
        {"confirmation differs", {"wrong", "new pass 123", "new pass 124", false}, MsgAnswer::Ok,
         ChangePasswordResult::FocusConfirm, "Your new password and confirmation do not match!"},
        {"one character short", {"wrong", "short12", "short12", false}, MsgAnswer::Ok, ChangePasswordResult::FocusNew,
         "Your new password must be at least 8 characters long!"},
        {"old is wrong (eight characters are long enough)", {"wrong", "eight8ch", "eight8ch", false}, MsgAnswer::Ok,
         ChangePasswordResult::FocusOld, "Your OLD Password is Incorrect!"},
        {"no password, answered No", {"", "", "", true}, MsgAnswer::No, ChangePasswordResult::UncheckNoPassword,
         "really what you want to do?"},
        {"letters only, re-type", {"pass word 12", "lettersonly", "lettersonly", false}, MsgAnswer::Yes,
         ChangePasswordResult::StayOpen, "your new file password now?"},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.answers << c.answer;
        EXPECT_EQ(changeFilePassword(ctx, c.in), c.result) << c.name;
        ASSERT_FALSE(prompter.messages.isEmpty()) << c.name;
        EXPECT_EQ(prompter.messages.last().lines.last(), QLatin1String(c.lastLine)) << c.name;
        // After each refusal, the key still comes from kPassword and the file stays Saved.
        EXPECT_EQ(key(), deriveKey(kPassword)) << c.name << ": nothing changed";
        EXPECT_EQ(state.stateTag, RunState::Saved) << c.name;
    }

    prompter.messages.clear();
    EXPECT_EQ(changeFilePassword(ctx, {kPassword, QStringLiteral("new pass 123"), QStringLiteral("new pass 123"), false}),
              ChangePasswordResult::Changed);
    EXPECT_EQ(prompter.messages.last().lines.first(), QStringLiteral("Make sure you remember your new password."));
    EXPECT_EQ(key(), deriveKey(QStringLiteral("new pass 123")));
    EXPECT_EQ(state.stateTag, RunState::Changed);
    EXPECT_TRUE(logText().contains(QStringLiteral("FILE PASSWORD CHANGED")));
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    FileContent content;
    // readFile returns false when the saved file deciphers with the new key.
    EXPECT_FALSE(readFile(state.file.path, deriveKey(QStringLiteral("new pass 123")), content));

    // Without a password from now on, the old one never asked.
    prompter.answers << MsgAnswer::Yes;
    // No old password is given. The queued Yes answers the question about going without a
    // password.
    EXPECT_EQ(changeFilePassword(ctx, {QString(), QString(), QString(), true}), ChangePasswordResult::Changed);
    // A file without a password stores "*" as its key.
    EXPECT_EQ(key(), QStringLiteral("*"));
    ASSERT_TRUE(SUB_SAVE_FILE(ctx));
    FileHead head;
    ASSERT_FALSE(readHeadOfFile(state.file.path, head));
    EXPECT_FALSE(head.encrypted);
    // Once the file has no password, the old password typed ("anything") is ignored.
    EXPECT_EQ(changeFilePassword(ctx, {QStringLiteral("anything"), kPassword, kPassword, false}),
              ChangePasswordResult::Changed)
        << "a file without password asks for no old one";
}

TEST_F(FileAdmin, ChangeTitleRenamesInPlaceAndNeverReplaces)
{
    const QString file = openFile(QString());
    ASSERT_TRUE(changeTitleAllowed(ctx));
    // An existing Taken.TSP must survive every refusal below.
    writeAll(path(QStringLiteral("Taken.TSP")), "keep");

    const struct
    {
        QString typed;
        ChangeTitleResult result;
        const char* title; // of the message, if any
    } refusals[] = {
        {QStringLiteral("Taken"), ChangeTitleResult::FocusTitle, "Tessarin - Duplicate File Error"},
        {QStringLiteral("  Taken  "), ChangeTitleResult::FocusTitle, "Tessarin - Duplicate File Error"},
        {QStringLiteral("Bank"), ChangeTitleResult::FocusTitle, "Tessarin - Duplicate File Error"},
        {QStringLiteral("a/b"), ChangeTitleResult::FocusTitle, "Tessarin - File Creation Error"},
        {QStringLiteral("a") + QChar(0), ChangeTitleResult::FocusTitle, "Tessarin - File Creation Error"},
    };
    for (const auto& r : refusals) {
        prompter.messages.clear();
        EXPECT_EQ(changeFileTitle(ctx, r.typed), r.result) << qPrintable(r.typed);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].title, QLatin1String(r.title));
        // A refused title leaves the open path unchanged.
        EXPECT_EQ(state.file.path, file);
    }
    EXPECT_EQ(readAll(path(QStringLiteral("Taken.TSP"))), QByteArray("keep"));

    // Letter case makes another name here.
    const QString title64 = QString(64, QLatin1Char('T'));
    // "BANK" differs from "Bank" only in case and is accepted as a new name. The 64-character
    // title is accepted too.
    for (const QString& title : {QStringLiteral("BANK"), title64}) {
        const QString before = state.file.path;
        EXPECT_EQ(changeFileTitle(ctx, title), ChangeTitleResult::Changed) << qPrintable(title);
        const QString renamed = path(title + QStringLiteral(".TSP"));
        EXPECT_EQ(state.file.path, renamed);
        EXPECT_TRUE(QFileInfo::exists(renamed));
        EXPECT_FALSE(QFileInfo::exists(before));
        EXPECT_EQ(state.config.LAST_FILE, renamed);
        EXPECT_EQ(windows.fileTitle, title);
        EXPECT_EQ(state.stateTag, RunState::Changed);
        // The log records the old full path, an arrow and the new file name.
        EXPECT_TRUE(logText().contains(before + QStringLiteral(" --> ") + title + QStringLiteral(".TSP")));
    }

    // An empty list is refused before anything is saved.
    SUB_CLOSE_FILE(ctx);
    // The new file has no entries and has not been written yet. The title check refuses it with a
    // notice and does not save it.
    ASSERT_EQ(createNewFile(ctx, {QStringLiteral("Empty"), kPassword, kPassword, false}), NewFileResult::Created);
    prompter.messages.clear();
    EXPECT_FALSE(changeTitleAllowed(ctx));
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Notice!")});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Empty.TSP"))));
}

TEST_F(FileAdmin, PropertiesOfTheOpenFile)
{
    openFile(kPassword);
    // Each property is a display string with a leading space. The size uses thousands grouping,
    // for example " 7,899" for this two-entry file.
    const FileProperties p = fileProperties(state);
    EXPECT_EQ(p.title, QStringLiteral("Bank"));
    EXPECT_EQ(p.totalEntries, QStringLiteral(" 2"));
    EXPECT_EQ(p.fileSize, QStringLiteral(" 7,899"));
    EXPECT_EQ(p.passwordProtected, QStringLiteral(" Yes"));
    EXPECT_EQ(p.encrypted, QStringLiteral(" Yes"));
    EXPECT_EQ(p.password, QStringLiteral(" ") + kPassword);
    EXPECT_EQ(p.type, QStringLiteral("168bit Triple DES"));
    EXPECT_TRUE(p.creationDate.startsWith(QStringLiteral(" March 7, 2026")));

    // A new file never saved, without password.
    SUB_CLOSE_FILE(ctx);
    prompter.answers << MsgAnswer::Yes;
    ASSERT_EQ(createNewFile(ctx, {QStringLiteral("Fresh"), QString(), QString(), true}), NewFileResult::Created);
    const FileProperties q = fileProperties(state);
    // With no entries, the count is a single space.
    EXPECT_EQ(q.totalEntries, QStringLiteral(" "));
    EXPECT_EQ(q.fileSize, QStringLiteral(" 2,667"));
    EXPECT_EQ(q.passwordProtected, QStringLiteral(" No"));
    EXPECT_TRUE(q.password.isEmpty());
}

TEST_F(FileAdmin, DeleteOverwritesSevenTimesThenDeletes)
{
    const QString file = openFile(QString());
    const qint64 size = QFileInfo(file).size();
    QList<QByteArray> passes;
    // Called while the command processes events. From the first call that finds the file two bytes
    // longer than before, every later call records the file's contents too.
    prompter.onEvents = [&] {
        const QByteArray now = readAll(file);
        if (!passes.isEmpty() || now.size() == size + 2)
            passes << now;
    };
    prompter.answers << MsgAnswer::Yes;
    MNU_DELETE_FILE(ctx);
    prompter.onEvents = nullptr;
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(state.fileOpen);
    ASSERT_EQ(passes.size(), 7);
    for (const QByteArray& pass : passes) {
        // Each pass is the original size plus two bytes, ends in CRLF, and fills the rest with one
        // non-zero byte.
        ASSERT_EQ(pass.size(), size + 2);
        EXPECT_TRUE(pass.endsWith("\r\n"));
        const char fill = pass.at(0);
        EXPECT_NE(fill, '\0');
        EXPECT_EQ(pass.count(fill), size) << "one byte, repeated";
    }
    EXPECT_EQ(prompter.messages.last().text(), QStringLiteral("The file has been securely wiped."));
    EXPECT_TRUE(windows.mainEnabled);

    // No closes without touching anything; a file never saved shows no wipe message.
    prompter.messages.clear();
    ASSERT_EQ(createNewFile(ctx, {QStringLiteral("Fresh"), kPassword, kPassword, false}), NewFileResult::Created);
    prompter.messages.clear();
    // Answering No keeps the file open. The later Yes closes it without a wipe message, because
    // the file was never saved.
    prompter.answers << MsgAnswer::No;
    MNU_DELETE_FILE(ctx);
    EXPECT_TRUE(state.fileOpen);
    prompter.answers << MsgAnswer::Yes;
    MNU_DELETE_FILE(ctx);
    EXPECT_FALSE(state.fileOpen);
    EXPECT_EQ(prompter.messages.size(), 2) << "the two questions only";
}

// A file opened through a link: the link's target may be anyone's file, so
// nothing is wiped, and the person is told so instead of a success.
TEST_F(FileAdmin, DeleteThroughALinkWipesNothingAndSaysSo)
{
    // The file is written but not opened; the link to it is what gets opened.
    const QString file = writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, QString());
    const QByteArray before = readAll(file);
    const QString link = path(QStringLiteral("Link.TSP"));
    ASSERT_TRUE(QFile::link(file, link));
    prompter.openFiles.enqueue(link);
    MNU_OPEN(ctx);
    ASSERT_TRUE(state.fileOpen);
    prompter.messages.clear();

    prompter.answers << MsgAnswer::Yes;
    MNU_DELETE_FILE(ctx);
    // The target's bytes are unchanged, and the link is still a link.
    EXPECT_EQ(readAll(file), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // There are two messages: the delete question, and the notice that nothing was wiped.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - File Not Wiped"));
    EXPECT_TRUE(prompter.messages.last().text().contains(QLatin1String("is a link to another file")));
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(FileAdmin, SendToARemovableDriveAndAnotherFolder)
{
    openFile(kPassword);
    QTemporaryDir drive;
    QString volume = drive.path();
    // The lambda captures volume by reference, so clearing volume later acts as a drive that is
    // not mounted.
    ctx.removableVolume = [&] { return volume; };

    prompter.answers << MsgAnswer::Yes;
    MNU_FLOPPY(ctx);
    const QString copy = drive.filePath(QStringLiteral("Bank.tsp"));
    EXPECT_EQ(readAll(copy), readAll(state.file.path));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    // The copy is readable and writable only by its owner.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_TRUE(windows.mainEnabled);

    volume.clear(); // nothing mounted
    prompter.messages.clear();
    prompter.answers << MsgAnswer::Yes;
    MNU_FLOPPY(ctx);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Drive Not Ready"));
    EXPECT_EQ(prompter.messages.last().lines.first(), QStringLiteral("Floppy drive not ready! Make sure the drive"));

    // A drive that cannot take the whole file: the partial copy goes.
    volume = drive.path();
    QFile::remove(copy);
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the size limit fails instead of ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 bytes is less than the file's size, so the copy cannot be completed.
    small.rlim_cur = 4096;
    prompter.statuses.clear();
    // The limit is set only once the send status appears, so saving the file before the copy is
    // not limited.
    prompter.onEvents = [&] { // once the file is saved and the copy begins
        if (prompter.statuses.contains(QStringLiteral("Sending to A: Drive...")))
            ::setrlimit(RLIMIT_FSIZE, &small);
    };
    prompter.messages.clear();
    prompter.answers << MsgAnswer::Yes;
    MNU_FLOPPY(ctx);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    prompter.onEvents = nullptr;
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Drive Full"));
    // The drive folder holds no files, hidden ones included, so the partial copy was removed.
    EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Another folder, chosen by the person.
    QTemporaryDir other;
    prompter.messages.clear();
    // The folder chooser double returns this path.
    prompter.folders.enqueue(other.path());
    MNU_OTHER(ctx);
    EXPECT_TRUE(QFileInfo::exists(other.filePath(QStringLiteral("Bank.tsp"))));
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - File copied"));
    // The message and the status both show the folder with a trailing slash.
    EXPECT_EQ(prompter.messages.last().lines.last(), other.path() + QStringLiteral("/"));
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Sending to ") + other.path() + QStringLiteral("/")));

    prompter.messages.clear();
    MNU_OTHER(ctx); // cancelled chooser
    // With no folder queued, the chooser returns nothing and the command shows no message.
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(windows.mainEnabled);
}

} // namespace
