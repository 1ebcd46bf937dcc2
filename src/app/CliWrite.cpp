// The commands that write a file: create, add, edit, rm, import and passwd.
// Each runs the window's own rules on a program state holding the file (the
// add/edit OK, the delete, the import's merge, the change of the file
// password), with nobody there to answer their questions, and saves as the
// window saves.
#include "app/CliSupport.h"

#include "commands/EntryCommands.h"
#include "commands/FileAdminCommands.h"
#include "entries/DateText.h"
#include "entries/EntryRules.h"
#include "entries/ImportMerge.h"
#include "entries/NotesRules.h"
#include "files/FileAccess.h"
#include "platform/CommandHost.h"
#include "store/Clock.h"
#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>

namespace Cli {

namespace {

// The largest JSON file read: far more than a file of the most entries takes.
constexpr qint64 MaxJsonBytes = qint64(64) << 20;

// A JSON file given on the command line: a regular file of a sensible size,
// never a device or a pipe that reads without end.
int readJsonFile(const QString& path, Io& io, QJsonDocument& doc)
{
    // Owns the descriptor that openRegular fills; the QFile below reads through that same
    // descriptor, so the file read is the one whose type and size were checked.
    files::Fd fd;
    struct stat st {};
    // Links are followed, so a link to a regular file is accepted, while a directory, device or
    // pipe gives NotRegular and gets its own message instead of the generic error text.
    if (const int code = files::openRegular(QFile::encodeName(path), O_RDONLY, files::Links::Follow, &fd, &st))
        return fail(io, Failure,
                    QStringLiteral("%1: %2").arg(path, code == files::NotRegular ? QStringLiteral("not a regular file")
                                                                                 : files::errorText(code)));
    // Refuses by the size stat reports before anything is read: MaxJsonBytes >> 20 prints the
    // limit as 64.
    if (st.st_size > MaxJsonBytes)
        return fail(io, Failure, QStringLiteral("%1: larger than a description can be (%2 MiB)").arg(path).arg(MaxJsonBytes >> 20));
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly))
        return fail(io, Failure, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // Reads at most one byte past the limit, so a file that grew after the stat is still caught by
    // the size test that follows rather than read in full.
    const QByteArray json = file.read(MaxJsonBytes + 1);
    if (json.size() > MaxJsonBytes)
        return fail(io, Failure, QStringLiteral("%1: larger than a description can be").arg(path));
    QJsonParseError pe{};
    // Any parse error, including trailing garbage, is reported with the offset the parser gives;
    // `doc` is then not used by callers because they return on a nonzero code.
    doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        return fail(io, Failure,
                    QStringLiteral("%1: the description is not valid JSON: %2 at offset %3").arg(path, pe.errorString()).arg(pe.offset));
    return Success;
}

// Entries of a description file; false with a message on anything unusable.
bool parseDescription(const QJsonDocument& doc, QVector<EntryRecord>& out, QString& error)
{
    // The top level must be an object whose "entries" value is an array; anything else, even a
    // bare array of entries, is refused.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("entries")).isArray()) {
        error = QStringLiteral("the description needs an \"entries\" array");
        return false;
    }
    const QJsonArray list = doc.object().value(QStringLiteral("entries")).toArray();
    // An empty array is refused here because the file it would make could not be saved with zero
    // entries.
    if (list.isEmpty()) {
        error = QStringLiteral("a file cannot be saved with 0 entries");
        return false;
    }
    if (list.size() > EntryTable::MaxEntries) {
        error = QStringLiteral("a file holds at most %1 entries").arg(EntryTable::MaxEntries);
        return false;
    }
    // Entries are checked in order and the first bad one stops everything, its position given from
    // 1, so no partial list reaches the caller.
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject()) {
            error = QStringLiteral("entry %1 is not an object").arg(i + 1);
            return false;
        }
        const QJsonObject o = list.at(i).toObject();
        EntryRecord r;
        // Preset before the fields are read so an entry that leaves out its expiration has none;
        // an "Expiration Date" key in the object overwrites it.
        r.setText(EntryField::ExpirationDate, DateText::NoExpiration);
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Any name EntryField::byName knows is taken, program-kept dates and history included;
            // only Count, meaning unknown, is refused.
            const EntryField::Id id = EntryField::byName(it.key());
            if (id == EntryField::Count) {
                error = QStringLiteral("entry %1: unknown field \"%2\"").arg(i + 1).arg(it.key());
                return false;
            }
            if (!it.value().isString()) {
                error = QStringLiteral("entry %1: \"%2\" must be a text").arg(i + 1).arg(it.key());
                return false;
            }
            const QString value = it.value().toString();
            if (!Cp1252::canEncode(value)) {
                error = QStringLiteral("entry %1: \"%2\" holds characters that cannot be stored").arg(i + 1).arg(it.key());
                return false;
            }
            r.setText(id, value);
        }
        // The title is tested as stored, untrimmed, so a title of only spaces passes this test.
        if (r.value(EntryField::EntryTitle).isEmpty()) {
            error = QStringLiteral("entry %1 has no Entry Title").arg(i + 1);
            return false;
        }
        out.append(r);
    }
    return true;
}

