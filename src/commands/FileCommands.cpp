/*
 * Opens, loads, closes, creates and saves the information file held in c.state, asking the person
 * through c.prompter and driving the main window through c.host. Opening goes MNU_OPEN, which
 * first settles unsaved changes, then openChosenFile and SUB_OPEN_FILE. SUB_OPEN_FILE reads the
 * head, asks for a password through askFileKey and passwordAttempt when the file is encrypted, and
 * hands the key to SUB_LOAD_FILE. Saving goes through SUB_SAVE_FILE, which checks the disk stamp
 * in keepsChangesOnDisk before it encrypts and backs up; MNU_SAVE_AS repoints the path and header
 * first and restores them when the save fails. stateTag, fileOpen, failedAttempts and file.disk
 * are shared by all these steps.
 */
#include "commands/FileCommands.h"

#include "commands/CommandSupport.h"
#include "platform/ErrorPlaces.h"
#include "commands/ImportCommands.h"
#include "commands/LockCommands.h"
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "store/Cp1252.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/RandomSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


using CommandSupport::hideStatus;
using CommandSupport::logEvent;

namespace {

// Every date and creation seed in this file comes from here: the clock set in the state when there
// is one, else a default-built Clock kept for the program's whole run.
const Clock& clockOf(const CommandContext& c)
{
    static const Clock systemClock;
    return c.state.clock ? *c.state.clock : systemClock;
}

// Writes the whole settings record into the program folder; it runs after every load and every
// close, so LAST_FILE on disk follows what was opened.
void writeConfig(CommandContext& c)
{
    SUB_WRITE_CONFIG(c.state.programDir, c.state.config);
}

QString fileTitle(const ProgramState& s)
{
    return s.file.header.text(HeaderField::FileTitle);
}



void emptyListNotice(CommandContext& c, const QString& title)
{
    tell(c.prompter, MsgIcon::Warning, title,
         {QStringLiteral("You can not save a file that contains 0 entries! Please"),
          QStringLiteral("add at least one entry to the file, and try again.")});
}

} // namespace

// True as soon as one character's code from Cp1252::toByte lies outside the letter ranges 65-90
// and 97-122 and above 31: digits, space, punctuation and codes 123-255 count. For example,
// "abcdefgh" gives false, while "abcdefg1" gives true because '1' is 49. Control codes below 32
// never count.
bool holdsNumberOrSpecial(const QString& password)
{
    for (QChar ch : password) {
        const int code = Cp1252::toByte(ch);
        if ((code >= 32 && code <= 64) || (code >= 91 && code <= 96) || (code >= 123 && code <= 255))
            return true;
    }
    return false;
}

bool confirmNoPassword(Prompter& p)
{
    return ask(p, MsgIcon::Warning, QStringLiteral("Tessarin - Password Notification"),
               {QStringLiteral("You have selected to not use a password with this file."),
                QStringLiteral("ANYONE can acces this files information. Is this"),
                QStringLiteral("really what you want to do?")},
               MsgAnswer::No)
        == MsgAnswer::Yes;
}

// A password that already holds a digit or special character is never asked about; otherwise true
// only when the answer is Yes, so the caller sends focus back to the password box.
bool wantsToRetypeWeakPassword(Prompter& p, const QString& password)
{
    if (holdsNumberOrSpecial(password))
        return false;
    return ask(p, MsgIcon::Warning, QStringLiteral("Tessarin - Password Warning"),
               {QStringLiteral("Your password does not contain any numbers (123) or special characters (@#$)."),
                QStringLiteral("It is HIGHLY recommended that your password contain at least one of these"),
                QStringLiteral("types of characters, but it is NOT necessary. Would you like to re-type"),
                QStringLiteral("your new file password now?")})
        == MsgAnswer::Yes;
}

void remindOfNewPassword(Prompter& p)
{
    tell(p, MsgIcon::None, QStringLiteral("Tessarin"),
         {QStringLiteral("Make sure you remember your new password."),
          QStringLiteral("Files can NOT be recovered without it!")});
}

