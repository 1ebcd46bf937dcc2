/*
 * Carries out the entry and clipboard commands on the open file's entry table. Each entry command
 * first finds the current entry through currentEntry and returns quietly when there is none. The
 * copy commands build their text and pass it to putOnClipboard, which overwrites the local copy
 * and arms the indicator; they then log the copy or restart the lock and exit counts. The history
 * and removal commands change the table in place and call markChanged, so the file counts as
 * unsaved.
 */
#include "commands/EntryCommands.h"

#include "commands/CommandSupport.h"
#include "crypto/SecretWipe.h"
#include "entries/ClipboardTexts.h"
#include "output/LogEvents.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"


using CommandSupport::hideStatus;
using CommandSupport::logEvent;
using CommandSupport::logIgnoringFailure;

namespace {

const EntryRecord* currentEntry(const ProgramState& s)
{
    // Null when no file is open, the table is empty, or the current index falls outside
    // 0..count-1; a count of 3 with index 3 gives null.
    const EntryTable& t = s.file.table;
    if (!s.fileOpen || t.isEmpty() || t.currentIndex() < 0 || t.currentIndex() >= t.count())
        return nullptr;
    return &t.at(t.currentIndex());
}

// Puts the text on the clipboard and arms the indicator; the text is
// overwritten once it is there (the clipboard keeps a copy of its own).
bool putOnClipboard(CommandContext& c, QString& text)
{
    // The clear count restarts before the copy, so even a refused copy starts the auto-clear wait
    // afresh. The result is false when there is no clipboard or it refused the text; the text is
    // wiped and the indicator armed in either case.
    c.state.counters.clear = 0;
    const bool ok = c.clipboard && c.clipboard->setText(text);
    SecretWipe::wipe(text);
    c.host.armClipboardIndicator();
    return ok;
}

} // namespace

void copyField(CommandContext& c, EntryField::Id field)
{
    const EntryRecord* e = currentEntry(c.state);
    if (!e)
        return;
    QString text = FixedText::trimmed(e->text(field));
    putOnClipboard(c, text);
    // Copying counts as activity: the lock and exit counts start again.
    c.state.counters.resetLockAndExit();
}

void copyShownText(CommandContext& c, QString text)
{
    if (!currentEntry(c.state))
        return;
    // QString::trimmed drops whitespace around the shown text. The entry itself is not read here,
    // only checked to exist.
    text = text.trimmed();
    putOnClipboard(c, text);
    c.state.counters.resetLockAndExit();
}

void MNU_COPY_ENTRY(CommandContext& c)
{
    const EntryRecord* e = currentEntry(c.state);
    if (!e)
        return;
    QString text = ClipboardTexts::entryBlock(*e, ClipboardTexts::Layout::CurrentEntry);
    putOnClipboard(c, text);
    // The copy commands skip failing steps silently, the log line included.
    logIgnoringFailure(c, LogEvent::SingleEntryCopied);
}

void MNU_COPY_ALL_ENTRIES(CommandContext& c)
{
    if (!c.state.fileOpen)
        return;
    const MainHold hold = holdMain(&c.host);
    c.prompter.status(QStringLiteral("Copying All Entries..."));
    c.prompter.processEvents();
    QString text = ClipboardTexts::allEntries(c.state.file.table, [&](int slot, int last) {
        // Progress is slot times 100 over the last slot, widened to 64 bits so the product cannot
        // overflow; slot 50 of last 200 gives 25. Events are processed on every 25th slot (slots
        // 24, 49, ...).
        if (last > 0)
            c.prompter.progress(int(qint64(slot) * 100 / last));
        if ((slot + 1) % 25 == 0)
            c.prompter.processEvents();
    });
    putOnClipboard(c, text);
    logIgnoringFailure(c, LogEvent::AllEntriesCopied);
    hideStatus(c);
}

