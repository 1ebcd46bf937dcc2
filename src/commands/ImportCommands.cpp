/*
 * Import merges another information file's entries into the open one. MNU_IMPORT asks for
 * confirmation. SUB_IMPORT picks the file and reads its head, asking for the password through
 * askFileKey when the file is encrypted. SUB_MERGE_FILE reads the whole file, checks its checksum
 * and hands the entries to mergeIntoOpenFile, which changes the open file's table and marks the
 * file changed. Once the content has been read, it is wiped on every way out of SUB_MERGE_FILE and
 * mergeIntoOpenFile.
 */
#include "commands/ImportCommands.h"

#include "commands/CommandSupport.h"
#include "platform/ErrorPlaces.h"
#include "entries/ImportMerge.h"
#include "platform/ErrorBoxes.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"

#include <QLocale>

using CommandSupport::hideStatus;
using CommandSupport::logEvent;

namespace {


// The date given to the merge: the state's clock when one is set, so a fixed clock gives a fixed
// date; otherwise the system's current date.
QDate today(const CommandContext& c)
{
    return c.state.clock ? c.state.clock->now().date() : QDate::currentDate();
}

} // namespace

void MNU_IMPORT(CommandContext& c)
{
    // Importing needs an open file holding at least one entry; otherwise the command ends without
    // a word.
    if (!c.state.fileOpen || c.state.file.table.isEmpty())
        return;
    if (ask(c.prompter, MsgIcon::Question, QStringLiteral("Tessarin - Import File?"),
            {QStringLiteral("Importing data files will add the contents of a file"),
             QStringLiteral("you select to the file that is currently open."), QString(),
             QStringLiteral("NOTE: If duplicate entries are found, only the"),
             QStringLiteral("entries with a more recent modified date will"),
             QStringLiteral("be imported into your data file."), QString(),
             QStringLiteral("Is this what you want to do?")})
        != MsgAnswer::Yes)
        return;
    SUB_IMPORT(c);
}

void SUB_IMPORT(CommandContext& c)
{
    ProgramState& s = c.state;
    // The main window stays held while hold lives: through the file dialog, the password window
    // and the merge.
    const MainHold hold = holdMain(&c.host);

    FileChoice choice;
    choice.title = QStringLiteral("Select File to Import");
    choice.startDirectory = s.programDir;
    choice.filter = infoFileFilter();
    const QString path = c.prompter.chooseOpenFile(choice);
    if (path.isEmpty())
        return;
    if (!hasInfoFileExtension(path)) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - File Access Error"),
             {QStringLiteral("You can only select valid Tessarin files! (*.TSP)")});
        return;
    }

    FileHead head;
    // A head that cannot be read ends the import with the standard error for the Import place,
    // before any password is asked.
    if (Error e = readHeadOfFile(path, head)) {
        showStandardError(c.prompter, e, ErrorPlace::Import);
        return;
    }
    if (!head.encrypted) {
        // "*" stands for no key, so a plain file is read without a password.
        SUB_MERGE_FILE(c, path, QStringLiteral("*"));
        return;
    }
    // While the password is asked for the tag says so; cancelling gives the
    // file back the state it had: its unsaved changes stay unsaved.
    const RunState before = s.stateTag;
    s.stateTag = RunState::Import;
    const std::optional<QString> key =
        askFileKey(c, path, head.storedDigest, nullptr, AfterFiveFailures::KeepOpenFile);
    // The old tag comes back only if the tag is still Import, so a tag set elsewhere during the
    // asking is kept.
    if (s.stateTag == RunState::Import)
        s.stateTag = before;
    if (!key)
        return;
    c.host.focusMain();
    SUB_MERGE_FILE(c, path, *key);
}

bool SUB_MERGE_FILE(CommandContext& c, const QString& path, const QString& keyOrStar)
{
    FileContent content;
    Error e = readFile(path, keyOrStar, content, &c.prompter);
    // Clears the progress shown during the read, whether or not the read succeeded.
    c.prompter.progress(0);
    if (e) {
        // Nothing was merged: the open file keeps its entries, its unsaved
        // changes and its commands.
        content.wipe();
        c.prompter.message(encryptionErrorBox(e));
        hideStatus(c);
        return false;
    }
    if (!checksumMatches(content.header, content.checksum)) {
        hideStatus(c);
        // No is the default answer, so a damaged file is imported only on an explicit Yes.
        const MsgAnswer answer =
            ask(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Checksum Error"),
                {QStringLiteral("The checksum of the file to import does not match its data. The file has been"),
                 QStringLiteral("modified or damaged (possibly tampered with) since it was last saved, and its"),
                 QStringLiteral("entries may be wrong."), QString(),
                 QStringLiteral("Expected Checksum:   ") + FixedText::trimmed(content.header.text(HeaderField::FileChecksum)),
                 QStringLiteral("Returned Checksum:   ") + FixedText::trimmed(content.checksum), QString(),
                 QStringLiteral("Import its entries anyway?")},
                MsgAnswer::No);
        if (answer != MsgAnswer::Yes) {
            content.wipe();
            return false;
        }
    }

    c.prompter.status(QStringLiteral("Importing Entries..."));
    c.prompter.processEvents();
    const std::optional<ImportMerge::Result> merged = mergeIntoOpenFile(c, content);
    hideStatus(c);
    if (!merged) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Import Error"),
             {QStringLiteral("The imported entries would take this file beyond %1 entries,")
                  .arg(QLocale().toString(EntryTable::MaxEntries)),
              QStringLiteral("the most a file can hold. Nothing was imported.")});
        // Too many entries still gives true: the file was read, only the merge was refused, and
        // the open file is unchanged.
        return true;
    }
    tell(c.prompter, MsgIcon::None, QString(),
         {QStringLiteral("The file was imported successfully!"), ImportMerge::countsLine(*merged)});
    // Focus returns to the main window only when it is not minimized.
    if (!c.host.mainMinimized())
        c.host.focusMain();
    return true;
}

std::optional<ImportMerge::Result> mergeIntoOpenFile(CommandContext& c, FileContent& content)
{
    ProgramState& s = c.state;
    const ImportMerge::Result merged = ImportMerge::merge(s.file.table, content.entries, today(c));
    // The imported entries are wiped right after the merge and before the too-many test, so they
    // are gone whether or not they were merged.
    content.wipe();
    if (merged.tooMany)
        return std::nullopt;
    // The selection goes back to the first entry, the list is rebuilt, the count is refreshed and
    // the file is marked changed, so the merge is later saved or asked about.
    s.file.table.setCurrentIndex(0);
    c.host.rebuildList(-1);
    c.host.showEntryCount(s.file.table.count());
    s.markChanged();
    return merged;
}
