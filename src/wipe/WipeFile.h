#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <sys/types.h>

// The file-system calls of a wipe, straight on POSIX so that links are never
// followed, every pass reaches the device and a rename never replaces a file.
// Each call returns false on failure and leaves errno's value in *error.
//
// A Linux name is a string of bytes in no particular encoding. Paths are held
// as QString all the same, without loss: valid UTF-8 decodes as usual and any
// other byte b becomes the lone surrogate U+DC00 + b, which no valid UTF-8
// decodes to. Every call here turns the path back into the very same bytes.
namespace tswipe::file {

QByteArray encodeName(const QString& name);
QString decodeName(const QByteArray& bytes);

// Size of the pieces a pass is written in; memory use does not grow with the
// file.
constexpr qint64 kPieceSize = qint64(1) << 20;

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

bool setMode(const QString& path, mode_t mode, int* error);

// One overwrite pass: `length` bytes of `fill` followed by CR LF, written over
// the file's own blocks from offset 0, the file cut to length + 2, then synced
// to the device. Refuses anything but a regular file and never follows a link.
// `afterPiece` (may be empty) is called with the bytes written so far after
// every piece but the last.
bool overwrite(const QString& path, qint64 length, unsigned char fill,
               const std::function<void(qint64)>& afterPiece, int* error);

// Renames within the file system, failing with EEXIST instead of replacing an
// existing `to`.
bool renameNoReplace(const QString& from, const QString& to, int* error);

bool removeFile(const QString& path, int* error);
bool removeDirectory(const QString& path, int* error);

// Reads a directory through to prove it can be listed.
bool canList(const QString& path, int* error);

QString errorText(int error);

} // namespace tswipe::file