// The options that set an entry field.
struct FieldOption
{
    const char* option;
    EntryField::Id field;
};
// No option sets the password: it comes from `--from`, `--generate` or the prompt in
// entryPassword.
const FieldOption kFieldOptions[] = {
    {"--title", EntryField::EntryTitle},          {"--general", EntryField::GeneralInformation},
    {"--username", EntryField::UserName},         {"--url", EntryField::InternetUrl},
    {"--email", EntryField::EMailAddress},        {"--expires", EntryField::ExpirationDate},
    {"--notes", EntryField::EntryNotes},          {"--app", EntryField::ApplicationPath},
    {"--app-params", EntryField::ApplicationParameters},
};

// The values given for an entry: `--from`'s object first, then the options.
// Every value must fit its field as it is; dates and history are the rules'.
int givenFields(const Args& a, Io& io, QMap<EntryField::Id, QString>& values)
{
    // The object is read first so that the options below, inserted afterwards into the same QMap,
    // replace any field it also sets.
    if (a.has(QStringLiteral("--from"))) {
        QJsonDocument doc;
        if (const int rc = readJsonFile(a.value(QStringLiteral("--from")), io, doc))
            return rc;
        if (!doc.isObject())
            return fail(io, Failure, QStringLiteral("%1: an object of fields is needed").arg(a.value(QStringLiteral("--from"))));
        const QJsonObject o = doc.object();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const EntryField::Id id = EntryField::byName(it.key());
            if (id == EntryField::Count || !it.value().isString())
                return fail(io, Usage, QStringLiteral("--from: \"%1\" is no field name with a text").arg(it.key()));
            // Created and modified dates and every field from PasswordHistory1 on are left to the
            // rules; `--from` may still set the password itself.
            if (id == EntryField::CreatedDate || id == EntryField::ModifiedDate || id >= EntryField::PasswordHistory1)
                return fail(io, Usage, QStringLiteral("--from: \"%1\" is kept by the program").arg(it.key()));
            values.insert(id, it.value().toString());
        }
    }
    for (const FieldOption& o : kFieldOptions)
        if (a.has(QLatin1String(o.option)))
            values.insert(o.field, a.value(QLatin1String(o.option)));

    // Checks every collected value, including any the caller put in `values` before the call,
    // which is how add re-checks its title operand.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldLayout& l = EntryField::layout(it.key());
        if (!Cp1252::canEncode(it.value()))
            return fail(io, Usage, QStringLiteral("%1: holds characters that cannot be stored").arg(QLatin1String(l.name)));
        // Notes are measured as storedNotesLength counts them, other fields by their Windows-1252
        // byte count, each against the width its layout gives.
        const int length = it.key() == EntryField::EntryNotes ? storedNotesLength(it.value())
                                                               : int(Cp1252::encode(it.value()).size());
        if (length > l.width)
            return fail(io, Usage, QStringLiteral("%1: longer than the %2 characters the field holds").arg(QLatin1String(l.name)).arg(l.width));
    }
    return Success;
}

