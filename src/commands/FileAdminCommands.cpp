/*
 * Carries out the file-level commands: changing the password and the title, showing properties,
 * wiping and deleting the file, and copying it to a removable volume or a chosen folder. The
 * password and title changes check their input in a fixed order and return a result naming the
 * field to focus, or saying the change went through. The copies first save the file and the wipe
 * first closes it; both then act on the file at its stored path.
 */
#include "commands/FileAdminCommands.h"

#include "commands/CommandSupport.h"
#include "platform/ErrorPlaces.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "platform/ErrorBoxes.h"
#include "config/ConfigFile.h"
#include "files/FileAccess.h"
#include "passwords/RandomSource.h"
#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <cerrno>
#include <sys/stat.h>

using CommandSupport::hideStatus;
using CommandSupport::logEvent;

namespace {

void passwordError(CommandContext& c, const QString& line)
{
    tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Password Error"), {line});
}

QString grouped(qint64 n)
{
    // Zero gives an empty string, so a count of 0 shows as a lone space in the properties. Other
    // counts get the locale's digit grouping, such as 12,345 in an English locale.
    return n == 0 ? QString() : QLocale().toString(n);
}

struct SendTexts
{
    // These are the texts that differ between the floppy and folder copies: the first line of the
    // not-ready box, the first line of the full box, and the error place used for other failures.
    QString notReady1, full1, place;
};

// Save, then copy into `folder`; the drive conditions get their own boxes.
void sendTo(CommandContext& c, const QString& folder, const QString& status, const SendTexts& t, bool sayWhere)
{
    // A missing or non-folder destination gets the not-ready box before any copy. The copy goes to
    // the safe title plus ".tsp" in that folder. Disk-full, quota and file-size errors map to the
    // full box, and missing-device, I/O and read-only errors to the not-ready box. Any other error
    // goes to the standard box at t.place, and a success is announced only when sayWhere is set.
    c.prompter.status(status);
    c.prompter.processEvents();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        hideStatus(c);
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Drive Not Ready"),
             {t.notReady1, QStringLiteral("is available and try again.")});
        return;
    }
    const QString target = QDir(folder).filePath(safeFileTitle(c.state) + QStringLiteral(".tsp"));
    const Error e = copyFileOwnerOnly(c.state.file.path, target);
    hideStatus(c);
    if (e.number == ENOSPC || e.number == EDQUOT || e.number == EFBIG) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Drive Full"),
             {t.full1, QStringLiteral("an empty disk and try again.")});
    } else if (e.number == ENOENT || e.number == ENODEV || e.number == EIO || e.number == EROFS) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Drive Not Ready"),
             {t.notReady1, QStringLiteral("is available and try again.")});
    } else if (e) {
        showStandardError(c.prompter, e, t.place);
    } else if (sayWhere) {
        tell(c.prompter, MsgIcon::Information, QStringLiteral("Tessarin - File copied"),
             {QStringLiteral("File copied successfully to:"), QString(), folder});
    }
}

} // namespace

QString safeFileTitle(const ProgramState& s)
{
    return safeTitleName(s.file.header.text(HeaderField::FileTitle), s.file.path);
}

// ---- Change file password

bool changePasswordOkAfterOldChange(const QString& oldPw, const QString& newPw, const QString& confirm)
{
    return !oldPw.isEmpty() && !newPw.isEmpty() && !confirm.isEmpty();
}

bool changePasswordOkAfterConfirmChange(const QString& newPw, const QString& confirm)
{
    return !newPw.isEmpty() && !confirm.isEmpty();
}

bool changePasswordOkAfterNewChange(const QString& newPw)
{
    // The password needs at least 8 characters and something besides spaces: eight spaces fail,
    // "abcdefgh" passes.
    return !FixedText::trimmed(newPw).isEmpty() && newPw.size() > 7;
}

bool confirmClassicForm(Prompter& p)
{
    return ask(p, MsgIcon::Warning, QStringLiteral("Tessarin - Weaker Protection"),
               {QStringLiteral("This file is saved with strong protection (Argon2id)."),
                QStringLiteral("In the classic form a stolen copy of it can be attacked with millions"),
                QStringLiteral("of passwords per second, and every earlier version of Tessarin opens it."),
                QString(), QStringLiteral("Save this file in the classic form?")},
               MsgAnswer::No)
        == MsgAnswer::Yes;
}