// LAST_FILE keeps the real path. A path its field cannot hold so that it reads
// back the same is not stored (the next start then opens nothing) and the
// person is told once, rather than the setting silently naming another file.
void rememberLastFile(CommandContext& c, const QString& path)
{
    // storePathSetting reports whether the path fits its field and reads back unchanged; on
    // failure the setting is cleared rather than left naming the previous file.
    if (storePathSetting(c.state.config.LAST_FILE, path))
        return;
    c.state.config.LAST_FILE = ConfigValue::NoLastFile;
    // The flag lives in the program state, so the notice appears at most once per run however many
    // saves or opens hit a long path.
    if (c.state.lastFileNoticeShown)
        return;
    c.state.lastFileNoticeShown = true;
    tell(c.prompter, MsgIcon::Information, QStringLiteral("Tessarin"),
         {QStringLiteral("The path of this file is too long to be remembered in the settings,"),
          QStringLiteral("so it will not be reopened automatically at the next start:"), QString(), path});
}

QString infoFileFilter()
{
    // The file dialogs match the pattern without regard to letter case.
    return QStringLiteral("Tessarin Files (*.TSP)");
}

// Cuts after the last '/', keeping the slash: "/home/a/bank.TSP" gives "/home/a/". A path without
// any '/' gives an empty text.
QString directoryOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Joins the backup folder and the open file's own name, adding a '/' only when missing: "/bk" and
// "/x/bank.TSP" give "/bk/bank.TSP", as does "/bk/".
QString backupCopyPath(const QString& backupDir, const QString& openFilePath)
{
    const QString& d = backupDir;
    return d + (d.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QFileInfo(openFilePath).fileName();
}

// ---- Unsaved changes

ChangesPrompt unsavedChangesPrompt(CommandContext& c)
{
    // Nothing to ask: the file, if any, stays open, and callers that must close it (MNU_CLOSE) do
    // so themselves.
    if (!c.state.fileOpen || !c.state.unsavedChanges())
        return ChangesPrompt::NotAsked;
    const MsgAnswer a = c.prompter.message(Message{MsgIcon::Question, MsgButtons::YesNoCancel,
                                                   QStringLiteral("Tessarin - Save Changes?"),
                                                   {QStringLiteral("Save changes to the current information file?")},
                                                   MsgAnswer::Yes});
    if (a == MsgAnswer::Cancel)
        return ChangesPrompt::Cancelled;
    // A Yes whose save fails counts as Cancel, so the unsaved entries stay open instead of being
    // closed away.
    if (a == MsgAnswer::Yes && !SUB_SAVE_FILE(c))
        return ChangesPrompt::Cancelled;
    // Reached on No, or on Yes after a good save; either way the file is closed and the caller may
    // open or create another.
    SUB_CLOSE_FILE(c);
    return ChangesPrompt::Closed;
}

// ---- Open

void MNU_OPEN(CommandContext& c)
{
    if (unsavedChangesPrompt(c) == ChangesPrompt::Cancelled)
        return;
    if (c.state.notesWindowOpen)
        c.host.notesWindowBeforeOpen();

    FileChoice choice;
    choice.title = QStringLiteral("Open Information File");
    choice.startDirectory = c.state.programDir;
    choice.filter = infoFileFilter();
    const QString path = c.prompter.chooseOpenFile(choice);
    if (path.isEmpty())
        return;
    // The chooser's filter only guides the choice; a name typed without the extension is refused
    // here before anything is read.
    if (!hasInfoFileExtension(path)) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - File Access Error"),
             {QStringLiteral("You can only select valid Tessarin files! (*.TSP)")});
        return;
    }
    openChosenFile(c, path, false);
}

void openChosenFile(CommandContext& c, const QString& path, bool sendBehind)
{
    // Closes without asking about unsaved changes, so callers must have settled them first, as
    // MNU_OPEN does through unsavedChangesPrompt.
    if (c.state.fileOpen)
        SUB_CLOSE_FILE(c);
    if (c.host.alwaysOnTop()) {
        c.host.dropTopmost();
        if (sendBehind)
            c.host.lowerMain();
    }
    const MainHold hold = holdMain(&c.host);
    c.prompter.processEvents();
    // The Open tag tells SUB_OPEN_FILE that a failure leaves nothing open, so it must move the
    // state on to Saved.
    c.state.stateTag = RunState::Open;
    SUB_OPEN_FILE(c, path);
}

