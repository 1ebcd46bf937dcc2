#pragma once

#include "store/Error.h"
#include "output/LogEvents.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct CONFIG_RECORD;
class Clock;

// "TS.LOG" in the program directory: one line per event, Windows-1252, every
// line ended by CR LF. Lines are only appended; the viewer may archive or clear
// the whole file.
inline const QString LogFileName = QStringLiteral("TS.LOG");

QString logFilePath(const QString& programDir);

// The date and time in front of every line: the short date with a four-digit
// year, one space, the long time without a time zone ("12/31/2002 11:59:58 PM"
// in a United States setting).
QString generalDateText(const QDateTime& when);

// The long time without a time zone ("11:59:58 PM"), as the log and the
// printed reports show the time.
QString longTimeText(const QTime& time);

// A detail as the log writes it: control characters (a file name may hold a
// CR or LF) become "?", so one event stays one line.
QString oneLineDetail(const QString& details);

// One complete line as written: date and time, event, details, CR LF; the
// program-unloaded event gets an empty line after it.
QByteArray logLine(const QDateTime& when, const char* event, const QString& details = QString());

// Appends events while the configuration's RECORD_ACTIVITY is 1. Every append
// opens, writes and closes the file; nothing is buffered. A failure comes back
// to the caller, which reports it in the way of the command that logged.
class ActivityLog
{
public:
    ActivityLog(const QString& programDir, const CONFIG_RECORD& config, const Clock& clock);

    Error append(const char* event, const QString& details = QString()) const;

    QString path() const { return logFilePath(m_programDir); }

private:
    QString m_programDir;
    const CONFIG_RECORD& m_config;
    const Clock& m_clock;
};

// ---- What the log viewer works with.

struct LogContents
{
    QStringList lines; // one item per line, without line ends
    qint64 size = 0;   // file length in bytes
};

// Reads the whole log. A missing file is an error (the viewer reports it).
Error readLog(const QString& programDir, LogContents& out);

// The logged events: lines that are not empty (the blank line after each run
// does not count).
int countEvents(const QStringList& lines);

// A count as the viewer shows it, pattern "###,###": thousands grouped, no
// decimals, and 0 as the empty text.
QString formatCount(qint64 value);

// The viewer offers to archive a log longer than this many bytes.
constexpr qint64 ArchiveThreshold = 200000;
inline bool shouldOfferArchive(qint64 size) { return size > ArchiveThreshold; }

// "TS-" + MMDDYY + ".LOG".
QString archiveFileName(const QDate& day);

// Renames the log to the archive name of `today` and starts a new, empty log.
// An archive of that name that exists already is an error, and the log stays
// as it is. *archivePath receives the archive's full path.
Error archiveLog(const QString& programDir, const QDate& today, QString* archivePath = nullptr);

// Cuts the log to zero length (creating it when missing).
Error clearLog(const QString& programDir);

// Every line followed by CR LF, as the log is copied to the clipboard.
QString logCopyText(const QStringList& lines);