ChangePasswordResult changeFilePassword(CommandContext& c, const ChangePasswordInput& in)
{
    ProgramState& s = c.state;
    HeaderRecord& h = s.file.header;
    // The checks run in this order and stop at the first failure, each returning the field to
    // focus: confirmation, then length (7 or fewer characters fail), then the old password, then
    // the form. The old password is checked only when the file has one, by comparing its derived
    // key with the stored key. A no-password change skips all of these checks.
    if (!in.noPassword) {
        if (in.confirm != in.newPassword) {
            passwordError(c, QStringLiteral("Your new password and confirmation do not match!"));
            return ChangePasswordResult::FocusConfirm;
        }
        if (in.newPassword.size() <= 7) {
            passwordError(c, QStringLiteral("Your new password must be at least 8 characters long!"));
            return ChangePasswordResult::FocusNew;
        }
        if (h.hasPassword() && deriveKey(in.oldPassword) != FixedText::trimmed(h.text(HeaderField::FileKey))) {
            passwordError(c, QStringLiteral("Your OLD Password is Incorrect!"));
            return ChangePasswordResult::FocusOld;
        }
        // Leaving the strong form needs the confirmation; declining returns CheckStrong with
        // nothing changed.
        if (savesStrong(s.file) && !in.strong && !confirmClassicForm(c.prompter))
            return ChangePasswordResult::CheckStrong;
    }

    if (in.noPassword) {
        if (!confirmNoPassword(c.prompter))
            return ChangePasswordResult::UncheckNoPassword;
        // The header now holds "*" as the key and an empty password, and the file goes back to the
        // classic form.
        h.setText(HeaderField::FileKey, QStringLiteral("*"));
        h.setText(HeaderField::FilePassword, QString());
        useClassicForm(s.file);
    } else {
        // This is asked before anything is stored, so StayOpen leaves the header untouched.
        if (wantsToRetypeWeakPassword(c.prompter, in.newPassword))
            return ChangePasswordResult::StayOpen;
        h.setText(HeaderField::FilePassword, FixedText::trimmed(in.newPassword));
        remindOfNewPassword(c.prompter);
        h.setText(HeaderField::FileKey, deriveKey(in.newPassword));
        // A file already strong keeps the cost it was saved with.
        if (!in.strong)
            useClassicForm(s.file);
        else if (s.file.form != FileForm::Strong)
            useStrongForm(s.file);
    }
    logEvent(c, QStringLiteral("FRM_CHANGE_FILE_PASSWORD: CMD_OK_CLICK"), LogEvent::FilePasswordChanged);
    s.markChanged();
    return ChangePasswordResult::Changed;
}

// ---- Change file title

bool changeTitleAllowed(CommandContext& c)
{
    // An empty list is refused. Otherwise the result is whether the save succeeded, so the rename
    // that follows acts on a saved file.
    if (c.state.file.table.isEmpty()) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Notice!"),
             {QStringLiteral("You must add at least one entry to the list"),
              QStringLiteral("before you can change the name of the file")});
        return false;
    }
    return SUB_SAVE_FILE(c);
}

ChangeTitleResult changeFileTitle(CommandContext& c, const QString& typed)
{
    ProgramState& s = c.state;
    const QString title = FixedText::trimmed(typed);
    // Rejects an empty title, one containing a slash or a NUL character, and one that code page
    // 1252 cannot encode.
    if (title.isEmpty() || title.contains(QLatin1Char('/')) || title.contains(QChar(0)) || !Cp1252::canEncode(title)) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Creation Error"),
             {QStringLiteral("The file title contains illegal characters."),
              QStringLiteral("Please choose another name.")});
        return ChangeTitleResult::FocusTitle;
    }
    const QString oldPath = s.file.path;
    const QString name = QFileInfo(oldPath).fileName();
    // The extension as the file has it, so "bank.tsp" becomes "new.tsp".
    const QString extension = hasInfoFileExtension(name) ? name.right(4) : QStringLiteral(".TSP");
    // For example /home/x/bank.tsp titled "new" gives /home/x/new.tsp; a name without the
    // recognised extension gets ".TSP".
    const QString newPath = QFileInfo(oldPath).absolutePath() + QLatin1Char('/') + title + extension;
    auto duplicate = [&] {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Duplicate File Error"),
             {QStringLiteral("A file with the specified name already"),
              QStringLiteral("exists! Please choose another name.")});
        return ChangeTitleResult::FocusTitle;
    };
    const QFileInfo existing(newPath);
    // QFileInfo reports a dangling link as not existing, yet it still occupies the name, so it
    // also counts as a duplicate.
    if (existing.exists() || existing.isSymLink())
        return duplicate();

    // The rename refuses to replace a file, so one that appeared after the check above gives
    // EEXIST and the same duplicate box. Any other error is shown and the file marked changed,
    // with its path left as it was.
    const int error = files::renameNoReplace(QFile::encodeName(oldPath), QFile::encodeName(newPath));
    if (error != 0) {
        if (error == EEXIST)
            return duplicate();
        showStandardError(c.prompter, Error::fromErrno(error, QStringLiteral("Tessarin"), oldPath),
                          ErrorPlace::ChangeFileTitle);
        s.markChanged();
        return ChangeTitleResult::Failed;
    }
    // After a successful rename the folder is synced. The new path becomes the file's path and the
    // remembered last file, and the header title is cut to 64 characters. The settings are then
    // written, and the window title follows the stored title.
    files::syncFolderOf(QFile::encodeName(newPath));
    s.file.path = newPath;
    rememberLastFile(c, newPath);
    s.file.header.setText(HeaderField::FileTitle, title.left(64));
    SUB_WRITE_CONFIG(s.programDir, s.config);
    logEvent(c, ErrorPlace::ChangeFileTitle, LogEvent::FileTitleChanged,
             oldPath + QStringLiteral(" --> ") + title + extension);
    s.markChanged();
    c.host.setFileTitle(FixedText::trimmed(s.file.header.text(HeaderField::FileTitle)));
    return ChangeTitleResult::Changed;
}