void SUB_OPEN_FILE(CommandContext& c, const QString& path)
{
    c.prompter.processEvents();
    // Nothing was opened: leave the waiting state (or the start) behind.
    const auto nothingOpened = [&c] {
        // Only at program start (tag Start) does a failed open still honour the start-minimized
        // setting.
        if (isOn(c.state.config.START_MINIMIZED) && c.state.stateTag == RunState::Start)
            c.host.minimizeMain();
        c.state.stateTag = RunState::Saved; // nothing is open and nothing is unsaved
    };
    FileHead head;
    // A head that cannot be read is reported; when the open came from the menu or from the start,
    // the state is moved on to Saved since nothing is open.
    if (Error e = readHeadOfFile(path, head)) {
        showStandardError(c.prompter, e, ErrorPlace::OpenFile);
        if (c.state.stateTag == RunState::Open || c.state.stateTag == RunState::Start)
            nothingOpened();
        return;
    }
    // A plain file needs no password: the "*" key tells SUB_LOAD_FILE and readFile that nothing is
    // to be deciphered.
    if (!head.encrypted) {
        SUB_LOAD_FILE(c, path, QStringLiteral("*"));
        return;
    }
    bool gaveUp = false;
    // No key means either the password window was closed (gaveUp stays false) or five wrong
    // passwords ended the attempt, in which case passwordAttempt already closed the file and reset
    // the state.
    const std::optional<QString> key = askFileKey(c, path, head.storedDigest, &gaveUp);
    if (!key) {
        if (!gaveUp) // the fifth wrong password closed the file
            nothingOpened();
        return;
    }
    c.host.focusMain();
    SUB_LOAD_FILE(c, path, *key);
}

