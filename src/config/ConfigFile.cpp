#include "config/ConfigFile.h"

#include "store/Cp1252.h"
#include "config/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions WriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// The "normal" and "read-only" attributes. Hidden and system have no
// counterpart here; a leading dot would change the file name others expect.
void makeWritable(const QString& path)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void makeReadOnly(const QString& path)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() & ~WriteBits);
}

} // namespace

QString configFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(ConfigFileName);
}

ConfigReadResult SUB_READ_CONFIG(const QString& programDir, CONFIG_RECORD& config)
{
    const QString path = configFilePath(programDir);
    if (!QFileInfo::exists(path)) {
        SUB_SET_CONFIG(config);
        SUB_WRITE_CONFIG(programDir, config);
        return ConfigReadResult::Created;
    }

    makeWritable(path);
    QByteArray bytes;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(CONFIG_RECORD::Size);
    }
    makeReadOnly(path);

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
    const QString path = configFilePath(programDir);
    makeWritable(path);
    bool ok = false;
    {
        QFile file(path);
        // ReadWrite creates a missing file and, unlike WriteOnly, never truncates.
        if (file.open(QIODevice::ReadWrite)) {
            const QByteArray bytes = config.encode();
            ok = file.write(bytes) == bytes.size();
            ok = file.flush() && ok;
        }
    }
    makeReadOnly(path);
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = menuChecked ? QByteArrayLiteral("False\r\n") : QByteArrayLiteral("True\r\n");
    return file.write(line) == line.size() && file.flush();
}