// An expiration as given: "none", an ISO date (2026-12-13) or a date in the
// form entries store.
int expirationOf(const QString& text, const QDate& today, Io& io, QDate& day)
{
    const QString t = text.trimmed();
    day = QDate();
    // An empty text or one equal to DateText::NoExpiration without regard to case leaves `day`
    // invalid, which stands for no expiration.
    if (t.isEmpty() || t.compare(DateText::NoExpiration, Qt::CaseInsensitive) == 0)
        return Success;
    // ISO is tried first; only when that fails is the stored short form parsed, with today passed
    // to the parser.
    day = QDate::fromString(t, Qt::ISODate);
    if (!day.isValid())
        day = DateText::parseShortDate(t, today);
    if (!day.isValid())
        return fail(io, Usage, QStringLiteral("\"%1\" is no date (use YYYY-MM-DD or none)").arg(t));
    return Success;
}

// Puts the given values into what the add/edit window would hold.
int fillInput(const QMap<EntryField::Id, QString>& values, const QDate& today, Io& io, EntryInput& in, QString& notes)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString& v = it.value();
        // Only the fields present in `values` are written, so on an edit every other field keeps
        // what the window opened with.
        switch (it.key()) {
        case EntryField::EntryTitle: in.title = v; break;
        case EntryField::GeneralInformation: in.general = v; break;
        case EntryField::UserName: in.userName = v; break;
        case EntryField::Password: in.password = v; break;
        case EntryField::InternetUrl: in.url = v; break;
        case EntryField::EMailAddress: in.email = v; break;
        // Notes are not part of EntryInput: they go into a separate string that the caller puts
        // into the program state's notes buffer.
        case EntryField::EntryNotes: notes = notesForStoring(v); break;
        case EntryField::ApplicationPath: in.applicationPath = v; break;
        case EntryField::ApplicationParameters: in.parameters = v; break;
        case EntryField::ExpirationDate:
            // A typed expiration drops any unreadable expiration text kept from the entry, so the
            // parsed date (or none) is what gets stored.
            in.keptExpiration.clear();
            if (const int rc = expirationOf(v, today, io, in.expiration))
                return rc;
            break;
        // Program-kept fields never get here from givenFields, so nothing else needs handling.
        default: break;
        }
    }
    return Success;
}

// The new password of an entry: generated, from `--from`, or asked for.
int entryPassword(const Args& a, Io& io, const QString& title, bool ask, QString& password)
{
    // `--generate` wins over asking; the generator's options are read from the same command line.
    if (a.has(QStringLiteral("--generate")))
        return generatedPassword(a, io, password);
    // Without a request to ask, `password` is left as the caller set it, for example from
    // `--from`.
    if (!ask)
        return Success;
    if (!io.readPassword(password, QStringLiteral("Password for the entry %1 (empty for none): ").arg(title), true))
        return fail(io, Failure, QStringLiteral("no password was given for the entry"));
    // The check runs after the prompt because a typed password has passed no earlier check; the
    // typed text is wiped before the refusal.
    if (!Cp1252::canEncode(password) || Cp1252::encode(password).size() > EntryField::layout(EntryField::Password).width) {
        wipeString(password);
        return fail(io, Usage, QStringLiteral("the entry's password cannot be stored (at most 128 Windows-1252 characters)"));
    }
    return Success;
}