namespace {

// One password typed into the password window, checked against the file's
// digest; the key of a right one goes to `key`. A strong file keeps no
// digest (an empty one): its key is derived and the whole file must pass
// its tag, with the window's events running meanwhile.
UnlockResult passwordAttempt(CommandContext& c, const QString& path, const QByteArray& digest, const QString& typed,
                             QString* key, AfterFiveFailures afterFive)
{
    // An empty digest marks the strong form: the typed password is checked by deriving the key and
    // testing the whole file, which needs the path and the prompter for its events.
    const bool strong = digest.isEmpty();
    const PasswordCheck check =
        strong ? checkStrongPassword(path, typed, key, &c.prompter) : checkPassword(typed, digest, key);
    if (strong)
        hideStatus(c);
    if (check == PasswordCheck::Accepted) {
        c.state.failedAttempts = 0;
        return UnlockResult::Accepted;
    }
    tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Decryption Error"),
         {strong && check == PasswordCheck::Wrong ? QStringLiteral("Wrong password or damaged file.")
                                                  : QStringLiteral("Incorrect decryption password!")});
    // A password refused as too short is reported but not counted against the five attempts.
    if (check == PasswordCheck::TooShort)
        return UnlockResult::Refused;
    ++c.state.failedAttempts;
    logEvent(c, QStringLiteral("FRM_OPEN_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::UnlockFileFailed);
    // Four wrong passwords in a row return Wrong so the window asks again; the fifth falls
    // through.
    if (c.state.failedAttempts < 5)
        return UnlockResult::Wrong;
    // The counter is reset before either ending, so the next file or import starts again from
    // zero.
    c.state.failedAttempts = 0;
    // For an import the open file must survive, so this branch returns without closing anything;
    // the caller sees ClosedAfterFive all the same.
    if (afterFive == AfterFiveFailures::KeepOpenFile) {
        // Nothing was read yet: the file the entries were to go into stays
        // open with its unsaved changes.
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Unlock Error"),
             {QStringLiteral("There have been too many failed unlock attempts"),
              QStringLiteral("on the file to import. Nothing was imported.")});
        return UnlockResult::ClosedAfterFive;
    }
    logEvent(c, QStringLiteral("FRM_OPEN_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::UnlockFailedFileClosed);
    tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Unlock Error"),
         {QStringLiteral("There have been too many failed unlock attempts"),
          QStringLiteral("on this file. This file will now be closed!")});
    SUB_CLOSE_FILE(c);
    return UnlockResult::ClosedAfterFive;
}

} // namespace

std::optional<QString> askFileKey(CommandContext& c, const QString& path, const QByteArray& digest, bool* gaveUp,
                                  AfterFiveFailures afterFive)
{
    // Each call starts a fresh count, so failures on an earlier file never shorten the five
    // attempts on this one.
    c.state.failedAttempts = 0;
    std::optional<QString> key;
    // The host calls this once per password typed and reads the result; key is filled only on
    // Accepted, and gaveUp only when a caller passed somewhere to put it.
    c.host.askOpenPassword(path, [&](const QString& typed) {
        QString accepted;
        const UnlockResult r = passwordAttempt(c, path, digest, typed, &accepted, afterFive);
        if (r == UnlockResult::Accepted)
            key = accepted;
        else if (r == UnlockResult::ClosedAfterFive && gaveUp)
            *gaveUp = true;
        return r;
    });
    return key;
}

bool SUB_LOAD_FILE(CommandContext& c, const QString& path, const QString& keyOrStar)
{
    ProgramState& s = c.state;
    // The key text doubles as the plain-file marker: "*" means not encrypted, anything else is the
    // key of an accepted password.
    const bool encrypted = keyOrStar != QLatin1String("*");

    FileContent content;
    DiskStamp disk;
    Error e = readFile(path, keyOrStar, content, &c.prompter, &disk);
    if (!e && !encrypted)
        logEvent(c, ErrorPlace::OpenFile, LogEvent::FileOpenedNotEncrypted, path);
    if (!e) {
        c.prompter.status(QStringLiteral("Loading Entries..."));
        c.prompter.processEvents();
        s.file.header = content.header;
        c.host.setFileTitle(FixedText::trimmed(s.file.header.text(HeaderField::FileTitle)));
        // loadContent takes the content by move, so the checksum read from the file is kept aside
        // and put back for the comparison further down.
        const QString checksum = content.checksum;
        e = loadContent(s.file, std::move(content));
        content.checksum = checksum;
        // The key is the one of the password just accepted ("*" for a plain
        // file), whatever a damaged or crafted header says: a save must never
        // re-key the file to a password nobody typed.
        s.file.header.setText(HeaderField::FileKey, keyOrStar);
    }
    // On any read or load error the partly read content is wiped, the error box shown, and the
    // file closed, so no half-loaded list remains.
    if (e) {
        content.wipe();
        c.prompter.message(encryptionErrorBox(e));
        SUB_CLOSE_FILE(c);
        hideStatus(c);
        return false;
    }
    // From here the file counts as open at its real path, and the disk stamp taken during the read
    // is what later saves compare against.
    s.fileOpen = true;
    s.file.path = path;
    s.file.disk = disk;

    c.prompter.progress(0);
    s.file.table.setCurrentIndex(0);

    c.host.rebuildList(-1);

    if (s.notesWindowOpen) {
        c.host.setNotesButtonEnabled(false);
        c.host.greyNotesIndicator();
        c.host.notesWindowAfterLoad();
    }

    // The stored title is replaced by its trimmed form, and the directory field is always taken
    // from the real path, never from the header's own text.
    const QString title = FixedText::trimmed(s.file.header.text(HeaderField::FileTitle));
    s.file.header.setText(HeaderField::FileTitle, title);
    s.file.header.setText(HeaderField::FileDirectory, directoryOf(path));
    // The last-file setting and the settings file are written before the checksum check, so a file
    // that loads with a mismatch is still reopened next time.
    rememberLastFile(c, path);
    writeConfig(c);

    c.prompter.status(QStringLiteral("Verifying Data..."));
    c.prompter.processEvents();
    // A mismatch only warns: the entries stay loaded so the person can save and rewrite a correct
    // checksum.
    if (!checksumMatches(s.file.header, content.checksum)) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - File Checksum Error"),
             {QStringLiteral("The file checksum does not match the file data. This file has been modified or damaged"),
              QStringLiteral("(possibly tampered with) since it was last saved. The file may or may not load"),
              QStringLiteral("properly. If it finishes loading, you will need to save it as soon as possible"),
              QStringLiteral("to help correct the file errors."),
              QString(),
              QStringLiteral("Expected Checksum:   ") + FixedText::trimmed(s.file.header.text(HeaderField::FileChecksum)),
              QStringLiteral("Returned Checksum:   ") + FixedText::trimmed(content.checksum)});
    }

    hideStatus(c);
    c.host.showEntryCount(s.file.table.count());

    // Expirations are shown only when the setting is on; the event is logged only when the host
    // reports that it actually showed them.
    if (isOn(s.config.VIEW_EXPIRATIONS) && c.host.showExpirations())
        logEvent(c, ErrorPlace::OpenFile, LogEvent::EntryExpirationsViewed);

    // Start-minimized and start-locked apply only to the file opened at program start, not to
    // later opens.
    if (s.stateTag == RunState::Start && isOn(s.config.START_MINIMIZED))
        c.host.minimizeMain();
    // A file opened and shown runs the timers whose switches are on, so the
    // inactivity lock and save also cover a file opened after another was
    // closed.
    c.host.startAutoTimers();
    // Starting locked holds every command back; a file without password
    // cannot be locked and starts as any other.
    if (s.stateTag == RunState::Start && isOn(s.config.START_LOCKED) && fileCanBeLocked(s))
        c.host.lockWindow();
    else
        c.host.SUB_ENABLE(true);
    // A freshly loaded file has nothing unsaved and, from here on, no longer counts as the start.
    s.stateTag = RunState::Saved;
    if (!c.host.mainMinimized())
        c.host.focusMain();
    if (encrypted)
        logEvent(c, ErrorPlace::OpenFile, LogEvent::FileOpenedDecrypted, path);
    return true;
}