void MNU_COPY_LIST(CommandContext& c, const QStringList& titles)
{
    QString text = ClipboardTexts::titleList(titles);
    // This command needs no open file. A refused copy shows an error only when there were titles,
    // so an empty list with a refused copy still reaches the log line.
    if (!putOnClipboard(c, text) && !titles.isEmpty()) {
        showStandardError(c.prompter,
                          Error::make(Error::WriteIncomplete, QStringLiteral("Tessarin"),
                                      QStringLiteral("The clipboard did not take the list.")),
                          QStringLiteral("FRM_MAIN: MNU_COPY_LIST_CLICK"));
        return;
    }
    logEvent(c, QStringLiteral("FRM_MAIN: MNU_COPY_LIST_CLICK"), LogEvent::ListTitlesCopied);
}

void MNU_CLEAR_CLIPBOARD(CommandContext& c)
{
    c.host.clearClipboard();
    logEvent(c, QStringLiteral("FRM_MAIN: MNU_CLEAR_CLIPBOARD_CLICK"), LogEvent::ClipboardCleared);
}

void CMD_PASSWORD_HISTORY(CommandContext& c)
{
    const EntryRecord* e = currentEntry(c.state);
    if (!e)
        return;
    c.state.counters.resetLockAndExit();
    // Showing the history also restarts the clear count, besides the lock and exit counts.
    c.state.counters.clear = 0;
    tell(c.prompter, MsgIcon::Information, QStringLiteral("Tessarin - Password History"),
         ClipboardTexts::historyLines(*e));
}

void CMD_CLEAR_HISTORY(CommandContext& c)
{
    if (!currentEntry(c.state))
        return;
    if (ask(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Clear History?"),
            {QStringLiteral("Do you want to clear the password history for this entry?")})
        != MsgAnswer::Yes)
        return;
    // Reached only after Yes. The five slots of the current record are blanked, and the file is
    // then marked changed.
    EntryTable& t = c.state.file.table;
    for (const EntryField::Id slot : {EntryField::PasswordHistory1, EntryField::PasswordHistory2,
                                      EntryField::PasswordHistory3, EntryField::PasswordHistory4,
                                      EntryField::PasswordHistory5})
        t.setText(t.currentIndex(), slot, QString());
    c.state.markChanged();
    tell(c.prompter, MsgIcon::Information, QStringLiteral("Tessarin - History Clear"),
         {QStringLiteral("Password history cleared!")});
}

DeleteResult deleteCurrentEntry(CommandContext& c, bool confirm, const QString& shownTitle)
{
    ProgramState& s = c.state;
    // The counts restart even when the delete is cancelled or there is no entry.
    s.counters.resetLockAndExit();
    if (!currentEntry(s))
        return DeleteResult::Cancelled;
    if (confirm
        && ask(c.prompter, MsgIcon::Question, QStringLiteral("Tessarin - Delete Entry?"),
               {QStringLiteral("Are you sure you want to delete the currently selected"),
                QStringLiteral("entry item? This action can not be reversed!")})
            != MsgAnswer::Yes)
        return DeleteResult::Cancelled;
    // The log line is written before the record is touched, and it uses the trimmed shown title.
    logEvent(c, QStringLiteral("FRM_MAIN: CMD_DELETE_ENTRY_CLICK"), LogEvent::EntryDeleted,
             FixedText::trimmed(shownTitle));

    EntryTable& t = s.file.table;
    s.markChanged();
    // A last remaining entry is not removed. The table is wiped to its blank record and the index
    // reset to 0, so the caller gets Emptied.
    if (t.count() == 1) {
        t.wipe();
        t.setCurrentIndex(0);
        return DeleteResult::Emptied;
    }
    // The record is overwritten; the current index keeps naming the record
    // that followed (or the one before, when the last went).
    t.remove(t.currentIndex());
    return DeleteResult::Removed;
}

bool clearList(CommandContext& c)
{
    // No is the preselected answer. The wipe below leaves index 0 current, as deleteCurrentEntry
    // does for a last entry.
    if (ask(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Erase List?"),
            {QStringLiteral("Are you sure you want to erase"), QStringLiteral("all entries in the list?")},
            MsgAnswer::No)
        != MsgAnswer::Yes)
        return false;
    ProgramState& s = c.state;
    s.file.table.wipe();
    s.file.table.setCurrentIndex(0);
    s.markChanged();
    logEvent(c, QStringLiteral("FRM_MAIN: MNU_CLEAR_LIST_CLICK"), LogEvent::EntireListCleared);
    return true;
}
