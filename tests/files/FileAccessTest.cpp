// The file layer on real files in a temporary folder: what each open takes
// and refuses, replacing a file whole or not at all, owner-only copies, and
// renames and deletes that never reach a file that was not looked at.

#include "files/FileAccess.h"

#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a Qt path into the bytes the POSIX calls below take, encoded the way QFile encodes file
// names.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

mode_t modeOf(const QString& path)
{
    struct stat st;
    // Uses lstat, so a link reports its own mode rather than its target's. The mask 07777 keeps
    // the permission, setuid, setgid and sticky bits and drops the file-type bits. A failed lstat
    // gives mode_t(-1), which matches no mode a test expects.
    return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Like modeOf, this looks at the name itself with lstat, so it is true for a dangling link too.
bool isLink(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Sets the mode with chmod after writing, so the result does not depend on the process umask; a
// failed ASSERT here ends only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    writeAll(path, bytes);
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0);
}

// Each test starts with a fresh folder holding a regular file, a FIFO, a subfolder and four
// symbolic links, one of them reaching a file in a second folder that no call under test may
// change.
class FileAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(path("plain"), "plain bytes");
        // The victim gets 0640 so that expectVictimUnchanged can tell its own mode apart from the
        // fixture's 0644 or an owner-only 0600.
        writeFile(outside.filePath("victim"), "outside bytes", 0640);
        ASSERT_EQ(::mkfifo(native(path("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        ASSERT_TRUE(QFile::link(path("plain"), path("link-to-plain")));
        ASSERT_TRUE(QFile::link(path("fifo"), path("link-to-fifo")));
        ASSERT_TRUE(QFile::link(outside.filePath("victim"), path("link-to-victim")));
        // Nothing named nowhere is ever created, so this link stays dangling; OpenRegular checks
        // afterwards that no open created its target.
        ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    void expectVictimUnchanged() const
    {
        EXPECT_EQ(readAll(outside.filePath("victim")), QByteArray("outside bytes"));
        EXPECT_EQ(modeOf(outside.filePath("victim")), mode_t(0640));
    }

    // The folder the tests work in; QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir dir;
    // A separate folder reached only through link-to-victim and, in one test, a link put at dir's
    // path; nothing in it may change.
    QTemporaryDir outside;
};

// One row of OpenRegular: a name inside dir, the open flags, how links are treated, and the
// expected result.
struct OpenCase
{
    const char* name;
    int flags;
    files::Links links;
    int expected; // 0, an errno value or a files:: code
};
// Lets gtest print a case by its file name instead of its raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
class OpenRegular : public FileAccess, public ::testing::WithParamInterface<OpenCase>
{
};

using files::Links;

// Every open returns at once (a FIFO without its other end never blocks) and
// keeps only a regular file; the descriptor it gives blocks as usual.
TEST_P(OpenRegular, TakesOnlyRegularFilesWithoutBlocking)
{
    const OpenCase& c = GetParam();
    const QByteArray target = native(path(c.name));
    // The open runs in inChild; the failure message below reads a result of -1 as an open that
    // blocked.
    const int code = inChild([&] {
        files::Fd fd;
        struct stat st;
        const int result = files::openRegular(target, c.flags, c.links, &fd, &st);
        if (result != c.expected)
            return 10 + (result < 0 ? -result : 0);
        if (result == 0) {
            if (!S_ISREG(st.st_mode))
                return 2;
            // F_GETFL shows whether O_NONBLOCK is still set on the returned descriptor.
            if (::fcntl(fd.get(), F_GETFL) & O_NONBLOCK)
                return 3;
        } else if (fd.valid()) {
            // A refused open must leave the Fd empty.
            return 4;
        }
        return 0;
    });
    EXPECT_EQ(code, 0) << "-1: the open blocked; 1x: another result; 2: not regular; 3: still non-blocking";
    // No case, including O_WRONLY on the FIFO or O_WRONLY|O_TRUNC through link-to-victim, may
    // change plain or the victim.
    EXPECT_EQ(readAll(path("plain")), QByteArray("plain bytes"));
    expectVictimUnchanged();
    EXPECT_FALSE(QFile::exists(path("nowhere"))) << "nothing is created through a link";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenRegular,
    ::testing::Values(OpenCase{"plain", O_RDONLY, Links::Refuse, 0}, OpenCase{"plain", O_RDWR, Links::Refuse, 0},
                      OpenCase{"link-to-plain", O_RDONLY, Links::Refuse, files::NotRegular},
                      OpenCase{"link-to-plain", O_RDONLY, Links::Follow, 0},
                      OpenCase{"link-to-victim", O_WRONLY | O_TRUNC, Links::Refuse, files::NotRegular},
                      OpenCase{"dangling", O_WRONLY | O_CREAT, Links::Refuse, files::NotRegular},
                      OpenCase{"fifo", O_RDONLY, Links::Refuse, files::NotRegular},
                      OpenCase{"fifo", O_WRONLY, Links::Refuse, files::NotRegular},
                      OpenCase{"link-to-fifo", O_RDONLY, Links::Follow, files::NotRegular},
                      OpenCase{"folder", O_RDONLY, Links::Refuse, files::NotRegular},
                      OpenCase{"folder", O_WRONLY, Links::Refuse, files::NotRegular},
                      OpenCase{"missing", O_RDONLY, Links::Refuse, ENOENT}),
    [](const auto& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        // gtest names may hold only letters, digits and underscores, so dashes become underscores.
        // The index keeps repeated names apart: the second row becomes plain_1 and the fourth
        // link_to_plain_3.
        return name + "_" + std::to_string(param.index);
    });

TEST_F(FileAccess, AReplacementIsOwnerOnlyAndReplacesALinkWithoutWritingThroughIt)
{
    // With umask 0, a new file keeps whatever mode it is created with, so the 0600 checked below
    // comes from ReplaceFile itself; the old mask is put back after the loop.
    const mode_t oldMask = ::umask(0);
    // Three targets: a name that does not exist, a regular file with mode 0644, and a link to the
    // outside victim, which must end up as a regular file.
    for (const char* name : {"new", "plain", "link-to-victim"}) {
        files::ReplaceFile out;
        ASSERT_EQ(out.open(native(path(name))), 0) << name;
        ASSERT_EQ(out.write("fresh", 5), 0);
        EXPECT_EQ(out.commit(), 0) << name;
        EXPECT_EQ(readAll(path(name)), QByteArray("fresh")) << name;
        EXPECT_EQ(modeOf(path(name)), mode_t(0600)) << name;
        EXPECT_FALSE(isLink(path(name))) << name;
    }
    ::umask(oldMask);
    expectVictimUnchanged();
    // keptMode is checked on a link and on the victim directly: the link yields 0600, and the
    // victim's own 0640 comes back as it is.
    EXPECT_EQ(files::keptMode(native(path("link-to-plain"))), mode_t(0600)) << "a link's target gives no mode";
    EXPECT_EQ(files::keptMode(native(outside.filePath("victim"))), mode_t(0640));
}

// A write the file system refuses (here a size limit) fails the commit; the
// old file stays as it was and the temporary file goes.
TEST_F(FileAccess, AFailedWriteLeavesTheOldFileWhole)
{
    // QDir::System makes the listing include the FIFO and the links, the dangling one too, so a
    // leftover temporary file of any kind shows as a difference at the end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QByteArray target = native(path("plain"));
    const int code = inChild([&] {
        // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the child; with the signal
        // ignored, the write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        // 4096 bytes is under the 8192 written below, so the write passes the limit; the limit is
        // set only in the child process.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        files::ReplaceFile out;
        if (out.open(target) != 0)
            return 1;
        const QByteArray big(8192, 'x');
        const int written = out.write(big.constData(), big.size());
        const int committed = out.commit();
        // Both calls must report EFBIG, so the commit after a failed write returns the write's
        // error rather than installing a partial file.
        return written == EFBIG && committed == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readAll(path("plain")), QByteArray("plain bytes"));
    // The old file keeps its 0644 rather than taking the replacement's 0600.
    EXPECT_EQ(modeOf(path("plain")), mode_t(0644));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before)
        << "no leftovers";
}

TEST_F(FileAccess, CopiesAreOwnerOnlyAndNeverMoreOpenThanTheSource)
{
    // A read-only source shows the owner bits being kept as they are: 0444 copies to 0400, while
    // plain's 0644 copies to 0600.
    writeFile(path("readonly"), "kept", 0444);
    struct Case
    {
        const char* source;
        const char* target;
        mode_t mode;
    };
    for (const Case& c : {Case{"plain", "copy", 0600}, Case{"readonly", "copy2", 0400},
                          Case{"link-to-plain", "link-to-victim", 0600}}) {
        EXPECT_EQ(files::copyOwnerOnly(native(path(c.source)), native(path(c.target))), 0) << c.source;
        EXPECT_EQ(readAll(path(c.target)), readAll(path(c.source))) << c.source;
        EXPECT_EQ(modeOf(path(c.target)), c.mode) << c.source;
    }
    EXPECT_FALSE(isLink(path("link-to-victim")));
    expectVictimUnchanged();
    // A FIFO source is refused with NotRegular, and no target file is created.
    EXPECT_EQ(files::copyOwnerOnly(native(path("fifo")), native(path("copy3"))), files::NotRegular);
    EXPECT_FALSE(QFile::exists(path("copy3")));
}

TEST_F(FileAccess, RenamesNeverReplaceAName)
{
    writeFile(path("other"), "other bytes");
    EXPECT_EQ(files::renameNoReplace(native(path("plain")), native(path("other"))), EEXIST);
    // A dangling link is a taken name even though its target is missing, so it is refused too and
    // stays a link.
    EXPECT_EQ(files::renameNoReplace(native(path("plain")), native(path("dangling"))), EEXIST);
    EXPECT_EQ(readAll(path("plain")), QByteArray("plain bytes"));
    EXPECT_EQ(readAll(path("other")), QByteArray("other bytes"));
    EXPECT_TRUE(isLink(path("dangling")));

    // To a free name the rename succeeds, and the source name is gone.
    EXPECT_EQ(files::renameNoReplace(native(path("plain")), native(path("moved"))), 0);
    EXPECT_EQ(readAll(path("moved")), QByteArray("plain bytes"));
    EXPECT_FALSE(QFile::exists(path("plain")));
}

// The folder is opened once; whatever its old path turns into afterwards,
// the work goes on in the folder that was opened.
TEST_F(FileAccess, WorkInAFolderGoesThroughItsDescriptor)
{
    files::Fd folder;
    // The folder is opened by path only here; every later call goes through folder.get().
    ASSERT_EQ(files::openFolder(native(dir.path()), Links::Follow, &folder), 0);
    files::Fd inner;
    // With Links::Refuse, a link to a regular file gives ENOTDIR rather than being followed.
    EXPECT_EQ(files::openFolderAt(folder.get(), "link-to-plain", Links::Refuse, &inner), ENOTDIR);
    EXPECT_EQ(files::openFolderAt(folder.get(), "folder", Links::Refuse, &inner), 0);
    const QString moved = dir.path() + QStringLiteral(".moved");
    // With dir moved away and a link to outside put at its old path, any call that went by path
    // would now reach the outside folder.
    ASSERT_EQ(::rename(native(dir.path()).constData(), native(moved).constData()), 0);
    ASSERT_TRUE(QFile::link(outside.path(), dir.path()));

    struct stat listed;
    // The stat taken here is what unlinkIfSameAt compares against later, after the rename has
    // moved the file to another name.
    ASSERT_EQ(files::statAt(folder.get(), "plain", &listed), 0);
    EXPECT_EQ(files::renameNoReplaceAt(folder.get(), "plain", folder.get(), "renamed"), 0);
    // The rename keeps the file's identity, so the stat taken under plain still matches it under
    // renamed.
    EXPECT_EQ(files::unlinkIfSameAt(folder.get(), "renamed", listed), 0);
    EXPECT_FALSE(QFile::exists(moved + QStringLiteral("/renamed")));
    // Only the named entry goes; the FIFO beside it in the moved folder stays.
    EXPECT_TRUE(QFile::exists(moved + QStringLiteral("/fifo")));
    // Afterwards the link is removed and the folder moved back, so QTemporaryDir can delete it.
    expectVictimUnchanged();

    ::unlink(native(dir.path()).constData());
    ::rename(native(moved).constData(), native(dir.path()).constData());
}

// One row of OpenListed: how the name is swapped after it was stat'ed, the highest link count the
// open accepts, and the expected result.
struct ListedCase
{
    const char* name;
    // Between the look and the open, the name is made to stand for something else.
    std::function<void(const QString& at, const QString& victim)> swap;
    // The most names the listed file may have; a higher count is refused as HardLinked.
    nlink_t allowedLinks;
    int expected;
};
void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.name; }
class OpenListed : public FileAccess, public ::testing::WithParamInterface<ListedCase>
{
};

// A listed file is opened for writing only while its name stands for the
// same data with no more names than allowed; a read-only one gets its write
// bit on the descriptor, and nothing outside is touched in any case.
TEST_P(OpenListed, OnlyTheFileThatWasListedIsOpenedForWriting)
{
    const ListedCase& c = GetParam();
    const QString at = path("listed");
    // Mode 0400 leaves no write bit, so a successful open must add one on the descriptor.
    writeFile(at, "listed bytes", 0400);
    files::Fd folder;
    ASSERT_EQ(files::openFolder(native(dir.path()), Links::Follow, &folder), 0);
    struct stat listed;
    // The stat is taken before the swap, as a listing would take it; openListedForWriteAt compares
    // the file now at the name against it.
    ASSERT_EQ(files::statAt(folder.get(), "listed", &listed), 0);
    if (c.swap)
        c.swap(at, outside.filePath("victim"));

    files::Fd fd;
    bool changedMode = false;
    EXPECT_EQ(files::openListedForWriteAt(folder.get(), "listed", listed, c.allowedLinks, &fd, &changedMode),
              c.expected);
    if (c.expected == 0) {
        // root can open a file for writing without the bit, so for root the mode is expected to
        // stay untouched.
        EXPECT_EQ(changedMode, ::geteuid() != 0) << "root may write without the bit";
        // The expected read-back is twelve '1' bytes, the length of "listed bytes", followed by CR
        // LF.
        EXPECT_EQ(files::overwritePass(fd.get(), 12, '1', {}), 0);
        // fchmod puts the read-only mode back through the same descriptor.
        EXPECT_EQ(::fchmod(fd.get(), 0400), 0);
        EXPECT_EQ(readAll(at), QByteArray(12, '1') + "\r\n");
    } else {
        // A refused open leaves no descriptor and reports no mode change, so nothing is left to
        // undo.
        EXPECT_FALSE(fd.valid());
        EXPECT_FALSE(changedMode);
    }
    expectVictimUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, OpenListed,
    ::testing::Values(
        ListedCase{"Unchanged", {}, 1, 0},
        ListedCase{"SwappedForALink",
                   [](const QString& at, const QString& victim) {
                       QFile::remove(at);
                       // A symbolic link to the victim now stands at the listed name.
                       QFile::link(victim, at);
                   },
                   1, files::Changed},
        ListedCase{"SwappedForAHardLink",
                   [](const QString& at, const QString& victim) {
                       QFile::remove(at);
                       // A hard link gives the name the victim's own data, which differs from the
                       // stat taken before the swap, so the open is refused as Changed.
                       ASSERT_EQ(::link(native(victim).constData(), native(at).constData()), 0);
                   },
                   1, files::Changed},
        ListedCase{"GivenASecondName",
                   [](const QString& at, const QString&) {
                       // The listed file itself gets a second name, so its link count of 2 is
                       // above the allowed 1; the result is HardLinked rather than Changed.
                       ASSERT_EQ(::link(native(at).constData(), native(at + QStringLiteral(".2")).constData()), 0);
                   },
                   1, files::HardLinked},
        ListedCase{"SwappedForAFifo",
                   [](const QString& at, const QString&) {
                       // A FIFO now stands at the name, and the open is expected to refuse it as
                       // Changed.
                       QFile::remove(at);
                       ::mkfifo(native(at).constData(), 0600);
                   },
                   1, files::Changed}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