// ---- Close

void SUB_CLOSE_FILE(CommandContext& c)
{
    ProgramState& s = c.state;
    // Secrets are wiped before anything else, so even a close that follows a failed load leaves no
    // key or entry text in memory.
    s.file.wipeSecrets();
    s.fileOpen = false;
    c.host.clearView();
    c.host.setNoFileState();
    c.host.stopFileTimers();
    s.stateTag = RunState::Saved;
    writeConfig(c);
    // Only the save count and the two dates are reset; the title, directory and other header
    // fields keep their last values until a load or new file overwrites them.
    s.file.header.setText(HeaderField::SaveCount, QStringLiteral("0"));
    s.file.header.setText(HeaderField::CreationDate, QString());
    s.file.header.setText(HeaderField::ModificationDate, QString());
    logEvent(c, QStringLiteral("MOD_MAIN: SUB_CLOSE_FILE"), LogEvent::FileClosed);
}

void MNU_CLOSE(CommandContext& c)
{
    switch (unsavedChangesPrompt(c)) {
    case ChangesPrompt::Cancelled:
        return;
    // No question was asked, either because nothing is unsaved or because no file is open;
    // SUB_CLOSE_FILE runs in both cases.
    case ChangesPrompt::NotAsked:
        SUB_CLOSE_FILE(c);
        break;
    case ChangesPrompt::Closed:
        break;
    }
    c.host.greyNotesIndicator();
}

// ---- New

bool createEnabledAfterPasswordChange(const QString& password)
{
    // The length is counted before trimming, so eight characters including spaces enable Create,
    // but eight spaces alone do not.
    return !FixedText::trimmed(password).isEmpty() && password.size() > 7;
}

bool createEnabledAfterConfirmChange(const QString& title, const QString& password, const QString& confirm)
{
    // Only checks that the boxes are filled; whether the two passwords match and are long enough
    // is left to createNewFile.
    return !title.isEmpty() && !FixedText::trimmed(password).isEmpty() && !confirm.isEmpty();
}

void MNU_NEW(CommandContext& c)
{
    if (unsavedChangesPrompt(c) == ChangesPrompt::Cancelled)
        return;
    runNewFileDialog(c);
}

void runNewFileDialog(CommandContext& c)
{
    c.host.dropTopmost();
    const MainHold hold = holdMain(&c.host);
    // A false from the dialog means no file was created, so the add-entry window is not opened.
    if (!c.host.showNewFile())
        return;
    // The add window holds the main window itself from here.
    c.host.showAddEntry();
}

namespace {

// Whether the title can name a file in the program directory. The file
// system takes any byte but "/" and NUL in a name; "." and ".." cannot be
// files, and a name that long would be refused.
bool titleIsFileName(const QString& title)
{
    // Cp1252::canEncode must accept the title as well; an empty title passes here and is refused
    // by the empty check in createNewFile.
    if (title.contains(QLatin1Char('/')) || title.contains(QChar(0)))
        return false;
    return Cp1252::canEncode(title);
}

} // namespace