// OK of the add/edit window with the input, then the save.
int acceptAndSave(EntryDialogMode mode, const Args& a, const EntryInput& in, const QString& openingPassword,
                  OpenedFile& f, Io& io)
{
    static const QString duplicate = QStringLiteral("Tessarin - Duplicate Entry");
    CliPrompter prompter;
    // The duplicate-title question is answered ahead of time: Yes only with `--allow-duplicate`,
    // otherwise No, which keeps the window open.
    prompter.answers.insert(duplicate, a.has(QStringLiteral("--allow-duplicate")) ? MsgAnswer::Yes : MsgAnswer::No);
    NullMainWindow main;
    // NullMainWindow stands in for the window, so acceptEntry runs the window's OK rules against
    // the state directly.
    const EntryOkResult r = acceptEntry(mode, in, openingPassword, f.state, prompter, main);
    // Stay means the window would have stayed open; if the duplicate box was the reason, a
    // dedicated message and NotFound are given, else the boxes' texts and Usage.
    if (r.outcome == EntryOkResult::Stay) {
        if (prompter.titles.contains(duplicate))
            return fail(io, NotFound,
                        QStringLiteral("an entry titled \"%1\" exists already (--allow-duplicate adds another)")
                            .arg(FixedText::trimmed(in.title)));
        prompter.tellAll(io);
        return Usage;
    }
    // A negative table index means nothing was stored, so nothing is saved.
    if (r.tableIndex < 0) {
        prompter.tellAll(io);
        return Failure;
    }
    // The notice box was answered with the prompter's default and only its appearance matters: the
    // entry is stored anyway and a note is added.
    if (prompter.titles.contains(QStringLiteral("Tessarin - Expiration Date Notice")))
        io.err(QStringLiteral("tessarin-cli: note: the expiration date is in the past"));
    // acceptEntry may store the address differently from how it was typed; the stored form is
    // reported so the difference is visible.
    if (r.url != in.url)
        io.err(QStringLiteral("tessarin-cli: note: the web address was stored as %1").arg(r.url));
    return saveInfoFile(f, io);
}

} // namespace

int create(const Args& a, Io& io)
{
    const QString path = a.operands.at(0);
    const QString descPath = a.value(QStringLiteral("--from"));
    // A password is asked for unless `--no-password` is given; the file is then made unenciphered.
    const bool withPassword = !a.has(QStringLiteral("--no-password"));
    if (descPath.isEmpty())
        return fail(io, Usage, QStringLiteral("create needs --from DESC.json"));
    if (!hasInfoFileExtension(path))
        return fail(io, Usage, QStringLiteral("%1: the file name must end in .TSP").arg(path));
    const QFileInfo target(path);
    // Drops the four-character extension that hasInfoFileExtension has just confirmed: "Bank.tsp"
    // gives the title "Bank".
    const QString title = FixedText::trimmed(target.fileName().chopped(4));
    if (title.isEmpty() || title.size() > HeaderField::layout(HeaderField::FileTitle).width || !Cp1252::canEncode(title))
        return fail(io, Usage, QStringLiteral("%1: the file title must be 1 to 64 storable characters").arg(path));
    const QString dir = target.absoluteDir().absolutePath();
    if (!QFileInfo(dir).isDir())
        return fail(io, Failure, QStringLiteral("%1: no such directory").arg(dir));
    // The file is always written with an upper-case extension, so "Bank.tsp" is written as
    // "Bank.TSP"; both spellings are then tested so neither existing file is replaced.
    const QString finalPath = QDir(dir).filePath(title + QStringLiteral(".TSP"));
    // A link (even one that leads nowhere) is never written through.
    for (const QString& name : {finalPath, path})
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            return fail(io, Failure, QStringLiteral("%1 already exists").arg(name));

    // The description is read and checked only after every name test, and before any password is
    // asked, so a bad description costs no typing.
    QJsonDocument doc;
    if (const int rc = readJsonFile(descPath, io, doc))
        return rc;
    QVector<EntryRecord> entries;
    QString error;
    if (!parseDescription(doc, entries, error))
        return fail(io, Failure, QStringLiteral("%1: %2").arg(descPath, error));

    QString password;
    if (withPassword) {
        if (!io.readPassword(password, QStringLiteral("Password for %1: ").arg(title + QStringLiteral(".TSP")), true))
            return fail(io, Failure, QStringLiteral("no password was given"));
        // size() <= 7 demands at least 8 characters; a password of only spaces is refused as well,
        // both wiped before returning.
        if (password.size() <= 7 || FixedText::trimmed(password).isEmpty()) {
            wipeString(password);
            return fail(io, Usage, QStringLiteral("the password must be at least 8 characters long"));
        }
        if (!Cp1252::canEncode(password)) {
            wipeString(password);
            return fail(io, Usage, QStringLiteral("the password holds characters that cannot be stored"));
        }
    }

    InfoFile file;
    // The typed password is wiped right after initNewFile, which keeps whatever the file needs
    // from it.
    initNewFile(file, dir, title, password, withPassword, clockOf(io));
    wipeString(password);
    for (const EntryRecord& r : entries)
        file.table.append(r);
    // The write's result is held while secrets are wiped, so wipeSecrets runs on failure as well
    // as success.
    const Error e = SUB_ENCRYPT(file, withPassword, clockOf(io));
    file.wipeSecrets();
    if (e)
        return fail(io, Failure, describe(e));
    return Success;
}

