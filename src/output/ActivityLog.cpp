#include "output/ActivityLog.h"

#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "store/Cp1252.h"
#include "store/Records.h"
#include "config/TextLines.h"
#include "files/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("Tessarin");

Error fileError(const QFile& file, const QString& what)
{
    const int err = errno;
    return Error::fromErrno(err > 0 && err < 1000 ? err : 0, kSource,
                            what + QStringLiteral(": ") + file.errorString());
}

Error fileError(int code, const QString& what)
{
    return Error::fromErrno(code > 0 ? code : 0, kSource, what + QStringLiteral(": ") + files::errorText(code));
}

// Opens the log (or its archive) as a regular file of its own: a link or
// anything else at the name is refused, never written through; a new file
// is owner-only.
Error openLog(const QString& path, int flags, files::Fd& fd, const QString& what)
{
    const int code = files::openRegular(QFile::encodeName(path), flags, files::Links::Refuse, &fd);
    if (code != 0)
        return fileError(code, what);
    // The log names the files opened: a log left more open (by an older
    // version, a copy) is the owner's alone again before a line is added.
    if ((flags & O_ACCMODE) != O_RDONLY)
        ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
    return Error();
}

Error writeAll(const files::Fd& fd, const QByteArray& bytes, const QString& what)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fileError(n < 0 ? errno : EIO, what);
        done += n;
    }
    return Error();
}

// Removes the time-zone letters ("t", "tttt") and the spaces before them from
// a time format.
QString withoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

QString logFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(LogFileName);
}

QString generalDateText(const QDateTime& when)
{
    const QLocale locale;
    const QString dateFormat = widenedShortDateFormat();
    const QString timeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    QString text = locale.toString(when, dateFormat + QLatin1Char(' ') + timeFormat);
    // Newer locale data puts a narrow no-break space before AM/PM; the log is
    // Windows-1252, which has no such character.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

QString longTimeText(const QTime& time)
{
    QString text = QLocale().toString(time, withoutTimeZone(QLocale().timeFormat(QLocale::LongFormat)));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

QString oneLineDetail(const QString& details)
{
    QString out = details;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return out;
}

QByteArray logLine(const QDateTime& when, const char* event, const QString& details)
{
    QByteArray line = Cp1252::encode(generalDateText(when) + QString::fromUtf8(event) + oneLineDetail(details));
    line += "\r\n";
    if (std::strcmp(event, LogEvent::ProgramUnloaded) == 0)
        line += "\r\n";
    return line;
}

ActivityLog::ActivityLog(const QString& programDir, const CONFIG_RECORD& config, const Clock& clock)
    : m_programDir(programDir)
    , m_config(config)
    , m_clock(clock)
{
}

Error ActivityLog::append(const char* event, const QString& details) const
{
    if (m_config.RECORD_ACTIVITY != 1)
        return Error();
    // The log says what the person keeps and does: owner-only.
    files::Fd fd;
    if (Error e = openLog(path(), O_WRONLY | O_APPEND | O_CREAT, fd, LogFileName))
        return e;
    if (Error e = writeAll(fd, logLine(m_clock.now(), event, details), LogFileName))
        return e;
    const int closed = fd.close();
    return closed == 0 ? Error() : fileError(closed, LogFileName);
}

Error readLog(const QString& programDir, LogContents& out)
{
    files::Fd fd;
    if (Error e = openLog(logFilePath(programDir), O_RDONLY, fd, LogFileName))
        return e;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return fileError(file, LogFileName);
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileError(file, LogFileName);
    out.lines.clear();
    const QList<QByteArray> lines = splitLines(content);
    out.lines.reserve(lines.size());
    for (const QByteArray& line : lines)
        out.lines.append(Cp1252::decode(line));
    out.size = content.size();
    return Error();
}

int countEvents(const QStringList& lines)
{
    int n = 0;
    for (const QString& line : lines)
        if (!line.isEmpty())
            ++n;
    return n;
}

QString formatCount(qint64 value)
{
    if (value == 0)
        return QString();
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString archiveFileName(const QDate& day)
{
    return QStringLiteral("TS-") + day.toString(QStringLiteral("MMddyy")) + QStringLiteral(".LOG");
}

Error archiveLog(const QString& programDir, const QDate& today, QString* archivePath)
{
    const QString archive = QDir(programDir).filePath(archiveFileName(today));
    if (archivePath)
        *archivePath = archive;
    const QString logPath = logFilePath(programDir);
    const QByteArray from = QFile::encodeName(logPath);
    const QByteArray to = QFile::encodeName(archive);
    // The log's name moves to the archive's only if no archive of that name
    // is there already, not even one that appeared a moment ago.
    if (const int code = files::renameNoReplace(from, to)) {
        if (code == EEXIST)
            return Error::make(EEXIST, kSource, QStringLiteral("File already exists: ") + archiveFileName(today));
        return fileError(code, LogFileName);
    }
    // The archive holds what the log held: owner-only, whatever the old
    // log's mode was.
    files::Fd archived;
    if (files::openRegular(to, O_RDONLY, files::Links::Refuse, &archived) == 0)
        ::fchmod(archived.get(), S_IRUSR | S_IWUSR);
    files::Fd fresh;
    return openLog(logPath, O_WRONLY | O_CREAT | O_TRUNC, fresh, LogFileName);
}

Error clearLog(const QString& programDir)
{
    files::Fd fd;
    return openLog(logFilePath(programDir), O_WRONLY | O_CREAT | O_TRUNC, fd, LogFileName);
}

QString logCopyText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
