#include "config/ConfigFile.h"

#include "store/Cp1252.h"
#include "config/TextLines.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { Missing, Regular, Other };

// What has the name, without following a symbolic link.
Kind kindOf(const QByteArray& native)
{
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

constexpr mode_t ReadOnlyMode = S_IRUSR;
constexpr mode_t WritableMode = S_IRUSR | S_IWUSR;

} // namespace

QString configFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(ConfigFileName);
}

ConfigReadResult SUB_READ_CONFIG(const QString& programDir, CONFIG_RECORD& config)
{
    const QByteArray native = QFile::encodeName(configFilePath(programDir));
    switch (kindOf(native)) {
    case Kind::Missing:
        SUB_SET_CONFIG(config);
        SUB_WRITE_CONFIG(programDir, config);
        return ConfigReadResult::Created;
    case Kind::Other:
        SUB_SET_CONFIG(config);
        return ConfigReadResult::NotAFile;
    case Kind::Regular:
        break;
    }

    QByteArray bytes(CONFIG_RECORD::Size, '\0');
    qint64 got = 0;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            while (got < bytes.size()) {
                const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += n;
            }
        }
        ::close(fd);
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
    const Kind kind = kindOf(native);
    if (kind == Kind::Other)
        return false;
    if (kind == Kind::Regular)
        ::chmod(native.constData(), WritableMode);

    // Never truncated: bytes beyond the record stay as they are.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, WritableMode);
    if (fd < 0) {
        if (kind == Kind::Regular)
            ::chmod(native.constData(), ReadOnlyMode);
        return false;
    }
    bool ok = false;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const QByteArray bytes = config.encode();
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        ok = done == bytes.size();
        ::fchmod(fd, ReadOnlyMode);
    }
    ::close(fd);
    return ok;
}

QString readSplashSetting(const QString& programDir)
{
    QFile file(QDir(programDir).filePath(SplashFileName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("True");

    const QList<QByteArray> lines = splitLines(file.readAll());
    return lines.isEmpty() ? QString() : Cp1252::decode(lines.last());
}

bool writeSplashSetting(const QString& programDir, bool menuChecked)
{
    QFile file(QDir(programDir).filePath(SplashFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray line = menuChecked ? QByteArrayLiteral("False\r\n") : QByteArrayLiteral("True\r\n");
    return file.write(line) == line.size() && file.flush();
}