int add(const Args& a, Io& io)
{
    // The second operand is the title; the caller has checked that the operands are there.
    const QString title = a.operands.at(1);
    if (FixedText::trimmed(title).isEmpty())
        return fail(io, Usage, QStringLiteral("an entry needs a title"));
    QMap<EntryField::Id, QString> values;
    if (const int rc = givenFields(a, io, values))
        return rc;
    // Inserted after givenFields, so the operand replaces any `--title` or `--from` title.
    values.insert(EntryField::EntryTitle, title); // the operand, whatever --from says
    // An empty Args reads no file and sets nothing: the call only runs the encoding and width
    // checks again, now over the inserted title.
    if (const int rc = givenFields(Args{}, io, values)) // checks the title as well
        return rc;

    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Write, io, f))
        return rc;
    // The window's own rule and words, before anything else is asked.
    CliPrompter full;
    // Runs before any password is asked, so a full file is refused without prompting; the window's
    // own words are passed on.
    if (!entryCanBeAdded(f.state, full)) {
        full.tellAll(io);
        return Failure;
    }
    const QDate today = clockOf(io).today();
    EntryInput in;
    QString notes;
    if (const int rc = fillInput(values, today, io, in, notes))
        return rc;
    // The password is asked for only when `--from` gave none; `--generate` still replaces it.
    if (const int rc = entryPassword(a, io, title, !values.contains(EntryField::Password), in.password))
        return rc;
    f.state.notesBuffer = notes;
    // An added entry had no password before, so the opening password is empty.
    const int rc = acceptAndSave(EntryDialogMode::Add, a, in, QString(), f, io);
    wipeString(in.password);
    return rc;
}

int edit(const Args& a, Io& io)
{
    QMap<EntryField::Id, QString> values;
    if (const int rc = givenFields(a, io, values))
        return rc;
    // A title given through `--title` or `--from` must not be blank once trimmed; leaving the
    // title out keeps the old one.
    if (values.contains(EntryField::EntryTitle) && FixedText::trimmed(values.value(EntryField::EntryTitle)).isEmpty())
        return fail(io, Usage, QStringLiteral("an entry needs a title"));

    OpenedFile f;
    int slot = -1;
    if (const int rc = openEntry(a, Purpose::Write, io, f, slot))
        return rc;
    const QDate today = clockOf(io).today();

    // What the edit window opens with, then the changes typed over it.
    const EntryDialogValues v = entryDialogValues(f.table().at(slot), today);
    EntryInput in;
    in.title = v.title;
    in.general = v.general;
    in.userName = v.userName;
    in.password = v.password;
    in.url = v.url;
    in.email = v.email;
    in.expiration = v.expiration;
    // An expiration the window could not read is kept as text unless a new one is given, in which
    // case fillInput clears it.
    in.keptExpiration = v.unreadableExpiration;
    in.applicationPath = v.applicationPath;
    in.parameters = v.parameters;
    QString notes = v.notes;
    if (const int rc = fillInput(values, today, io, in, notes))
        return rc;
    // `--password` asks at the terminal; `--generate` alone generates without asking. Without
    // either, the entry keeps its password or takes one from `--from`.
    const bool askPassword = a.has(QStringLiteral("--password"));
    if (askPassword || a.has(QStringLiteral("--generate"))) {
        QString password;
        // The prompt names the entry by its title before any change.
        if (const int rc = entryPassword(a, io, v.title, askPassword, password))
            return rc;
        in.password = password;
        wipeString(password);
    }
    f.state.notesBuffer = notes;
    // acceptEntry in Edit mode works on the current entry, so the found slot must be made current
    // first.
    f.table().setCurrentIndex(slot);
    // The entry's password as the window opened with it, passed as the opening password; kept in
    // its own string so it can be wiped afterwards.
    QString opening = v.password;
    const int rc = acceptAndSave(EntryDialogMode::Edit, a, in, opening, f, io);
    wipeString(opening);
    wipeString(in.password);
    return rc;
}

