#include "config/ConfigFile.h"

#include "store/Cp1252.h"
#include "config/TextLines.h"
#include "files/FileAccess.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t ReadOnlyMode = S_IRUSR;
constexpr mode_t WritableMode = S_IRUSR | S_IWUSR;

constexpr qint64 MaxSplashBytes = 4096;

} // namespace

QString configFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(ConfigFileName);
}

ConfigReadResult SUB_READ_CONFIG(const QString& programDir, CONFIG_RECORD& config)
{
    const QByteArray native = QFile::encodeName(configFilePath(programDir));
    files::Fd fd;
    const int code = files::openRegular(native, O_RDONLY, files::Links::Refuse, &fd);
    if (code == ENOENT) {
        SUB_SET_CONFIG(config);
        SUB_WRITE_CONFIG(programDir, config);
        return ConfigReadResult::Created;
    }
    if (code == files::NotRegular) {
        SUB_SET_CONFIG(config);
        return ConfigReadResult::NotAFile;
    }

    QByteArray bytes(CONFIG_RECORD::Size, '\0');
    qint64 got = 0;
    while (fd.valid() && got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(int(got));

    CONFIG_RECORD read;
    if (!read.decode(bytes)) {
        SUB_SET_CONFIG(config);
        return ConfigReadResult::Unreadable;
    }
    config = read;
    return ConfigReadResult::Loaded;
}

bool SUB_WRITE_CONFIG(const QString& programDir, const CONFIG_RECORD& config)
{
    const QByteArray native = QFile::encodeName(configFilePath(programDir));
    // The file as it is now, opened without following a link; a read-only
    // file gets its write bit on that descriptor for the moment of the write.
    files::Fd fd;
    files::Fd looked;
    struct stat st;
    int code = files::openRegular(native, O_RDONLY, files::Links::Refuse, &looked, &st);
    if (code == ENOENT) {
        code = files::openRegular(native, O_RDWR | O_CREAT | O_EXCL, files::Links::Refuse, &fd, nullptr,
                                  WritableMode);
    } else if (code == 0) {
        bool changedMode = false;
        code = files::openListedForWriteAt(AT_FDCWD, native, st, nlink_t(-1), &fd, &changedMode);
    }
    if (code != 0)
        return false;

    // Never truncated: bytes beyond the record stay as they are.
    const QByteArray bytes = config.encode();
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd.get(), bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::fchmod(fd.get(), ReadOnlyMode);
    return done == bytes.size();
}

QString readSplashSetting(const QString& programDir)
{
    // A regular file only, opened without blocking: a pipe or a device under
    // the name must not stop the program before it has started.
    files::Fd fd;
    if (files::openRegular(QFile::encodeName(QDir(programDir).filePath(SplashFileName)), O_RDONLY,
                           files::Links::Refuse, &fd))
        return QStringLiteral("True");
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly))
        return QStringLiteral("True");
    // The file holds one short line; more is not read.
    const QList<QByteArray> lines = splitLines(file.read(MaxSplashBytes));
    return lines.isEmpty() ? QString() : Cp1252::decode(lines.last());
}

bool writeSplashSetting(const QString& programDir, bool menuChecked)
{
    // Replaced whole, owner-only; a link or a pipe under the name is
    // replaced, never written through.
    files::ReplaceFile file;
    if (file.open(QFile::encodeName(QDir(programDir).filePath(SplashFileName))))
        return false;
    const QByteArray line = menuChecked ? QByteArrayLiteral("False\r\n") : QByteArrayLiteral("True\r\n");
    return file.write(line.constData(), line.size()) == 0 && file.commit() == 0;
}
