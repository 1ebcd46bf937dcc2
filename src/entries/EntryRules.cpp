/*
 * Decides what OK in the add/edit dialog does and what the edit dialog starts with. acceptEntry
 * first runs commonChecks, whose questions can keep the dialog open (Stay). It then applies the
 * mode's title rules and writes through writeFields, either into the table's current slot (edit)
 * or into a new appended record (add). After writing it rebuilds the main list, marks the file
 * changed and logs. Any failure after that goes through failed, which closes the dialog without
 * undoing the write. entryDialogValues reads a record back into dialog values, and entryCanBeAdded
 * is the capacity check for the add window.
 */
#include "entries/EntryRules.h"

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "store/Cp1252.h"
#include "entries/DateText.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "platform/MainWindowApi.h"
#include "config/ProgramState.h"
#include "platform/Prompter.h"

#include <QLocale>

using EntryField::Id;

namespace {

QString trimmed(const QString& s)
{
    return FixedText::trimmed(s);
}

// The checks every OK runs before the mode's own rules. Returns false when
// the dialog must stay open.
bool commonChecks(const EntryInput& input, const QDate& today, Prompter& prompter, QString& url)
{
    // An invalid date means no expiration and is not checked, and a date equal to today passes;
    // only an earlier date asks. Yes keeps the dialog open so the date can be changed, and any
    // other answer carries on.
    if (input.expiration.isValid() && input.expiration < today) {
        const MsgAnswer answer = ask(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Expiration Date Notice"),
                                     {QStringLiteral("You have specified an expiration date in the past."),
                                      QStringLiteral("Do you want to change the specified date now?")});
        if (answer == MsgAnswer::Yes)
            return false;
    }

    if (urlNeedsPrefix(url)) {
        const QString completed = QStringLiteral("http://") + trimmed(url);
        const MsgAnswer answer = ask(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - URL Notice"),
                                     {QStringLiteral("The URL you have entered does not begin with a"),
                                      QStringLiteral("standard URL prefix like http:// or www. This URL"),
                                      QStringLiteral("may not load correctly. Do you want to retype it now?"),
                                      QStringLiteral("If you select no, the URL will be loaded as:"),
                                      QString(), completed});
        if (answer == MsgAnswer::Yes)
            return false;
        url = completed;
    }

    // An empty retype box skips the comparison, so only a typed retype that differs from the
    // password after trimming stops OK.
    const QString retyped = trimmed(input.password2);
    if (!retyped.isEmpty() && retyped != trimmed(input.password)) {
        tell(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Passwords do not match"),
             {QStringLiteral("Your password and retyped password do not match.")});
        return false;
    }
    return true;
}

void noTitleMessage(Prompter& prompter)
{
    tell(prompter, MsgIcon::None, QString(), {QStringLiteral("You must have a title for your new entry!")});
}

// Everything but the dates and the history, as both modes write it.
void writeFields(EntryRecord& record, const EntryInput& input, const QString& url, const QString& expiration,
                 const QString& notes)
{
    record.setText(EntryField::EntryTitle, input.title);
    record.setText(EntryField::GeneralInformation, input.general);
    record.setText(EntryField::UserName, input.userName);
    record.setText(EntryField::Password, input.password);
    record.setText(EntryField::InternetUrl, url);
    record.setText(EntryField::EMailAddress, input.email);
    record.setText(EntryField::ExpirationDate, expiration);
    const QString path = trimmed(input.applicationPath);
    // The panel's placeholder text counts as no file, and with no file the parameters are cleared
    // too, whatever the box holds.
    const bool hasFile = !path.isEmpty() && path != NoFileSpecified;
    record.setText(EntryField::ApplicationPath, hasFile ? path : QString());
    record.setText(EntryField::ApplicationParameters, hasFile ? trimmed(input.parameters) : QString());
    record.setText(EntryField::EntryNotes, notes);
}

bool hasDuplicateTitle(const EntryTable& table, const QString& title)
{
    // Compares the trimmed title, encoded as CP1252, byte for byte with each stored title value;
    // letter case matters and the first match ends the scan.
    const QByteArray wanted = FixedText::trimmed(Cp1252::encode(title));
    for (int i = 0; i < table.count(); ++i)
        if (table.at(i).value(EntryField::EntryTitle) == wanted)
            return true;
    return false;
}

// The failure path: the standard box without a place, the dialog closed (the
// main window comes back with it); whatever was written stays.
EntryOkResult failed(const Error& error, Prompter& prompter, EntryOkResult result)
{
    // The place argument is empty, and result keeps any url completion that commonChecks made
    // before the failure.
    showStandardError(prompter, error, QString());
    result.outcome = EntryOkResult::Close;
    return result;
}

} // namespace

bool entryCanBeAdded(const ProgramState& state, Prompter& prompter)
{
    // The count in the message is formatted with English digit grouping, so it reads the same
    // whatever the system locale is.
    if (state.file.table.count() < EntryTable::MaxEntries)
        return true;
    tell(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Full"),
         {QStringLiteral("This information file holds %1 entries, the most a file can hold.")
              .arg(QLocale(QLocale::English).toString(EntryTable::MaxEntries)),
          QStringLiteral("Delete an entry, or start a new file, to add another one.")});
    return false;
}

bool urlNeedsPrefix(const QString& url)
{
    const QString address = trimmed(url);
    return !address.isEmpty() && !address.contains(QLatin1String("://")) && !address.contains(QLatin1String("www."));
}

void pushPasswordHistory(EntryRecord& record, const QString& openingPassword)
{
    // Runs from slot 5 downward, so each slot copies its lower neighbour's raw bytes before that
    // neighbour is overwritten; going upward would copy slot 1 into every slot. The old slot 5
    // value is dropped.
    for (int slot = EntryField::PasswordHistory5; slot > EntryField::PasswordHistory1; --slot)
        record.setRaw(Id(slot), record.raw(Id(slot - 1)));
    record.setText(EntryField::PasswordHistory1, openingPassword);
}

