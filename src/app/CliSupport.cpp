/*
 * Shared helpers for the command-line commands: error lines and exit codes, wiping of secret
 * strings, printing, reading a file with its password, opening it into an OpenedFile, saving it
 * back, finding an entry by title and a field by name. readWithPassword feeds openInfoFile, which
 * fills the OpenedFile that openEntry, findEntry and saveInfoFile then work on. A file opened with
 * Purpose::Write carries the disk stamp taken before the reading, and saveInfoFile compares that
 * stamp with the disk before writing. CliPrompter stands in for the window's message boxes and
 * keeps what they said so tellAll can print it afterwards.
 */
#include "app/CliSupport.h"

#include "config/ProgramDirectory.h"
#include "crypto/SecretWipe.h"
#include "entries/NotesRules.h"
#include "store/Clock.h"
#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace Cli {

// Returns the code it is given, so a caller can write `return fail(...)` and report and exit in
// one step.
int fail(Io& io, int code, const QString& message)
{
    io.err(QStringLiteral("tessarin-cli: ") + message);
    return code;
}

QString describe(const Error& e)
{
    return QStringLiteral("%1 (error %2)").arg(e.description).arg(e.number);
}

void wipeString(QString& s)
{
    SecretWipe::wipe(s);
    s.clear();
}

// Only output going to a terminal goes through terminalText; a pipe or file gets the text as it
// is, in UTF-8.
void print(Io& io, const QString& text)
{
    io.out((io.outIsTerminal ? terminalText(text) : text).toUtf8());
}

void printJson(Io& io, const QJsonDocument& doc)
{
    io.out(doc.toJson(QJsonDocument::Indented));
}

// A clock set on io takes the place of the system one; the static system clock lives for the whole
// program, so the returned reference stays valid.
const Clock& clockOf(const Io& io)
{
    static const Clock system;
    return io.clock ? *io.clock : system;
}

// Strong is checked before encrypted, so a head with both flags set reads "strong".
QString formText(const FileHead& head)
{
    if (head.strong)
        return QStringLiteral("strong");
    return head.encrypted ? QStringLiteral("encrypted") : QStringLiteral("plain");
}

// Clears the loaded file's secrets and the typed password whichever way the command ends, early
// returns included.
OpenedFile::~OpenedFile()
{
    state.file.wipeSecrets();
    wipeString(password);
}

int readWithPassword(const QString& path, Io& io, FileHead& head, QString& password, FileContent& content,
                     QString& key)
{
    // Only the head is read first, so a plain file is read without asking for any password and an
    // encrypted one is asked for just once.
    if (Error e = readHeadOfFile(path, head))
        return fail(io, Failure, QStringLiteral("%1: %2").arg(path, describe(e)));
    if (head.encrypted) {
        if (!io.readPassword(password, QStringLiteral("Password for %1: ").arg(QFileInfo(path).fileName()), false))
            return fail(io, Failure, QStringLiteral("no password was given for %1").arg(path));
        // The classic form tells a wrong password by its head, before reading.
        if (!head.strong && checkPassword(password, head.storedDigest) != PasswordCheck::Accepted)
            return fail(io, WrongPassword, QStringLiteral("%1: wrong password").arg(path));
    }
    // For a plain file the password stays empty. The key of the password comes back in `key`, and
    // the caller wipes it.
    const Error e = readFileWithPassword(path, password, content, nullptr, &key);
    if (e) {
        // The partly read content is wiped before returning, so a failed read leaves no entries in
        // memory.
        content.wipe();
        if (e.number == Error::WrongPasswordOrDamaged)
            return fail(io, WrongPassword, QStringLiteral("%1: wrong password, or the file is damaged").arg(path));
        return fail(io, Failure, QStringLiteral("%1: %2").arg(path, describe(e)));
    }
    return Success;
}