// ---- Properties

FileProperties fileProperties(const ProgramState& s)
{
    // Every text value carries a leading space for display. The size is computed rather than read
    // from disk: entry count times FixedRecord::Size plus 2667. The encrypted answer mirrors the
    // password-protected one, and the type follows savesStrong.
    const HeaderRecord& h = s.file.header;
    FileProperties p;
    const int count = s.file.table.count();
    p.title = FixedText::trimmed(h.text(HeaderField::FileTitle));
    p.totalEntries = QStringLiteral(" ") + grouped(count);
    p.fileSize = QStringLiteral(" ") + grouped(qint64(count) * FixedRecord::Size + 2667);
    p.hasPassword = h.hasPassword();
    p.passwordProtected = p.hasPassword ? QStringLiteral(" Yes") : QStringLiteral(" No");
    p.password = p.hasPassword ? QStringLiteral(" ") + FixedText::trimmed(h.text(HeaderField::FilePassword)) : QString();
    p.encrypted = p.passwordProtected;
    p.type = savesStrong(s.file) ? QStringLiteral("Argon2id + XChaCha20-Poly1305") : QStringLiteral("168bit Triple DES");
    p.creationDate = QStringLiteral(" ") + FixedText::trimmed(h.text(HeaderField::CreationDate));
    p.modifiedDate = QStringLiteral(" ") + FixedText::trimmed(h.text(HeaderField::ModificationDate));
    p.saveCount = QStringLiteral(" ") + h.text(HeaderField::SaveCount);
    return p;
}

// ---- Delete current file

