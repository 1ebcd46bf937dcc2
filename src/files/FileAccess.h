#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// Every open, write, rename and delete of the user's files and folders goes
// through here, on POSIX calls and descriptors:
// - only regular files are read or written, opened without blocking (a FIFO
//   would wait for its other end in open()) and checked on the descriptor;
// - a file is replaced by an owner-only temporary file in its own folder,
//   synced, renamed over the old name and the folder synced, so the old file
//   stays whole until the new one is complete on disk;
// - a link found where a file is written is replaced or refused, never
//   written through;
// - work inside a folder goes through one descriptor of it (openat,
//   renameat2, unlinkat), so a folder renamed or swapped for a link meanwhile
//   changes nothing of what is done.
//
// Paths are the bytes the system uses; callers encode them. Calls return 0 on
// success, an errno value, or one of the codes below.
namespace files {

// The name is there, but it is not a regular file (a folder, a FIFO, a
// device, a socket, or a link where links are refused).
constexpr int NotRegular = -1;
// The name no longer stands for the file that was looked at before.
constexpr int Changed = -2;
// The file has more names than were allowed.
constexpr int HardLinked = -3;

// A result as a line of text ("No such file or directory", ...).
QString errorText(int error);

// An open descriptor, closed with its owner.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);
    // Closes now; 0 or the errno of close().
    int close();

private:
    int m_fd = -1;
};

enum class Links {
    Refuse, // a link at the name itself is NotRegular
    Follow, // a link the person named is followed to its file
};

// Which data a name or descriptor stands for.
inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the regular file `path` (relative names from `folder`, or AT_FDCWD).
// `flags` is O_RDONLY, O_WRONLY or O_RDWR, with O_CREAT, O_EXCL, O_TRUNC or
// O_APPEND as needed; a created file gets `createMode`. The name is opened
// with O_NONBLOCK, O_NOCTTY and O_CLOEXEC (and O_NOFOLLOW unless links are
// followed), checked with fstat on the descriptor, and only then truncated
// and switched back to blocking I/O. `st` (may be null) receives the fstat.
int openRegularAt(int folder, const QByteArray& path, int flags, Links links, Fd* out, struct stat* st = nullptr,
                  mode_t createMode = S_IRUSR | S_IWUSR);
inline int openRegular(const QByteArray& path, int flags, Links links, Fd* out, struct stat* st = nullptr,
                       mode_t createMode = S_IRUSR | S_IWUSR)
{
    return openRegularAt(AT_FDCWD, path, flags, links, out, st, createMode);
}

// Opens a folder to work in through its descriptor (O_DIRECTORY).
int openFolderAt(int folder, const QByteArray& path, Links links, Fd* out);
inline int openFolder(const QByteArray& path, Links links, Fd* out)
{
    return openFolderAt(AT_FDCWD, path, links, out);
}

// The folder part and the last name of a path ("." for a bare name).
QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

// The entry `name` of `folder` itself (a link is described, not followed).
int statAt(int folder, const QByteArray& name, struct stat* st);

// Flushes a folder to the disk, so a rename or delete in it survives a power
// cut. Failures are ignored: the files themselves are complete already.
void syncFolder(int folder);
void syncFolderOf(const QByteArray& path);

// Renames, failing with EEXIST instead of replacing an existing `to`. Where
// the file system cannot refuse a replacement (RENAME_NOREPLACE unsupported)
// a hard link and an unlink do the same; without hard links, look, then rename.
int renameNoReplaceAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);
inline int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return renameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

// Removes the name `name` of `folder` (a file or a link, never a folder)
// only while it still stands for `expected`; Changed otherwise.
int unlinkIfSameAt(int folder, const QByteArray& name, const struct stat& expected);

// Opens `name` of `folder` for writing, as the file `listed` (an earlier
// statAt of the same name): the descriptor must show the same device and
// inode, a regular file, and at most `allowedLinks` names. A file without the
// owner's write bit gets it on the descriptor and *changedMode is set (false
// otherwise); the caller puts the mode back with fchmod on the descriptor
// when the file stays.
int openListedForWriteAt(int folder, const QByteArray& name, const struct stat& listed, nlink_t allowedLinks,
                         Fd* out, bool* changedMode);

// Size of the pieces a pass is written in; memory use does not grow with the
// file.
constexpr qint64 PieceSize = qint64(1) << 20;

// One overwrite pass on an open regular file: `length` bytes of `fill`
// followed by CR LF, written over the file's own blocks from offset 0, the
// file cut to length + 2, then synced to the device. `afterPiece` (may be
// empty) is called with the bytes written so far after every piece but the
// last.
int overwritePass(int fd, qint64 length, unsigned char fill, const std::function<void(qint64)>& afterPiece);

// The new content of a file, written to an owner-only temporary file in the
// destination's folder and renamed over the destination only by commit(),
// after fsync. A link at the destination is replaced, never written through.
// Without a commit the temporary file goes when the object does.
class ReplaceFile
{
public:
    ReplaceFile() = default;
    ~ReplaceFile() { cancel(); }
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    int open(const QByteArray& path);
    int fd() const { return m_file.get(); }
    // The temporary file's path, for writers that open it by name.
    QByteArray temporaryPath() const;
    // Writes all of `data`; an error fails the commit as well.
    int write(const char* data, qint64 size);
    // The mode the file gets at the commit (owner read/write unless set).
    void setMode(mode_t mode) { m_mode = mode; }
    // Syncs, sets the mode, renames over the destination and syncs the folder.
    int commit();
    void cancel();

private:
    Fd m_folder;
    Fd m_file;
    QByteArray m_path;
    QByteArray m_temporary; // name in the folder
    mode_t m_mode = S_IRUSR | S_IWUSR;
    int m_writeError = 0;
};

// The mode a file that replaces `path` should have: the mode of the regular
// file there now, or owner read/write when there is none, or a link or
// anything else has the name.
mode_t keptMode(const QByteArray& path);

// Copies the regular file `source` (a link the person named is followed) to
// `target` through a ReplaceFile: the copy is owner-only and never more open
// than the source.
int copyOwnerOnly(const QByteArray& source, const QByteArray& target);

} // namespace files