int remove(const Args& a, Io& io)
{
    OpenedFile f;
    int slot = -1;
    if (const int rc = openEntry(a, Purpose::Write, io, f, slot))
        return rc;
    // Refused before anything is changed because a file with no entries cannot be saved.
    if (f.table().count() == 1)
        return fail(io, Usage, QStringLiteral("\"%1\" is the file's only entry; a file cannot be saved with 0 entries")
                                   .arg(f.table().text(slot, EntryField::EntryTitle)));
    CliPrompter prompter;
    NullCommandHost host;
    CommandContext c{f.state, prompter, host};
    f.table().setCurrentIndex(slot);
    // The title is passed as shown in the table, taken from the same slot that was just made
    // current.
    deleteCurrentEntry(c, false, f.table().text(slot, EntryField::EntryTitle));
    return saveInfoFile(f, io);
}

int import(const Args& a, Io& io)
{
    const QString source = a.operands.at(1);
    OpenedFile f;
    // The target is opened for writing, and so stamped and checksum-checked, before the source's
    // password is asked for.
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Write, io, f))
        return rc;

    FileHead head;
    QString password;
    QString key;
    FileContent content;
    // The source may be plain or enciphered; its password and key are wiped at once, on success
    // and on failure alike.
    const int read = readWithPassword(source, io, head, password, content, key);
    wipeString(password);
    wipeString(key);
    if (read)
        return read;
    // The window asks, with No as the default: nothing is taken from a
    // file whose checksum does not match.
    if (!checksumMatches(content.header, content.checksum)) {
        content.wipe();
        return fail(io, Failure, QStringLiteral("%1: the checksum of the file to import does not match its data; nothing "
                                                "was imported")
                                     .arg(source));
    }

    // The merge works on the opened table in place; today is passed in from the command's clock.
    const ImportMerge::Result merged = ImportMerge::merge(f.table(), content.entries, clockOf(io).today());
    content.wipe();
    // No save follows, so the file on disk stays as it was.
    if (merged.tooMany)
        return fail(io, Failure, QStringLiteral("the imported entries would take this file beyond %1 entries, the most "
                                                "a file can hold; nothing was imported")
                                     .arg(EntryTable::MaxEntries));
    // Saved only when something was added or replaced; when every entry was kept, the file is not
    // written.
    if (merged.appended + merged.replaced > 0) {
        if (const int rc = saveInfoFile(f, io))
            return rc;
    }
    if (a.json())
        printJson(io, QJsonDocument(QJsonObject{{QStringLiteral("added"), merged.appended},
                                                {QStringLiteral("replaced"), merged.replaced},
                                                {QStringLiteral("kept"), merged.kept}}));
    else
        print(io, ImportMerge::countsLine(merged) + QLatin1Char('\n'));
    return Success;
}