void MNU_DELETE_FILE(CommandContext& c)
{
    ProgramState& s = c.state;
    if (ask(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Warning"),
            {QStringLiteral("Deleting the current file will make it COMPLETELY unrecoverable."),
             QStringLiteral("Continue with current file delete?")})
        != MsgAnswer::Yes)
        return;
    const MainHold hold = holdMain(&c.host);
    const QString path = s.file.path;
    // The file is closed before the wipe; its path is kept from before the close.
    SUB_CLOSE_FILE(c);

    // The folder once and the file once: every pass, the mode and the delete
    // go through those two descriptors, and only while the name still stands
    // for the file that was closed, with no other name.
    const QByteArray native = QFile::encodeName(path);
    const QByteArray name = files::nameOf(native);
    files::Fd folder;
    struct stat listed;
    if (path.isEmpty() || files::openFolder(files::folderOf(native), files::Links::Follow, &folder) != 0
        || files::statAt(folder.get(), name, &listed) != 0) {
        // Never saved: nothing to wipe.
        return;
    }
    if (!S_ISREG(listed.st_mode)) {
        // Opened through a link (or the name now stands for something else):
        // the file the link leads to may be anyone's, so nothing is wiped,
        // and the person is told rather than shown a success.
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Not Wiped"),
             {path, QString(),
              S_ISLNK(listed.st_mode)
                  ? QStringLiteral("is a link to another file, not the file itself. Nothing was wiped or deleted.")
                  : QStringLiteral("is not a regular file. Nothing was wiped or deleted."),
              QStringLiteral("Open the file by its own name to wipe it.")});
        return;
    }
    const QString place = ErrorPlace::DeleteFile;
    files::Fd file;
    bool changedMode = false;
    // Positive codes are errno values. Other codes come from files:: and are shown as
    // not-regular-file or bad-argument errors, with files::errorText added to the path.
    auto fail = [&](int code) {
        // The file stays: it is deleted only after every pass succeeded.
        if (changedMode)
            ::fchmod(file.get(), listed.st_mode & 07777);
        hideStatus(c);
        const Error e = code > 0 ? Error::fromErrno(code, QStringLiteral("Tessarin"), path)
                                 : Error::make(code == files::NotRegular ? Error::NotRegularFile : Error::BadArgument,
                                               QStringLiteral("Tessarin"),
                                               path + QStringLiteral(": ") + files::errorText(code));
        showStandardError(c.prompter, e, place);
    };
    c.prompter.status(QStringLiteral("Wiping File..."));
    // The write open is checked against the listed stat and may change the file's mode.
    // changedMode records that, so that fail can restore the listed permission bits.
    if (const int code = files::openListedForWriteAt(folder.get(), name, listed, 1, &file, &changedMode))
        return fail(code);
    for (int pass = 1; pass <= 7; ++pass) {
        // There are seven passes over st_size bytes. With a random source the fill byte is one
        // plus random->index(255); without one it is the pass number times 31, from 31 on pass 1
        // to 217 on pass 7.
        const auto fill = static_cast<unsigned char>(s.random ? 1 + s.random->index(255) : pass * 31);
        if (const int code = files::overwritePass(file.get(), qint64(listed.st_size), fill, {}))
            return fail(code);
        c.prompter.progress(pass * 100 / 7);
        c.prompter.processEvents();
    }
    // The name is unlinked only if it still matches the listed file. The folder is then synced so
    // the removal reaches the disk.
    if (const int code = files::unlinkIfSameAt(folder.get(), name, listed))
        return fail(code);
    files::syncFolder(folder.get());
    hideStatus(c);
    tell(c.prompter, MsgIcon::None, QStringLiteral("Tessarin"), {QStringLiteral("The file has been securely wiped.")});
}

// ---- Send to

QString firstRemovableVolume()
{
    // Returns the root of the first mounted volume that is valid, ready and writable and counts as
    // removable, or an empty string when none does. Roots under /media/ or /run/media/ count as
    // removable without reading the device flag.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QString root = volume.rootPath();
        bool removable = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
        if (!removable) {
            // The block device's own flag: /sys/class/block/<name>/removable,
            // or its parent disk's for a partition.
            const QString dev = QFileInfo(QString::fromLocal8Bit(volume.device())).fileName();
            for (const QString& flag : {QStringLiteral("/sys/class/block/%1/removable").arg(dev),
                                        QStringLiteral("/sys/class/block/%1/../removable").arg(dev)}) {
                QFile f(flag);
                // Either flag file reading "1" marks the volume removable; an unreadable flag
                // leaves the answer as it was.
                if (f.open(QIODevice::ReadOnly) && f.read(1) == "1")
                    removable = true;
            }
        }
        if (removable)
            return root;
    }
    return QString();
}

void MNU_FLOPPY(CommandContext& c)
{
    if (ask(c.prompter, MsgIcon::Question, QStringLiteral("Tessarin - Send to Floppy?"),
            {QStringLiteral("The currently open file will be saved and sent to your"),
             QStringLiteral("floppy drive 'A:'  Is this what you want to do?")})
        != MsgAnswer::Yes)
        return;
    const MainHold hold = holdMain(&c.host);
    if (!SUB_SAVE_FILE(c))
        return;
    // A removable-volume callback in the context takes precedence over the mounted-volume search.
    // An empty result leads to the not-ready box, and a success is not announced.
    const QString volume = c.removableVolume ? c.removableVolume() : firstRemovableVolume();
    sendTo(c, volume, QStringLiteral("Sending to A: Drive..."),
           {QStringLiteral("Floppy drive not ready! Make sure the drive"), QStringLiteral("The floppy drive is full! Insert"),
            ErrorPlace::SendToFloppy},
           false);
}

void MNU_OTHER(CommandContext& c)
{
    const MainHold hold = holdMain(&c.host);
    if (!SUB_SAVE_FILE(c))
        return;
    // The save comes before the folder choice, so cancelling still leaves the file saved. The
    // chooser starts in the file's own folder.
    QString folder = c.prompter.chooseFolder(QStringLiteral("Select a folder to copy the file to..."),
                                             QFileInfo(c.state.file.path).absolutePath());
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    sendTo(c, folder, QStringLiteral("Sending to ") + folder,
           {QStringLiteral("Drive not ready! Make sure the drive"), QStringLiteral("The drive is full! Insert"),
            ErrorPlace::SendToOther},
           true);
}
