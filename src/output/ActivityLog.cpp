#include "output/ActivityLog.h"

#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "store/Cp1252.h"
#include "store/Records.h"
#include "config/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("Tessarin");

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

Error fileError(const QFile& file, const QString& what)
{
    const int err = errno;
    return Error::fromErrno(err > 0 && err < 1000 ? err : 0, kSource,
                            what + QStringLiteral(": ") + file.errorString());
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
    QFile file(path());
    // The log says what the person keeps and does: owner-only.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly))
        return fileError(file, LogFileName);
    const QByteArray line = logLine(m_clock.now(), event, details);
    if (file.write(line) != line.size() || !file.flush())
        return fileError(file, LogFileName);
    return Error();
}

Error readLog(const QString& programDir, LogContents& out)
{
    QFile file(logFilePath(programDir));
    if (!file.open(QIODevice::ReadOnly))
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
    // A hard link never replaces an archive that is there already, not even
    // one that appeared a moment ago; only then does the log's old name go.
    if (::link(from.constData(), to.constData()) != 0) {
        const int err = errno;
        if (err == EEXIST)
            return Error::make(EEXIST, kSource,
                               QStringLiteral("File already exists: ") + archiveFileName(today));
        // File systems without hard links: look, then rename.
        if (QFileInfo::exists(archive))
            return Error::make(EEXIST, kSource,
                               QStringLiteral("File already exists: ") + archiveFileName(today));
        QFile log(logPath);
        if (!log.rename(archive))
            return fileError(log, LogFileName);
    } else if (::unlink(from.constData()) != 0) {
        const int err = errno;
        ::unlink(to.constData());
        return Error::fromErrno(err, kSource, LogFileName);
    }
    // The archive holds what the log held: owner-only, whatever the old
    // log's mode was.
    QFile::setPermissions(archive, OwnerOnly);
    QFile fresh(logPath);
    if (!fresh.open(QIODevice::WriteOnly, OwnerOnly))
        return fileError(fresh, LogFileName);
    return Error();
}

Error clearLog(const QString& programDir)
{
    QFile file(logFilePath(programDir));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly))
        return fileError(file, LogFileName);
    return Error();
}

QString logCopyText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
