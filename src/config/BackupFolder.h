#pragma once

#include <QString>

// Rules for the folder that backup copies go to.

// What the configuration offers when backups are switched on before a
// folder was chosen: the person's home folder.
QString defaultBackupFolder();

// Backups never go into the program directory. Both paths are compared as
// the real folders they name (links followed, "." and ".." resolved), letter
// case included, so a second spelling of the same folder is caught too.
bool isProgramDirectory(const QString& path, const QString& programDir);

// Whether a folder can be shown in the directory list.
enum class FolderAccess {
    Listable,
    NotFound,   // missing, not a folder (a file, a device), or not a path at all
    Failed,     // there, but it cannot be listed; the error number says why
};
struct FolderCheck
{
    FolderAccess access = FolderAccess::NotFound;
    int error = 0;     // errno for Failed
    QString path;      // the absolute, cleaned path for Listable
};
FolderCheck checkFolder(const QString& path);

// A path the person typed: "~" stands for the home folder, a relative path
// is taken from `currentFolder`, and addresses such as "smb://server/share"
// are not paths (a share is reached where it is mounted).
FolderCheck checkTypedFolder(const QString& typed, const QString& currentFolder);

// The text of an error number, as the system gives it.
QString systemErrorText(int error);

// Whether `path` fits the settings' path field (see storePathSetting).
bool backupFolderStorable(const QString& path);