int openInfoFile(const QString& path, Purpose purpose, Io& io, OpenedFile& out)
{
    // The stamp is taken before the reading: a change made meanwhile makes
    // the save refuse, never go unseen.
    const DiskStamp stamp = purpose == Purpose::Write ? stampOf(path) : DiskStamp();
    FileContent content;
    QString key;
    if (const int rc = readWithPassword(path, io, out.head, out.password, content, key))
        return rc;
    // A mismatch refuses a write, since saving would store a fresh checksum over the damage, but
    // only warns on a read.
    out.checksumMatches = checksumMatches(content.header, content.checksum);
    if (!out.checksumMatches) {
        const QString line = QStringLiteral("%1: the file checksum does not match its entries (stored %2, computed %3); "
                                            "the file was changed or damaged since it was saved")
                                 .arg(path, FixedText::trimmed(content.header.text(HeaderField::FileChecksum)),
                                      content.checksum);
        if (purpose == Purpose::Write) {
            content.wipe();
            wipeString(key);
            return fail(io, Failure, line + QStringLiteral("; nothing was written"));
        }
        io.err(QStringLiteral("tessarin-cli: warning: ") + line);
    }
    // The content is moved in, so nothing is left in the local copy to wipe after the load.
    if (Error le = loadContent(out.state.file, std::move(content))) {
        wipeString(key);
        return fail(io, Failure, QStringLiteral("%1: %2").arg(path, describe(le)));
    }
    // As the window keeps it: the key of the password just typed ("*" for a
    // plain file), whatever a damaged or crafted header says, so a save
    // never re-keys the file to a password nobody typed.
    out.state.file.header.setText(HeaderField::FileKey, key);
    wipeString(key);
    out.state.file.path = QFileInfo(path).absoluteFilePath();
    // The stamp from before the read; a read-only open stores an empty stamp.
    out.state.file.disk = stamp;
    out.state.fileOpen = true;
    out.state.clock = &clockOf(io);
    return Success;
}

qint64 runningTessarin(const Io& io)
{
    // A program directory set on io wins. Otherwise the directory is chosen the way the program
    // chooses it, so the same tessarin.lock is looked at.
    const QString dir = !io.programDir.isEmpty()
                            ? io.programDir
                            : chooseProgramDirectory(QCoreApplication::applicationDirPath(),
                                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QLockFile lock(dir + QStringLiteral("/tessarin.lock"));
    qint64 pid = 0;
    QString host;
    QString app;
    // No lock, unreadable lock info or a pid of zero or less means no running copy, shown as 0.
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0)
        return 0;
    // A lock left by a copy that died is no running copy.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM ? pid : 0;
}

int saveInfoFile(OpenedFile& opened, Io& io)
{
    InfoFile& file = opened.file();
    // Saving is refused with 0 entries.
    if (file.table.isEmpty())
        return fail(io, Usage, QStringLiteral("a file cannot be saved with 0 entries"));
    if (file.disk.changedIn(stampOf(file.path)))
        return fail(io, Failure,
                    QStringLiteral("%1 was changed by another program since it was read; nothing was written")
                        .arg(file.path));
    // Only a note: a running copy does not stop the save.
    if (const qint64 pid = runningTessarin(io))
        io.err(QStringLiteral("tessarin-cli: note: Tessarin is running (process %1); if it has this file open, "
                              "its next save asks whether to add these changes to its entries")
                   .arg(pid));
    // The header is copied first so a failed encryption can restore it; the message then says the
    // disk is unchanged.
    const HeaderRecord before = file.header;
    if (Error e = SUB_ENCRYPT(file, file.header.hasPassword(), clockOf(io))) {
        file.header = before;
        return fail(io, Failure, QStringLiteral("%1: %2; the file on disk is as it was").arg(file.path, describe(e)));
    }
    // The stamp is taken again after writing, so a later save in the same run does not take this
    // save for another program's change.
    file.disk = stampOf(file.path);
    return Success;
}