NewFileResult createNewFile(CommandContext& c, const NewFileInput& in, const std::function<void()>& hideDialog)
{
    ProgramState& s = c.state;
    const Clock& clock = clockOf(c);

    // The seed text joins the seconds since midnight with the date and clock time: at 14:05:09 the
    // first part is 50709, followed by the date and "2:05:09 PM".
    if (s.random) {
        const QDateTime now = clock.now();
        const QString seedText = QString::number(now.time().msecsSinceStartOfDay() / 1000)
            + now.date().toString(QStringLiteral("M/d/yyyy")) + now.time().toString(QStringLiteral("h:mm:ss AP"));
        s.random->stir(SUB_RANDOM_SEED(seedText).toLatin1());
    }

    const QString title = FixedText::trimmed(in.title);
    if (!titleIsFileName(title)) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Creation Error"),
             {QStringLiteral("The file title contains illegal characters."),
              QStringLiteral("Please choose another name.")});
        return NewFileResult::FocusTitle;
    }
    // Looked up before the empty check: an empty title would test ".TSP", but that answer is never
    // used because the empty title returns first.
    const bool exists = QFileInfo::exists(QDir(s.programDir).filePath(title + QStringLiteral(".TSP")));

    // The checks run in a fixed order, each sending focus to its own box: illegal characters,
    // empty title, password mismatch, password shorter than 8, existing file, then the no-password
    // or weak-password question.
    if (title.isEmpty()) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - New File Error"),
             {QStringLiteral("You must enter a file name!")});
        return NewFileResult::FocusTitle;
    }
    // A file without a password skips both password checks; its empty boxes are never compared.
    if (!in.noPassword) {
        if (in.confirm != in.password) {
            tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Password Error"),
                 {QStringLiteral("Your password and confirmation do not match!")});
            return NewFileResult::FocusConfirm;
        }
        if (in.password.size() <= 7) {
            tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Password Error"),
                 {QStringLiteral("Your password must be at least 8 characters long!")});
            return NewFileResult::FocusPassword;
        }
    }
    if (exists) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Duplicate File Error"),
             {QStringLiteral("A file with the specified name already"),
              QStringLiteral("exists! Please choose another name.")});
        return NewFileResult::FocusTitle;
    }
    // "No" to going without a password keeps the dialog open with nothing changed; a weak password
    // may send focus back before the dialog is hidden.
    if (in.noPassword) {
        if (!confirmNoPassword(c.prompter))
            return NewFileResult::StayOpen;
    } else {
        if (wantsToRetypeWeakPassword(c.prompter, in.password))
            return NewFileResult::FocusPassword;
        if (hideDialog)
            hideDialog();
        remindOfNewPassword(c.prompter);
    }

    // Every earlier return leaves any open file untouched; only a new file that passed all checks
    // closes it.
    if (s.fileOpen)
        SUB_CLOSE_FILE(c);
    s.stateTag = RunState::Saved;

    // The filler comes from the generator the creation seed was stirred into.
    const int fillerWidth = HeaderField::layout(HeaderField::Reserved).width;
    initNewFile(s.file, s.programDir, title, in.password, !in.noPassword, clock,
                s.random ? reservedFillerDigits(*s.random, fillerWidth) : QByteArray());
    // The strong form needs a password, so it is ignored when the file has none even if the box
    // was ticked.
    if (in.strong && !in.noPassword)
        useStrongForm(s.file);
    s.fileOpen = true;
    c.host.setNewFileState();
    c.host.setFileTitle(title);
    c.host.showEntryCount(0);
    logEvent(c, QStringLiteral("FRM_NEW_FILE: CMD_CREATE_CLICK"), LogEvent::NewInformationFileCreated,
             in.title + QStringLiteral(".tsp"));
    // Counters and the notes buffer start empty, so nothing from the closed file carries into the
    // new one.
    s.counters.resetAll();
    c.host.startAutoTimers();
    s.notesBuffer.clear();
    if (s.notesWindowOpen)
        c.host.notesWindowNewFile();
    return NewFileResult::Created;
}

void cancelNewFile(CommandContext& c)
{
    // Cancelling the dialog only leaves the waiting state; no file is closed or created.
    c.state.stateTag = RunState::Saved;
}

// ---- Save

