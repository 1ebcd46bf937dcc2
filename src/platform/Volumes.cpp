/*
 * Builds the volume list and maps a path to its volume: listedVolumes starts from "/" and appends
 * each mounted root not yet listed, and volumeHolding picks the longest listed root that is a
 * prefix of the path.
 */
#include "platform/Volumes.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

QList<Volume> listedVolumes()
{
    QList<Volume> out{{QStringLiteral("/"), QStringLiteral("/")}};
    const QStringList hiddenTrees{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                  QStringLiteral("/run"), QStringLiteral("/boot"), QStringLiteral("/snap")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        bool listed = false;
        for (const Volume& v : out)
            listed = listed || v.root == root;
        if (listed || !QFileInfo(root).isDir())
            continue;
        const bool removable = root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"));
        bool hidden = false;
        for (const QString& tree : hiddenTrees)
            hidden = hidden || root == tree || root.startsWith(tree + QLatin1Char('/'));
        if (hidden && !removable)
            continue;
        out.append({root, volume.name().isEmpty() ? root : root + QStringLiteral(" [") + volume.name() + QLatin1Char(']')});
    }
    return out;
}

QString volumeHolding(const QList<Volume>& volumes, const QString& path)
{
    QString best = QStringLiteral("/");
    for (const Volume& v : volumes) {
        const QString& root = v.root;
        // A root holds a path only on a separator boundary: "/media/usb" holds "/media/usb/a" but
        // not "/media/usb2"; "/" already ends in a slash and is used as is.
        const bool holds =
            path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}