int findEntry(const EntryTable& table, const Args& a, Io& io, int& slot)
{
    // Titles are compared trimmed, as they are kept. An exact match of the Cp1252 bytes comes
    // first.
    const QString wanted = FixedText::trimmed(a.operands.at(1));
    const QByteArray exact = Cp1252::encode(wanted);
    QVector<int> same;
    for (int i = 0; i < table.count(); ++i)
        if (table.at(i).value(EntryField::EntryTitle) == exact)
            same.append(i);
    // Case-insensitive matches are tried only when no title matches exactly, so "bank" still finds
    // "Bank" when no entry is titled "bank" exactly.
    if (same.isEmpty()) {
        for (int i = 0; i < table.count(); ++i)
            if (QString::compare(table.text(i, EntryField::EntryTitle), wanted, Qt::CaseInsensitive) == 0)
                same.append(i);
    }
    // --entry N counts from 1 and must be one of the matches. For example, with "Bank" at slots 2
    // and 5, --entry 6 picks slot 5 and --entry 4 fails.
    if (a.has(QStringLiteral("--entry"))) {
        bool ok = false;
        const int place = a.value(QStringLiteral("--entry")).toInt(&ok);
        if (!ok || !same.contains(place - 1))
            return fail(io, NotFound, QStringLiteral("entry %1 is not titled \"%2\"").arg(a.value(QStringLiteral("--entry")), wanted));
        slot = place - 1;
        return Success;
    }
    if (same.size() == 1) {
        slot = same.first();
        return Success;
    }
    if (same.isEmpty())
        return fail(io, NotFound, QStringLiteral("no entry is titled \"%1\"").arg(wanted));
    // Two or more matches and no --entry: every match is listed with its 1-based number so the
    // person can pick one.
    QStringList names;
    for (const int i : same)
        names << QStringLiteral("\"%1\" (entry %2)").arg(table.text(i, EntryField::EntryTitle)).arg(i + 1);
    return fail(io, NotFound,
                QStringLiteral("\"%1\" matches %2 entries: %3; --entry N picks one")
                    .arg(wanted)
                    .arg(same.size())
                    .arg(names.join(QStringLiteral(", "))));
}

int openEntry(const Args& a, Purpose purpose, Io& io, OpenedFile& f, int& slot)
{
    if (const int rc = openInfoFile(a.operands.at(0), purpose, io, f))
        return rc;
    return findEntry(f.table(), a, io, slot);
}

EntryField::Id fieldNamed(const QString& name)
{
    // Spaces, hyphens and underscores are dropped and case is folded, so "App-Params",
    // "app_params" and "APP PARAMS" all become "appparams".
    auto bare = [](QString s) {
        s.remove(QLatin1Char(' '));
        s.remove(QLatin1Char('-'));
        s.remove(QLatin1Char('_'));
        return s.toCaseFolded();
    };
    const QString wanted = bare(name);
    // The short names the options use.
    static const QMap<QString, EntryField::Id> shortNames = {
        {QStringLiteral("title"), EntryField::EntryTitle},      {QStringLiteral("general"), EntryField::GeneralInformation},
        {QStringLiteral("url"), EntryField::InternetUrl},       {QStringLiteral("email"), EntryField::EMailAddress},
        {QStringLiteral("expires"), EntryField::ExpirationDate}, {QStringLiteral("notes"), EntryField::EntryNotes},
        {QStringLiteral("app"), EntryField::ApplicationPath},   {QStringLiteral("appparams"), EntryField::ApplicationParameters},
    };
    // The short names are checked first, then every field's layout name after the same folding.
    // EntryField::Count means no field has that name.
    if (shortNames.contains(wanted))
        return shortNames.value(wanted);
    for (int f = 0; f < EntryField::Count; ++f)
        if (bare(QLatin1String(EntryField::layout(EntryField::Id(f)).name)) == wanted)
            return EntryField::Id(f);
    return EntryField::Count;
}

QString fieldText(const EntryRecord& record, EntryField::Id field)
{
    const QString text = record.text(field);
    // Notes go through notesForEditing; every other field is returned as record.text gives it.
    return field == EntryField::EntryNotes ? notesForEditing(text) : text;
}

MsgAnswer CliPrompter::message(const Message& m)
{
    QStringList lines;
    // Blank lines are dropped and the others trimmed before they are shown or kept.
    for (const QString& line : m.lines)
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    titles << m.title;
    // The person is asked only when the box has more than an OK button, a terminal can confirm,
    // askPerson holds the title and a line is left. The last line is the question; the ones before
    // it are printed first.
    if (m.buttons != MsgButtons::Ok && terminal && terminal->confirm && askPerson.contains(m.title) && !lines.isEmpty()) {
        const QString question = lines.takeLast();
        for (const QString& line : lines)
            terminal->err(line);
        return terminal->confirm(question) ? MsgAnswer::Yes : MsgAnswer::No;
    }
    // Otherwise the lines are kept as one line for tellAll. An OK-only box answers Ok, and any
    // other box takes its answer from `answers` by title, or No.
    said << lines.join(QLatin1Char(' '));
    if (m.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answers.value(m.title, MsgAnswer::No);
}

void CliPrompter::tellAll(Io& io) const
{
    for (const QString& line : said)
        io.err(QStringLiteral("tessarin-cli: ") + line);
}

} // namespace Cli
