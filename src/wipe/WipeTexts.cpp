/*
 * Holds the wipe window's fixed captions and builds the strings it shows: counts, sizes, elapsed
 * time, summary and notice messages, paths, and locale-formatted dates and numbers. Each function
 * only builds a string from its arguments, and the constants are the only state shared. The engine
 * hands these strings to the view. throwAwayName supplies the names a file is renamed to before it
 * is deleted, and displayName makes any name printable on one line.
 */
#include "wipe/WipeTexts.h"

#include <QLocale>
#include <QRegularExpression>

namespace tswipe {

const QString kProgramTitle = QStringLiteral("Tessarin - File Wipe");
const QString kWindowTitle = QStringLiteral("Tessarin - Secure File Wipe");
const QString kIdleText = QStringLiteral("< Idle >");
const QString kWipeCaption = QStringLiteral("Wipe Files");
const QString kStopCaption = QStringLiteral("Stop");
// The engine sets this tag on the view when Stop is clicked during a run, and checks it between
// files to ask whether to stop.
const QString kStopTag = QStringLiteral("STOP");
// 50 dashes plus ".---" make 54 characters; the numbered names below keep that length.
const QString kThrowAwayName = QString(50, QLatin1Char('-')) + QStringLiteral(".---");

QString throwAwayName(int attempt)
{
    if (attempt <= 0)
        return kThrowAwayName;
    // The attempt is written in base 36 and padded with dashes. For example, 35 gives "z" after 49
    // dashes, and 36 gives "10" after 48.
    const QString number = QString::number(attempt, 36);
    return QString(50 - number.size(), QLatin1Char('-')) + number + QStringLiteral(".---");
}

QString displayName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A valid surrogate pair is kept whole. A lone surrogate, which includes every escaped
        // byte from decodeName, is shown as the replacement character.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (pair) {
            shown += name.mid(i, 2);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            shown += QChar(QChar::ReplacementCharacter);
        } else if (c < 0x20) {
            shown += QChar(char16_t(0x2400 + c));
        } else if (c == 0x7F) {
            shown += QChar(char16_t(0x2421));
        } else {
            shown += QChar(c);
        }
    }
    return shown;
}

QString joinPath(const QString& directory, const QString& name)
{
    // This avoids a doubled slash: "/" and "a" give "/a".
    if (directory.endsWith(QLatin1Char('/')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

QString parentDirectory(const QString& path)
{
    QString p = path;
    // The size check stops at "/", so the root keeps its slash.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 or no slash at all means the parent is the root; "/a" and "a" both give
    // "/".
    if (slash <= 0)
        return QStringLiteral("/");
    return p.left(slash);
}

// One is always added, so 0 bytes count as 1 kb, 1023 bytes as 1, and 1024 bytes as 2.
qint64 sizeKb(qint64 length) { return length / 1024 + 1; }

QString kbText(qint64 kb) { return QString::number(kb) + QStringLiteral(" kb"); }

QString currentFileText(const QString& path) { return (QStringLiteral("Wiping: ") + path).toLower(); }

QString countText(qint64 count, qint64 total)
{
    return QString::number(count) + QLatin1Char('/') + QString::number(total);
}

QString elapsedText(qint64 hours, qint64 minutes, qint64 seconds)
{
    // There is no zero padding: 1 hour, 5 minutes and 3 seconds show as "1:5:3".
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes).arg(seconds);
}

QString summaryText(int wiped, int selected, const QString& totalSizeCaption,
                    qint64 hours, qint64 minutes, qint64 seconds)
{
    return countText(wiped, selected) + QStringLiteral(" File(s) successfuly wiped! ") + QStringLiteral("\n\n")
        + QStringLiteral("Total wiped space: ") + totalSizeCaption + QStringLiteral("\n\n")
        + QStringLiteral("Elapsed time: %1 Hrs. %2 Mins. %3 Sec. ").arg(hours).arg(minutes).arg(seconds);
}

QString noticeText(int failed)
{
    if (failed == 1)
        return QStringLiteral("1 File was in use and could not be wiped");
    return QString::number(failed) + QStringLiteral(" Files were in use and could not be wiped");
}

QString linksRemovedText(int links)
{
    if (links == 1)
        return QStringLiteral("1 link was removed without wiping the file it points to.");
    return QString::number(links) + QStringLiteral(" links were removed without wiping the files they point to.");
}

QString hardLinksText(const QStringList& files)
{
    return QStringLiteral("These selected files have other names (hard links) that share their data:\n\n")
        + files.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nWiping overwrites the data under every name but removes only the selected one."
                         " Wipe these files as well?");
}

QString filterPattern(const QString& typed)
{
    const QString extension = typed.trimmed();
    // For example, " txt " gives "*.txt", and blank input gives "*.*".
    if (extension.isEmpty())
        return QStringLiteral("*.*");
    return QStringLiteral("*.") + extension;
}

QString groupedNumber(qint64 value)
{
    // Zero gives an empty string, not "0".
    if (value == 0)
        return QString();
    QLocale locale;
    // Clearing OmitGroupSeparator turns on the locale's thousands grouping.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString generalDate(const QDateTime& when)
{
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened to four digits, so "M/d/yy" becomes "M/d/yyyy".
    if (!dateFormat.contains(QStringLiteral("yyyy")))
        dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // This removes the time-zone tokens, together with the spaces around them, from the long time
    // format.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(when, dateFormat + QLatin1Char(' ') + timeFormat.trimmed());
}

QString filePropertiesText(const QString& path, const QDateTime& modified, qint64 size)
{
    return QStringLiteral("File Path/Name: ") + path + QLatin1Char('\n')
        + QStringLiteral("Modified Date: ") + generalDate(modified) + QLatin1Char('\n')
        + QStringLiteral("File Size: ") + groupedNumber(size) + QStringLiteral(" Bytes");
}

} // namespace tswipe