int passwd(const Args& a, Io& io)
{
    const bool formGiven = a.has(QStringLiteral("--form"));
    const QString form = a.value(QStringLiteral("--form"));
    // `--form` takes exactly "strong" or "classic"; any other text is refused before the file is
    // opened.
    if (formGiven && form != QLatin1String("strong") && form != QLatin1String("classic"))
        return fail(io, Usage, QStringLiteral("--form takes strong or classic"));
    if (formGiven && a.has(QStringLiteral("--remove")))
        return fail(io, Usage, QStringLiteral("--remove saves the file plain, in no form of its own; it takes no --form"));
    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Write, io, f))
        return rc;
    // The form before the change, compared after the save to tell whether the form changed.
    const bool wasStrong = savesStrong(f.file());
    ChangePasswordInput in;
    // The old password is the one typed when the file was opened, so it is not asked again.
    in.oldPassword = f.password;
    // The window's strong box: as given, else as the file is kept now.
    in.strong = formGiven ? form == QLatin1String("strong") : wasStrong;
    in.noPassword = a.has(QStringLiteral("--remove"));
    if (!in.noPassword) {
        if (!io.readPassword(in.newPassword, QStringLiteral("New password for %1: ").arg(QFileInfo(f.file().path).fileName()),
                             true))
            return fail(io, Failure, QStringLiteral("no new password was given"));
        // Nobody types a confirmation here: the confirm field is filled from the new password so
        // the window's match test passes.
        in.confirm = in.newPassword;
        // The window's OK stays off for these.
        if (!changePasswordOkAfterNewChange(in.newPassword))
            return fail(io, Usage, QStringLiteral("the new password must be at least 8 characters long and not only spaces"));
        if (!Cp1252::canEncode(in.newPassword))
            return fail(io, Usage, QStringLiteral("the new password holds characters that cannot be stored"));
    }
    static const QString noPasswordQuestion = QStringLiteral("Tessarin - Password Notification");
    static const QString weakPasswordQuestion = QStringLiteral("Tessarin - Password Warning");
    static const QString classicFormQuestion = QStringLiteral("Tessarin - Weaker Protection");
    CliPrompter prompter;
    // Questions in askPerson go to this terminal; without it, or with nobody there, they are
    // answered No.
    prompter.terminal = &io;
    prompter.answers.insert(noPasswordQuestion, MsgAnswer::Yes); // asked for by --remove
    prompter.answers.insert(weakPasswordQuestion, MsgAnswer::No); // keep it
    // Going back to the classic form weakens the file: --yes says so ahead,
    // else the person at the terminal is asked; with nobody there, No.
    if (a.has(QStringLiteral("--yes")))
        prompter.answers.insert(classicFormQuestion, MsgAnswer::Yes);
    else
        prompter.askPerson.insert(classicFormQuestion);
    NullCommandHost host;
    CommandContext c{f.state, prompter, host};
    const ChangePasswordResult result = changeFilePassword(c, in);
    // All three password copies are wiped before the result is looked at, so each return path
    // below is covered.
    wipeString(in.oldPassword);
    wipeString(in.newPassword);
    wipeString(in.confirm);
    // CheckStrong means the classic-form question was answered No; io.confirm tells whether a
    // person answered it or nobody was there to ask.
    if (result == ChangePasswordResult::CheckStrong) {
        prompter.tellAll(io);
        return fail(io, Usage,
                    io.confirm ? QStringLiteral("the file keeps its strong form; nothing was changed")
                               : QStringLiteral("going back to the classic form weakens the file: give --yes to confirm it "
                                                "(nobody is at the terminal to ask); nothing was changed"));
    }
    if (result != ChangePasswordResult::Changed) {
        prompter.tellAll(io);
        // FocusOld gives WrongPassword, any other refusal gives Usage, each after the boxes'
        // texts.
        return result == ChangePasswordResult::FocusOld ? WrongPassword : Usage;
    }
    // The warning box was answered No, keeping the password, so only its appearance is reported as
    // a note.
    if (prompter.titles.contains(weakPasswordQuestion))
        io.err(QStringLiteral("tessarin-cli: note: the new password holds no numbers (123) or special characters (@#$); "
                              "one of them is highly recommended"));
    // The reminder and the form notice come only after a successful save, so a failed save prints
    // neither.
    if (const int rc = saveInfoFile(f, io))
        return rc;
    if (!in.noPassword)
        io.err(QStringLiteral("tessarin-cli: Make sure you remember your new password. Files can NOT be recovered "
                              "without it!"));
    // Compared with the form before the change: the message names the new form, and adds the
    // version notice only when the new form is strong.
    if (savesStrong(f.file()) != wasStrong)
        io.err(QStringLiteral("tessarin-cli: the file is now saved in the form %1%2")
                   .arg(formName(f.file()),
                        savesStrong(f.file()) ? QStringLiteral("; it opens only in this version of Tessarin and later")
                                              : QString()));
    return Success;
}

} // namespace Cli
