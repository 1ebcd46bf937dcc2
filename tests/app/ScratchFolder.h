#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A folder of its own for a test's files, removed afterwards.
class ScratchFolder
{
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes `bytes` as file `name` in the folder; gives its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};
