/*
 * Converts between Linux byte names and QString without loss, and wraps the POSIX calls the
 * windows use to inspect, list and remove entries. decodeName turns each byte that does not start
 * valid UTF-8 into U+DC00 plus that byte, and encodeName turns such a character back into the
 * byte. Every other call passes its path through encodeName before the system call. A failure
 * returns false and copies errno into *error when error is not null.
 */
#include "wipe/WipeFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tswipe::file {

namespace {

// A byte below 0x80 always decodes as itself, so only bytes 0x80 to 0xFF are ever escaped, as
// U+DC80 to U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;

QByteArray native(const QString& path) { return encodeName(path); }

// Length of the valid UTF-8 sequence at data[i], or 0 when the byte there
// does not start one (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
int utf8Length(const unsigned char* data, int size, int i, char32_t* codePoint)
{
    const unsigned char lead = data[i];
    int length;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // The sequence runs past the end of the buffer.
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = data[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms, such as 0xC0 0x80 for zero. The surrogate range is
    // rejected so that decoded text never collides with an escaped byte.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return length;
}

bool fail(int* error)
{
    if (error)
        *error = errno;
    return false;
}

} // namespace

QByteArray encodeName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            bytes += QString(name.mid(i, 2)).toUtf8();
            ++i;
        } else if (c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF) {
            bytes += char(c.unicode() - kEscapeBase);
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    return bytes;
}

QString decodeName(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = int(bytes.size());
    QString name;
    name.reserve(size);
    for (int i = 0; i < size;) {
        char32_t cp = 0;
        const int length = utf8Length(data, size, i, &cp);
        // Only the bad byte is escaped, and scanning resumes at the next byte, so valid sequences
        // after it still decode normally.
        if (length == 0) {
            name += QChar(char16_t(kEscapeBase + data[i]));
            ++i;
            continue;
        }
        name += QString::fromUcs4(&cp, 1);
        i += length;
    }
    return name;
}

bool inspect(const QString& path, Entry* entry, int* error, Follow follow)
{
    *entry = Entry();
    struct stat st;
    const QByteArray p = native(path);
    // With Follow::No, lstat describes a symbolic link itself, not its target.
    if ((follow == Follow::Yes ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st)) != 0)
        return fail(error);
    entry->exists = true;
    entry->isSymLink = S_ISLNK(st.st_mode);
    entry->isRegular = S_ISREG(st.st_mode);
    entry->isDirectory = S_ISDIR(st.st_mode);
    entry->size = qint64(st.st_size);
    entry->mode = st.st_mode & 07777;
    entry->links = qint64(st.st_nlink);
    entry->device = quint64(st.st_dev);
    entry->inode = quint64(st.st_ino);
    // Seconds and nanoseconds become milliseconds; for example, 10 s and 2,500,000 ns give 10002
    // ms.
    entry->modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return true;
}

bool listNames(const QString& directory, QStringList* names, int* error)
{
    names->clear();
    DIR* dir = ::opendir(native(directory).constData());
    if (!dir)
        return fail(error);
    for (;;) {
        // readdir returns null both at the end and on error, so errno is cleared first and only a
        // nonzero value afterwards means failure.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        names->append(decodeName(QByteArray(name)));
    }
    // errno is saved before closedir can change it, then restored so that fail reports readdir's
    // error.
    const int err = errno;
    ::closedir(dir);
    if (err != 0) {
        errno = err;
        return fail(error);
    }
    return true;
}

bool removeDirectory(const QString& path, int* error)
{
    if (::rmdir(native(path).constData()) != 0)
        return fail(error);
    return true;
}

// The names are read only to prove that the whole listing succeeds, and are then discarded.
bool canList(const QString& path, int* error)
{
    QStringList names;
    return listNames(path, &names, error);
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace tswipe::file
