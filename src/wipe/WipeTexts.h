#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The texts TS Wipe shows and the path rules behind them, as plain functions.
namespace tswipe {

extern const QString kProgramTitle;   // title of boxes without one of their own
extern const QString kWindowTitle;
extern const QString kIdleText;       // LBL_CURRENT_FILE while idle
extern const QString kWipeCaption;    // CMD_WIPE while idle
extern const QString kStopCaption;    // CMD_WIPE during a run
extern const QString kStopTag;        // CMD_WIPE Tag of a stop request
extern const QString kThrowAwayName;  // 50 hyphens and ".---"

// Directory & name, without doubling the separator of the root "/".
// The name a file takes before it is deleted, always 54 characters: for
// attempt 0 fifty hyphens and ".---", for later attempts (the name is taken)
// the last hyphens carry the attempt number in base 36.
QString throwAwayName(int attempt);

// A name or path as the window shows it, on one line: bytes that are no
// UTF-8 as U+FFFD, control characters as their visible pictures (U+2400 on).
QString displayName(const QString& name);

QString joinPath(const QString& directory, const QString& name);

// The directory above `path`; "/" above a directory right below the root.
QString parentDirectory(const QString& path);

// Int(length / 1024) + 1, the size the window shows for a file.
qint64 sizeKb(qint64 length);
QString kbText(qint64 kb);  // "57 kb"

QString currentFileText(const QString& path);  // "wiping: /home/ann/report.doc"
QString countText(qint64 count, qint64 total); // "2/15"
QString elapsedText(qint64 hours, qint64 minutes, qint64 seconds); // "0:1:5"
QString summaryText(int wiped, int selected, const QString& totalSizeCaption,
                    qint64 hours, qint64 minutes, qint64 seconds);
QString noticeText(int failed);
// The line after the summary for symbolic links removed without their targets.
QString linksRemovedText(int links);
// The question before a run that would overwrite data other names share;
// each line of `files` names one file and its count of names.
QString hardLinksText(const QStringList& files);

// The file list pattern for what was typed into the filter box.
QString filterPattern(const QString& typed);

// "###,###": thousands grouped by the locale, nothing at all for 0.
QString groupedNumber(qint64 value);
// The locale's short date with a four-digit year, a space and its long time
// without a time zone (12/31/2002 11:59:58 PM).
QString generalDate(const QDateTime& when);
QString filePropertiesText(const QString& path, const QDateTime& modified, qint64 size);

} // namespace tswipe
