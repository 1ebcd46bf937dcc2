/*
 * Decides where backup copies may go. A candidate is compared with the program directory by the
 * real folder each one names. A given or typed path is checked to be an existing folder that can
 * be opened for listing. A path can also be tested against the configuration's path field.
 */
#include "config/BackupFolder.h"

#include "config/ConfigRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

QString defaultBackupFolder()
{
    return QDir::homePath();
}

namespace {

// The real folder a path names; the cleaned absolute path when it does not
// resolve (a folder that is gone can still be compared by its spelling).
QString realFolder(const QString& path)
{
    // canonicalFilePath is empty when the path does not resolve, so the fallback keeps a missing
    // folder comparable by its cleaned spelling.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

} // namespace

bool isProgramDirectory(const QString& path, const QString& programDir)
{
    if (path.isEmpty() || programDir.isEmpty())
        return false;
    return realFolder(path) == realFolder(programDir);
}

FolderCheck checkFolder(const QString& path)
{
    FolderCheck check;
    if (path.isEmpty())
        return check;
    const QString clean = QDir::cleanPath(path);
    const QByteArray native = QFile::encodeName(clean);
    struct stat st {};
    // stat follows links, so a link to a folder passes. Anything absent or not a folder stays
    // NotFound with error 0.
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return check;
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        check.access = FolderAccess::Failed;
        check.error = errno;
        return check;
    }
    ::closedir(dir);
    check.access = FolderAccess::Listable;
    check.path = clean;
    return check;
}

FolderCheck checkTypedFolder(const QString& typed, const QString& currentFolder)
{
    QString path = typed.trimmed();
    if (path.isEmpty())
        return FolderCheck{};
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (address.match(path).hasMatch())
        return FolderCheck{};
    // Only "~" and "~/" are expanded. A relative path joins currentFolder, or the home folder when
    // that is empty: "docs" under "/home/x" becomes "/home/x/docs".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    else if (!QDir::isAbsolutePath(path))
        path = QDir(currentFolder.isEmpty() ? QDir::homePath() : currentFolder).filePath(path);
    return checkFolder(path);
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool backupFolderStorable(const QString& path)
{
    // The field is thrown away; only storePathSetting's answer matters.
    QString field;
    return storePathSetting(field, path);
}
