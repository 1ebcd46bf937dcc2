/*
 * Returns the executable's folder when it holds the configuration file or the portable marker;
 * otherwise creates the data folder and makes it owner-only.
 */
#include "config/ProgramDirectory.h"

#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString chooseProgramDirectory(const QString& executableDir, const QString& dataLocation)
{
    const QDir own(executableDir);
    if (QFileInfo::exists(own.filePath(ConfigFileName)) || QFileInfo::exists(own.filePath(PortableMarkerName)))
        return executableDir;

    QDir().mkpath(dataLocation);
    ::chmod(QFile::encodeName(dataLocation).constData(), S_IRWXU);
    return dataLocation;
}