namespace {

// Before a save: when another program changed the file since this one read
// or wrote it, the person chooses to merge the file's entries into the open
// ones (as an import does), to save over it, or not to save. Nobody there
// to answer (a signal) takes the merge, which loses nothing. False: no save.
bool keepsChangesOnDisk(CommandContext& c)
{
    ProgramState& s = c.state;
    const DiskStamp now = stampOf(s.file.path);
    // Unchanged since this program last read or wrote the file: the save goes ahead without
    // asking.
    if (!s.file.disk.changedIn(now))
        return true;
    const MsgAnswer answer = c.prompter.message(Message{
        MsgIcon::Warning, MsgButtons::YesNoCancel, QStringLiteral("Tessarin - File Changed on Disk"),
        {s.file.path, QString(),
         QStringLiteral("was changed by another program since Tessarin opened or last saved it."), QString(),
         QStringLiteral("Yes: add its entries to the open ones, as an import does, and save."),
         QStringLiteral("No: save over it; the other program's changes are lost."),
         QStringLiteral("Cancel: do not save now (Save As keeps both files).")},
        MsgAnswer::Yes});
    // No saves over the other program's changes; Cancel, or any answer other than Yes, stops the
    // save.
    if (answer == MsgAnswer::No)
        return true;
    if (answer != MsgAnswer::Yes)
        return false;

    FileHead head;
    FileContent content;
    Error e = readHeadOfFile(s.file.path, head);
    // A strong file on disk is opened with the open file's stored password; a classic one uses the
    // key field, and a plain one the "*" marker.
    if (!e && head.strong)
        e = readFileWithPassword(s.file.path, s.file.header.text(HeaderField::FilePassword), content, &c.prompter);
    else if (!e)
        e = readFile(s.file.path,
                     head.encrypted ? FixedText::trimmed(s.file.header.text(HeaderField::FileKey)) : QStringLiteral("*"),
                     content);
    if (e) {
        content.wipe();
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - File Changed on Disk"),
             {s.file.path, QString(), QStringLiteral("could not be read with this file's password: ") + e.description,
              QStringLiteral("Nothing was saved. Use Save As to keep the open entries in another file.")});
        return false;
    }
    // mergeIntoOpenFile refuses when both sets of entries together exceed what a file holds;
    // nothing is saved and the open entries stay as they were.
    if (!mergeIntoOpenFile(c, content)) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Changed on Disk"),
             {QStringLiteral("Its entries and the open ones together are more than a file can hold."),
              QStringLiteral("Nothing was saved. Use Save As to keep the open entries in another file.")});
        return false;
    }
    return true;
}

} // namespace

bool SUB_SAVE_FILE(CommandContext& c)
{
    ProgramState& s = c.state;
    // Long work: whatever comes meanwhile (a timer, a signal) waits for it.
    const MainHold hold = holdMain(&c.host);
    // An empty list is never written; the caller sees a failed save and, for unsavedChangesPrompt,
    // a Cancel.
    if (s.file.table.isEmpty()) {
        emptyListNotice(c, QStringLiteral("Tessarin - Save Notice"));
        return false;
    }
    c.prompter.processEvents();
    if (!keepsChangesOnDisk(c))
        return false;

    // The header is copied before SUB_ENCRYPT changes it, so a failed write can restore it.
    const HeaderRecord before = s.file.header;
    const bool encipher = s.file.header.hasPassword();
    const QString path = s.file.path;
    if (Error e = SUB_ENCRYPT(s.file, encipher, clockOf(c), &c.prompter)) {
        showStandardError(c.prompter, e, ErrorPlace::Encrypt);
        // Nothing reached the disk: memory stays as it was before the save,
        // still unsaved, and the last-file path keeps pointing at the last
        // good file.
        s.file.header = before;
        hideStatus(c);
        return false;
    }
    // The stamp of the just-written file becomes the new reference, so the next save does not take
    // this program's own write for another program's change.
    s.file.disk = stampOf(path);
    logEvent(c, ErrorPlace::SaveFile, encipher ? LogEvent::FileSavedEncrypted : LogEvent::FileSavedNotEncrypted, path);

    // Only the value 1 turns the backup on; the main save has already succeeded and still returns
    // true when the backup fails.
    if (s.config.BACKUP == 1) {
        c.prompter.status(QStringLiteral("Backing up File..."));
        // The folder as chosen, whatever characters its path holds.
        const QString dir = pathSetting(s.config.BACKUP_DIR);
        const QString copy = backupCopyPath(dir, path);
        if (!dir.isEmpty() && QFileInfo(dir).isDir()) {
            // A failed copy is reported as an incomplete write, keeping the copy's own error text
            // and source.
            if (const Error e = copyFileOwnerOnly(path, copy))
                showStandardError(c.prompter, Error::make(Error::WriteIncomplete, e.source, e.description),
                                  ErrorPlace::SaveFile);
            else
                logEvent(c, ErrorPlace::SaveFile, LogEvent::FileBackedUp, copy);
        } else {
            tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Backup Error"),
                 {QStringLiteral("The file backup path you specified no longer exists:"), QString(), dir,
                  QString(), QStringLiteral("The currently open file has been saved but not backed up.")});
        }
    }

    c.prompter.progress(0);
    s.stateTag = RunState::Saved;
    // Recorded here as well as on load, so a Save As path becomes the file reopened next time.
    rememberLastFile(c, path);
    hideStatus(c);
    return true;
}