EntryOkResult acceptEntry(EntryDialogMode mode, const EntryInput& input, const QString& openingPassword,
                          ProgramState& state, Prompter& prompter, MainWindowApi& main)
{
    EntryOkResult result;
    result.url = input.url;
    // The clock in state, when set, supplies today for both the past-date check and the dates
    // written; otherwise the system date is used.
    const QDate today = state.clock ? state.clock->today() : QDate::currentDate();

    if (!commonChecks(input, today, prompter, result.url))
        return result;

    // keptExpiration wins, so an unreadable stored text survives an edit that leaves the
    // expiration alone. Otherwise a picked date is written in short form, or NoExpiration when the
    // picker is unticked.
    const QString expiration = !input.keptExpiration.isEmpty() ? input.keptExpiration
                               : input.expiration.isValid()    ? DateText::shortDate(input.expiration)
                                                               : DateText::NoExpiration;
    const QString todayText = DateText::shortDate(today);
    EntryTable& table = state.file.table;
    Error logError;

    if (mode == EntryDialogMode::Edit) {
        // Edit needs at least one of these six fields to be non-empty (untrimmed, and the url
        // after any completion); notes, path and parameters do not count. This message comes
        // before the title one.
        if (input.title.isEmpty() && input.general.isEmpty() && input.userName.isEmpty()
            && input.password.isEmpty() && result.url.isEmpty() && input.email.isEmpty()) {
            tell(prompter, MsgIcon::None, QString(),
                 {QStringLiteral("You must fill in at least one information"),
                  QStringLiteral("field to maintain the current entry!")});
            return result;
        }
        if (trimmed(input.title).isEmpty()) {
            noTitleMessage(prompter);
            return result;
        }

        // The index is checked against slotCount rather than count; out of range, the command ends
        // through failed with nothing written.
        const int index = table.currentIndex();
        if (index < 0 || index >= table.slotCount())
            return failed(Error::make(Error::BadArgument, QStringLiteral("Tessarin"),
                                      QStringLiteral("There is no current entry to change.")),
                          prompter, result);
        EntryRecord& record = table.at(index);
        writeFields(record, input, result.url, expiration, state.notesBuffer);
        record.setText(EntryField::ModifiedDate, todayText);
        // openingPassword is already trimmed, so only a real change of the trimmed password pushes
        // history, and whitespace-only edits do not. The history receives the old password, not
        // the new one.
        if (trimmed(input.password) != openingPassword)
            pushPasswordHistory(record, openingPassword);

        result.tableIndex = index;
        main.rebuildList(index);
        state.markChanged();
        if (state.log)
            logError = state.log->append(LogEvent::EntryModified, input.title);
    } else {
        // Add asks about duplicates before it checks for an empty title. Any answer but Yes keeps
        // the dialog open.
        if (hasDuplicateTitle(table, trimmed(input.title))) {
            const MsgAnswer answer = ask(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Duplicate Entry"),
                                         {QStringLiteral("An entry with that title already exists."),
                                          QStringLiteral("Do you want to create a duplicate?")});
            if (answer != MsgAnswer::Yes)
                return result;
        }
        if (input.title.isEmpty()) {
            noTitleMessage(prompter);
            return result;
        }

        EntryRecord record;
        writeFields(record, input, result.url, expiration, state.notesBuffer);
        record.setText(EntryField::CreatedDate, todayText);
        record.setText(EntryField::ModifiedDate, todayText);
        // A negative index means the record was not stored, and the command ends through failed.
        const int index = table.append(record);
        if (index < 0)
            return failed(Error::make(Error::TableFull, QStringLiteral("Tessarin"),
                                      QStringLiteral("The information file can hold no more entries.")),
                          prompter, result);
        table.setCurrentIndex(index);

        result.tableIndex = index;
        main.rebuildList(index);
        // Only add changes the number of entries, so only add refreshes the count shown.
        main.showEntryCount(table.count());
        state.markChanged();
        if (state.log)
            logError = state.log->append(LogEvent::EntryAdded, input.title);
    }

    // A logging failure comes after the entry is written and the file marked changed; the error is
    // shown, the dialog closes and the change stays.
    if (logError)
        return failed(logError, prompter, result);

    if (mode == EntryDialogMode::Add) {
        main.SUB_ENABLE(true);
        if (state.notesWindowOpen)
            main.setNotesButtonEnabled(false);
    }
    result.outcome = EntryOkResult::Close;
    return result;
}

EntryDialogValues entryDialogValues(const EntryRecord& record, const QDate& today)
{
    EntryDialogValues v;
    v.title = record.text(EntryField::EntryTitle);
    v.general = record.text(EntryField::GeneralInformation);
    v.userName = record.text(EntryField::UserName);
    v.password = record.text(EntryField::Password);
    v.url = record.text(EntryField::InternetUrl);
    v.email = record.text(EntryField::EMailAddress);
    const QString expiration = record.text(EntryField::ExpirationDate);
    // NONE and an empty stored text both leave expiration invalid with no unreadable text. Any
    // other text that does not parse is kept in unreadableExpiration rather than lost.
    if (expiration != DateText::NoExpiration) {
        v.expiration = DateText::parseShortDate(expiration, today);
        if (!v.expiration.isValid() && !expiration.isEmpty())
            v.unreadableExpiration = expiration;
    }
    v.applicationPath = record.text(EntryField::ApplicationPath);
    v.parameters = record.text(EntryField::ApplicationParameters);
    v.notes = record.text(EntryField::EntryNotes);
    return v;
}
