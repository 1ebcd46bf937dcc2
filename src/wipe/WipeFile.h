#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <sys/types.h>

// What TS Wipe's windows look at in the file system, straight on POSIX: names
// as bytes, entries described without following links, folder listings. The
// wipe itself goes through the file layer's descriptors (files/FileAccess.h).
// Each call returns false on failure and leaves errno's value in *error.
//
// A Linux name is a string of bytes in no particular encoding. Paths are held
// as QString all the same, without loss: valid UTF-8 decodes as usual and any
// other byte b becomes the lone surrogate U+DC00 + b, which no valid UTF-8
// decodes to. Every call here turns the path back into the very same bytes.
namespace tswipe::file {

QByteArray encodeName(const QString& name);
QString decodeName(const QByteArray& bytes);

struct Entry {
    bool exists = false;
    bool isSymLink = false;
    bool isRegular = false;
    bool isDirectory = false;
    qint64 size = 0;
    mode_t mode = 0;
    qint64 links = 0;     // names the data has in the file system
    quint64 device = 0;   // with inode: which data the name stands for
    quint64 inode = 0;
    QDateTime modified;
};

enum class Follow { No, Yes };

// lstat() by default: describes the entry itself, never what a link points
// to; Follow::Yes describes the target.
bool inspect(const QString& path, Entry* entry, int* error, Follow follow = Follow::No);

// The names in a directory, "." and ".." left out, in the order read.
bool listNames(const QString& directory, QStringList* names, int* error);

bool removeDirectory(const QString& path, int* error);

// Reads a directory through to prove it can be listed.
bool canList(const QString& path, int* error);

QString errorText(int error);

} // namespace tswipe::file