void MNU_SAVE(CommandContext& c)
{
    // SUB_SAVE_FILE takes its own hold too; the outer one covers the whole menu command.
    const MainHold hold = holdMain(&c.host);
    SUB_SAVE_FILE(c);
}

void MNU_SAVE_AS(CommandContext& c)
{
    ProgramState& s = c.state;
    if (s.file.table.isEmpty()) {
        emptyListNotice(c, QStringLiteral("Tessarin - Save Error"));
        return;
    }
    FileChoice choice;
    choice.title = QStringLiteral("Save Information File As");
    choice.startDirectory = s.file.header.text(HeaderField::FileDirectory);
    choice.filter = infoFileFilter();
    choice.suggestedName = fileTitle(s) + QStringLiteral(".TSP");
    const QString chosen = c.prompter.chooseSaveFile(choice);
    if (chosen.isEmpty())
        return;

    const QString name = QFileInfo(chosen).fileName();
    // A name ending in the extension, in any letter case, loses its last four characters for the
    // title: "bank.tsp" gives "bank", while "bank.txt" stays "bank.txt" and is saved as
    // "bank.txt.TSP".
    const QString newTitle = hasInfoFileExtension(name) ? name.left(name.size() - 4) : name;
    if (newTitle.trimmed().isEmpty() || !titleIsFileName(newTitle)) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Creation Error"),
             {QStringLiteral("The file title contains illegal characters."),
              QStringLiteral("Please choose another name.")});
        return;
    }
    // The name as chosen, with ".TSP" added only when it has no extension of
    // that name in any letter case: "bank.tsp" stays "bank.tsp".
    const QString target = hasInfoFileExtension(name) ? chosen : chosen + QStringLiteral(".TSP");
    const QFileInfo targetInfo(target);
    // A dangling link counts as existing too, so nothing at the target is replaced without a Yes.
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        if (ask(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Save As"),
                {target + QStringLiteral(" already exists."), QStringLiteral("Do you want to replace it?")},
                MsgAnswer::No)
            != MsgAnswer::Yes)
            return;
    }

    const HeaderRecord before = s.file.header;
    const QString beforePath = s.file.path;
    const DiskStamp beforeDisk = s.file.disk;
    const QString oldTitle = FixedText::trimmed(fileTitle(s));
    // A title that only differs in letter case from the current one keeps the current spelling; a
    // new one is cut to 64 characters.
    if (newTitle.compare(oldTitle, Qt::CaseInsensitive) != 0)
        s.file.header.setText(HeaderField::FileTitle, newTitle.left(64));
    s.file.header.setText(HeaderField::FileDirectory, directoryOf(target));
    s.file.path = target;
    // Whatever is at the new path was chosen to be replaced.
    s.file.disk = DiskStamp();

    const MainHold hold = holdMain(&c.host);
    // The copy counts as a new file: both dates become now and the save count starts again at 0.
    const QString now = headerDateText(clockOf(c).now());
    s.file.header.setText(HeaderField::CreationDate, now);
    s.file.header.setText(HeaderField::ModificationDate, now);
    s.file.header.setText(HeaderField::SaveCount, QStringLiteral("0"));

    // On success the window shows the title actually stored, which may be the cut or unchanged
    // one.
    if (SUB_SAVE_FILE(c)) {
        c.host.setFileTitle(FixedText::trimmed(fileTitle(s)));
        logEvent(c, QStringLiteral("FRM_MAIN: MNU_SAVE_AS_CLICK"), LogEvent::FileSaveAs,
                 target + QStringLiteral(" --> ") + name);
    } else {
        // The file stays the one it was; nothing was written at the new path.
        s.file.header = before;
        s.file.path = beforePath;
        s.file.disk = beforeDisk;
    }
}
