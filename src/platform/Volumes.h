#pragma once

#include <QList>
#include <QString>

// The volume lists of the program's windows: "/" first, then every mounted
// volume a person keeps files on. System trees (/proc, /sys, /dev, /run,
// /boot, /snap) are left out, except removable volumes mounted under
// /media or /run/media.
struct Volume
{
    QString root;   // where it is mounted
    QString label;  // the root, with the volume's name in brackets when it has one
};
QList<Volume> listedVolumes();

// The root of the listed volume that holds `path`: the longest one above it,
// "/" when none is.
QString volumeHolding(const QList<Volume>& volumes, const QString& path);
