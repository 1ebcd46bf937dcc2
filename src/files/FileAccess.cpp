/*
 * Implements the file operations declared in FileAccess.h on raw POSIX descriptors, with Fd owning
 * each descriptor so that every early return closes it. openRegularAt is the base for
 * openListedForWriteAt and copyOwnerOnly: it opens, proves the result is a regular file with
 * fstat, and only then truncates. A ReplaceFile is used as open, then write (or writes through
 * fd()), then commit; cancel or the destructor removes an uncommitted temporary file. Failures
 * come back as errno values or the negative codes NotRegular, Changed and HardLinked, and 0 always
 * means success.
 */
#include "files/FileAccess.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

// Never returns 0 for a failed call, so a failure cannot read as success: when errno holds 0, EIO
// is returned instead.
int lastError()
{
    return errno != 0 ? errno : EIO;
}

// Retries only on EINTR; any other failure returns -1 with errno still set for the caller.
int retryOpenAt(int folder, const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::openat(folder, path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Why an open failed: NotRegular when something other than a regular file
// has the name (a FIFO without a reader gives ENXIO, a folder EISDIR, a link
// under O_NOFOLLOW ELOOP), else the errno value.
int openFailure(int folder, const QByteArray& path, Links links, int err)
{
    // These errors already say the name is missing or not permitted, so no stat is needed.
    // openListedForWriteAt relies on EACCES and EPERM coming back unchanged before it tries the
    // read-only route.
    if (err == ENOENT || err == EACCES || err == EPERM)
        return err;
    struct stat st;
    // Under Refuse the link itself is described, so ELOOP from O_NOFOLLOW on a symlink becomes
    // NotRegular.
    const int statFlags = links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(folder, path.constData(), &st, statFlags) == 0 && !S_ISREG(st.st_mode))
        return NotRegular;
    return err;
}

// Loops over short writes. On failure errno is left from the failing write(), so lastError()
// reports it.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

QString errorText(int error)
{
    switch (error) {
    case 0:
        return QString();
    case NotRegular:
        return QStringLiteral("Not a regular file");
    case Changed:
        return QStringLiteral("Changed since it was listed");
    case HardLinked:
        return QStringLiteral("Has other names (hard links)");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Closes the descriptor it holds before taking the new one; reset() with no argument only closes.
void Fd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

// Releases before closing, so the descriptor is never closed a second time, even when close()
// fails.
int Fd::close()
{
    if (m_fd < 0)
        return 0;
    const int fd = release();
    return ::close(fd) == 0 ? 0 : lastError();
}

int openRegularAt(int folder, const QByteArray& path, int flags, Links links, Fd* out, struct stat* st,
                  mode_t createMode)
{
    out->reset();
    const bool truncate = (flags & O_TRUNC) != 0;
    // O_TRUNC is held back so that nothing is cut before the file is proved regular. O_NONBLOCK
    // keeps a FIFO from stalling open().
    int openFlags = (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::Refuse)
        openFlags |= O_NOFOLLOW;
    Fd fd(retryOpenAt(folder, path.constData(), openFlags, createMode));
    if (!fd.valid())
        return openFailure(folder, path, links, errno);
    struct stat own;
    struct stat* info = st ? st : &own;
    if (::fstat(fd.get(), info) != 0)
        return lastError();
    // Returning here closes the descriptor through the local Fd.
    if (!S_ISREG(info->st_mode))
        return NotRegular;
    // Blocking I/O is restored once the file is known to be regular, so later reads and writes
    // wait normally.
    const int current = ::fcntl(fd.get(), F_GETFL);
    if (current < 0 || ::fcntl(fd.get(), F_SETFL, current & ~O_NONBLOCK) != 0)
        return lastError();
    // Truncates only when there is something to cut, and updates st_size so the caller's stat
    // matches the file.
    if (truncate && info->st_size != 0) {
        if (::ftruncate(fd.get(), 0) != 0)
            return lastError();
        info->st_size = 0;
    }
    *out = std::move(fd);
    return 0;
}

int openFolderAt(int folder, const QByteArray& path, Links links, Fd* out)
{
    out->reset();
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = retryOpenAt(folder, path.constData(), flags, 0);
    // A link met under O_NOFOLLOW is reported as ENOTDIR, like anything else that is not a folder.
    if (fd < 0)
        return errno == ELOOP ? ENOTDIR : lastError();
    out->reset(fd);
    return 0;
}

// Trailing slashes go first: "a/b/" gives "a", "/x" gives "/", "x" gives "." and "/" stays "/".
QByteArray folderOf(const QByteArray& path)
{
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return p.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    // "a/b/" gives "b". "/" keeps its one slash and gives an empty name.
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

int statAt(int folder, const QByteArray& name, struct stat* st)
{
    return ::fstatat(folder, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : lastError();
}

void syncFolder(int folder)
{
    // A negative descriptor is skipped, and an fsync error is not reported.
    if (folder >= 0)
        ::fsync(folder);
}

void syncFolderOf(const QByteArray& path)
{
    Fd folder;
    if (openFolder(folderOf(path), Links::Follow, &folder) == 0)
        syncFolder(folder.get());
}

int renameNoReplaceAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    const char* src = from.constData();
    const char* dst = to.constData();
    if (::renameat2(fromFolder, src, toFolder, dst, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS here means the kernel or file system does not take RENAME_NOREPLACE; any
    // other error is final.
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();

    // The file system cannot refuse a replacement by itself: a hard link
    // fails on an existing name just the same.
    if (::linkat(fromFolder, src, toFolder, dst, 0) == 0) {
        if (::unlinkat(fromFolder, src, 0) == 0)
            return 0;
        // The old name could not be removed, so the new link is taken away again to leave one
        // name. The unlink error is returned.
        const int err = lastError();
        ::unlinkat(toFolder, dst, 0);
        return err;
    }
    // EPERM, ENOTSUP or EOPNOTSUPP from linkat means the file system has no hard links.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return lastError();

    // No hard links either (FAT and friends): look, then rename.
    struct stat st;
    // Any entry at the target, a link included, gives EEXIST.
    if (::fstatat(toFolder, dst, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFolder, src, toFolder, dst) == 0 ? 0 : lastError();
}

int unlinkIfSameAt(int folder, const QByteArray& name, const struct stat& expected)
{
    struct stat now;
    if (int err = statAt(folder, name, &now))
        return err;
    // The entry is compared by device and inode, read without following links, and a folder is
    // never removed.
    if (!sameFile(now, expected) || S_ISDIR(now.st_mode))
        return Changed;
    return ::unlinkat(folder, name.constData(), 0) == 0 ? 0 : lastError();
}

int openListedForWriteAt(int folder, const QByteArray& name, const struct stat& listed, nlink_t allowedLinks,
                         Fd* out, bool* changedMode)
{
    *changedMode = false;
    out->reset();
    // Identity is checked before the link count. For example, with allowedLinks 1 a file with
    // st_nlink 2 gives HardLinked.
    auto check = [&](const struct stat& st) {
        if (!sameFile(st, listed))
            return Changed;
        if (st.st_nlink > allowedLinks)
            return HardLinked;
        return 0;
    };

    // The usual case: a file its owner may write, opened once.
    Fd fd;
    struct stat st;
    // Links are refused, so a symlink put in the file's place gives NotRegular rather than being
    // written through.
    int err = openRegularAt(folder, name, O_RDWR, Links::Refuse, &fd, &st);
    if (err == 0) {
        if (int wrong = check(st))
            return wrong;
        *out = std::move(fd);
        return 0;
    }
    if (err != EACCES && err != EPERM)
        return err == NotRegular && S_ISREG(listed.st_mode) ? Changed : err;

    // A read-only file: opened for reading, checked, given the write bit on
    // that descriptor, then opened for writing and proved to be the same file.
    Fd reader;
    err = openRegularAt(folder, name, O_RDONLY, Links::Refuse, &reader, &st);
    if (err != 0)
        return err == NotRegular ? Changed : err;
    if (int wrong = check(st))
        return wrong;
    // The permission bits are kept so they can be put back if the write open fails.
    const mode_t mode = st.st_mode & 07777;
    // The write bit is set through the checked descriptor, never by name, so it goes to the listed
    // file only.
    if (::fchmod(reader.get(), mode | S_IWUSR) != 0)
        return lastError();
    struct stat writable;
    err = openRegularAt(folder, name, O_WRONLY, Links::Refuse, &fd, &writable);
    // The second open goes by name again, so its inode is compared with the reader's to prove it
    // is the same file.
    if (err == 0 && !sameFile(writable, st))
        err = Changed;
    if (err != 0) {
        ::fchmod(reader.get(), mode);
        return err == NotRegular ? Changed : err;
    }
    *changedMode = true;
    *out = std::move(fd);
    return 0;
}

int overwritePass(int fd, qint64 length, unsigned char fill, const std::function<void(qint64)>& afterPiece)
{
    // No O_TRUNC: truncating would hand the old blocks back to the file system
    // and the new bytes could land elsewhere, leaving the old data on disk.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return lastError();
    // The buffer has two extra bytes for the closing CR LF. For example, a length of 2.5 MiB is
    // written as 1 MiB, 1 MiB, then 0.5 MiB with CR LF, and afterPiece sees 1048576 and 2097152. A
    // length of 0 writes only CR LF.
    const size_t piece = size_t(qMin(length, PieceSize));
    std::vector<char> buffer(piece + 2, char(fill));
    qint64 written = 0;
    for (;;) {
        const size_t n = size_t(qMin(length - written, qint64(piece)));
        const bool last = written + qint64(n) >= length;
        size_t toWrite = n;
        if (last) {
            buffer[n] = '\r';
            buffer[n + 1] = '\n';
            toWrite += 2;
        }
        if (!writeAll(fd, buffer.data(), toWrite))
            return lastError();
        written += qint64(n);
        if (last)
            break;
        if (afterPiece)
            afterPiece(written);
    }
    // Cuts any old bytes that lie beyond the pass.
    if (::ftruncate(fd, off_t(length + 2)) != 0)
        return lastError();
    if (::fsync(fd) != 0)
        return lastError();
    return 0;
}

int ReplaceFile::open(const QByteArray& path)
{
    // Cancelling first removes the temporary file of an earlier open.
    cancel();
    m_path = path;
    m_writeError = 0;
    if (int err = openFolder(folderOf(path), Links::Follow, &m_folder))
        return err;
    const QByteArray name = nameOf(path);
    // Room for the suffix within the longest name a folder takes.
    const QByteArray stem = name.left(240) + '.';
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Six random letters out of 62 are tried up to 100 times. O_EXCL with O_NOFOLLOW means an
    // existing name or link is never reused, and any error other than EEXIST stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        const int fd = retryOpenAt(m_folder.get(), candidate.constData(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            m_file.reset(fd);
            m_temporary = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return lastError();
    }
    return EEXIST;
}

QByteArray ReplaceFile::temporaryPath() const
{
    if (m_temporary.isEmpty())
        return QByteArray();
    const QByteArray folder = folderOf(m_path);
    // The check on a trailing slash keeps the root folder from giving "//".
    return folder.endsWith('/') ? folder + m_temporary : folder + '/' + m_temporary;
}

int ReplaceFile::write(const char* data, qint64 size)
{
    // The first error is kept: later writes are skipped and return the same value, and commit()
    // fails with it too.
    if (m_writeError == 0 && !writeAll(m_file.get(), data, size_t(size)))
        m_writeError = lastError();
    return m_writeError;
}

int ReplaceFile::commit()
{
    if (!m_file.valid())
        return EBADF;
    if (m_writeError != 0)
        return m_writeError;
    // The mode and the data reach the disk before the rename, so the destination name never points
    // at incomplete content.
    if (::fchmod(m_file.get(), m_mode) != 0 || ::fsync(m_file.get()) != 0)
        return lastError();
    // Only the file written here goes in place, even if the temporary name
    // was swapped meanwhile.
    struct stat mine;
    if (::fstat(m_file.get(), &mine) != 0)
        return lastError();
    struct stat named;
    if (int err = statAt(m_folder.get(), m_temporary, &named))
        return err;
    if (!sameFile(mine, named))
        return Changed;
    if (::renameat(m_folder.get(), m_temporary.constData(), m_folder.get(), nameOf(m_path).constData()) != 0)
        return lastError();
    // The name is cleared before anything else so that cancel(), and with it the destructor,
    // cannot unlink the file now at the destination.
    m_temporary.clear();
    const int closed = m_file.close();
    syncFolder(m_folder.get());
    m_folder.reset();
    // A close error is still returned, although the rename has already taken effect.
    return closed;
}

void ReplaceFile::cancel()
{
    if (!m_temporary.isEmpty() && m_folder.valid()) {
        struct stat mine;
        // The temporary name is removed only while it still refers to this descriptor's file.
        // Failures are ignored and both descriptors are closed.
        if (m_file.valid() && ::fstat(m_file.get(), &mine) == 0)
            unlinkIfSameAt(m_folder.get(), m_temporary, mine);
    }
    m_temporary.clear();
    m_file.reset();
    m_folder.reset();
}

mode_t keptMode(const QByteArray& path)
{
    struct stat st;
    // lstat is used, so a link at the path gives the owner read/write default.
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return S_IRUSR | S_IWUSR;
}

int copyOwnerOnly(const QByteArray& source, const QByteArray& target)
{
    Fd in;
    struct stat st;
    if (int err = openRegular(source, O_RDONLY, Links::Follow, &in, &st))
        return err;
    ReplaceFile out;
    if (int err = out.open(target))
        return err;
    // Only the owner's read and write bits of the source are kept: 0640 becomes 0600, 0444 becomes
    // 0400.
    out.setMode(st.st_mode & (S_IRUSR | S_IWUSR));
    std::vector<char> piece(static_cast<size_t>(PieceSize));
    for (;;) {
        const ssize_t n = ::read(in.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        // An early return leaves the ReplaceFile to its destructor, which removes the temporary
        // file.
        if (n == 0)
            break;
        if (int err = out.write(piece.data(), n))
            return err;
    }
    return out.commit();
}

} // namespace files
