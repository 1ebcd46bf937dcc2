// The commands that read a file and change nothing: dump, ls, show, search,
// clip, info, export, and generate.
#include "app/CliJson.h"
#include "app/CliSupport.h"

#include "commands/ExportCommands.h"
#include "commands/FileAdminCommands.h"
#include "crypto/SecretWipe.h"
#include "crypto/StrongCrypto.h"
#include "entries/GeneratorOptionsRules.h"
#include "entries/Search.h"
#include "files/FileAccess.h"
#include "output/DatabaseExport.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/RandomSource.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace Cli {

namespace {

// The history check is a range, so it holds only while PasswordHistory1 to PasswordHistory5 stay
// consecutive ids in the enum.
bool isSecret(EntryField::Id f)
{
    return f == EntryField::Password || (f >= EntryField::PasswordHistory1 && f <= EntryField::PasswordHistory5);
}

// Puts the table's records into the vector form that writeDumpJson takes, in table order.
QVector<EntryRecord> entriesOf(const EntryTable& table)
{
    QVector<EntryRecord> entries;
    entries.reserve(table.count());
    for (int i = 0; i < table.count(); ++i)
        entries.append(table.at(i)); // shares the bytes
    return entries;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    // Quotes inside are doubled: a"b,c becomes "a""b,c".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The same file under two names.
bool sameFile(const QString& a, const QString& b)
{
    // If either path cannot be stat'ed, for example a target not created yet, they count as
    // different files.
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && files::sameFile(sa, sb);
}

} // namespace

int dump(const Args& a, Io& io)
{
    const QString path = a.operands.at(0);
    FileHead head;
    QString password;
    QString key;
    FileContent content;
    const int rc = readWithPassword(path, io, head, password, content, key);
    // dump needs neither the password nor the key, so both are wiped before the result is even
    // checked; a failed read leaves no copy either.
    wipeString(password);
    wipeString(key);
    if (rc)
        return rc;
    // A file with more entries than the table can hold is refused, and its content is wiped before
    // returning.
    if (content.entries.size() > EntryTable::MaxEntries) {
        content.wipe();
        return fail(io, Failure, QStringLiteral("the file holds more than %1 entries").arg(EntryTable::MaxEntries));
    }
    // The checksum computed while reading is the one of the entries read.
    const bool match = checksumMatches(content.header, content.checksum);
    // Copied before content.wipe(), since the warning below needs the stored text.
    const QString stored = content.header.text(HeaderField::FileChecksum);
    writeDumpJson(formText(head), content.header, content.entries, content.checksum, match, io.out);
    content.wipe();
    // Scripts read the JSON; the warning tells the one reading the terminal.
    if (!match)
        io.err(QStringLiteral("tessarin-cli: warning: %1: the file checksum does not match its entries "
                              "(stored %2, computed %3); the file was changed or damaged since it was saved")
                   .arg(path, stored, content.checksum));
    return Success;
}

int list(const Args& a, Io& io)
{
    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Read, io, f))
        return rc;
    // The main window's list and its order.
    EntryListModel model;
    // The model gives the sort order, and tableIndex maps each row back to the table slot its
    // title is read from.
    model.rebuild(f.table());
    QJsonArray titles;
    QString text;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString title = f.table().text(model.tableIndex(row), EntryField::EntryTitle);
        if (a.json())
            titles.append(title);
        else
            text += title + QLatin1Char('\n');
    }
    if (a.json())
        printJson(io, QJsonDocument(titles));
    else
        print(io, text);
    return Success;
}

int show(const Args& a, Io& io)
{
    OpenedFile f;
    int slot = -1;
    if (const int rc = openEntry(a, Purpose::Read, io, f, slot))
        return rc;
    const EntryRecord& record = f.table().at(slot);

    if (a.has(QStringLiteral("--field"))) {
        // One field asked for by name: the password too, as asked.
        const EntryField::Id field = fieldNamed(a.value(QStringLiteral("--field")));
        // fieldNamed returns EntryField::Count when no field has that name.
        if (field == EntryField::Count)
            return fail(io, Usage, QStringLiteral("no field is named \"%1\"").arg(a.value(QStringLiteral("--field"))));
        QString value = fieldText(record, field);
        if (a.json())
            printJson(io, QJsonDocument(QJsonObject{{QLatin1String(EntryField::layout(field).name), value}}));
        else
            print(io, value + QLatin1Char('\n'));
        // The value may be the password, so it is wiped once printed.
        wipeString(value);
        return Success;
    }

    const bool secrets = a.has(QStringLiteral("--show-protected"));
    QJsonObject object;
    QString text;
    // Every field in id order; the password and its five history slots are skipped unless
    // --show-protected is given.
    for (int i = 0; i < EntryField::Count; ++i) {
        const EntryField::Id field = EntryField::Id(i);
        if (isSecret(field) && !secrets)
            continue;
        const QString name = QLatin1String(EntryField::layout(field).name);
        const QString value = fieldText(record, field);
        if (a.json())
            object.insert(name, value);
        else
            text += name + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    if (a.json())
        printJson(io, QJsonDocument(object));
    else
        print(io, text);
    wipeString(text);
    return Success;
}

int search(const Args& a, Io& io)
{
    const QString needle = a.operands.at(1);
    // Both checks come before opening the file, so bad search text never asks for a password.
    if (!Search::canSearch(needle))
        return fail(io, Usage, QStringLiteral("the text to search for is empty"));
    if (needle.size() > Search::MaxTextLength)
        return fail(io, Usage, QStringLiteral("the text to search for is longer than %1 characters").arg(Search::MaxTextLength));
    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Read, io, f))
        return rc;
    const QVector<Search::Hit> hits = Search::findEntries(f.table(), needle);
    QJsonArray found;
    QString text;
    for (const Search::Hit& hit : hits) {
        QStringList fields;
        // Each hit's code gives the categories it matched in, and each category is shown by its
        // field's layout name.
        for (const int category : Search::categoriesOf(hit.code))
            fields << QLatin1String(EntryField::layout(Search::category(category).field).name);
        if (a.json())
            found.append(QJsonObject{{QStringLiteral("title"), hit.title},
                                     {QStringLiteral("fields"), QJsonArray::fromStringList(fields)}});
        else
            text += hit.title + QStringLiteral("\t(") + fields.join(QStringLiteral(", ")) + QStringLiteral(")\n");
    }
    if (a.json())
        printJson(io, QJsonDocument(found));
    else
        print(io, text);
    // No hit still prints an empty list or text, but exits with NotFound so scripts can test for
    // it.
    return hits.isEmpty() ? NotFound : Success;
}

int clip(const Args& a, Io& io)
{
    // The third operand names the field; without it the password is copied.
    const EntryField::Id field =
        a.operands.size() > 2 ? fieldNamed(a.operands.at(2)) : EntryField::Password;
    if (field == EntryField::Count)
        return fail(io, Usage, QStringLiteral("no field is named \"%1\"").arg(a.operands.at(2)));
    int seconds = 10;
    if (a.has(QStringLiteral("--timeout"))) {
        bool ok = false;
        seconds = a.value(QStringLiteral("--timeout")).toInt(&ok);
        // The timeout is whole seconds from 1 to 86400 (one day); the default is 10.
        if (!ok || seconds < 1 || seconds > 86400)
            return fail(io, Usage, QStringLiteral("--timeout takes 1 to 86400 seconds"));
    }
    // Checked before opening the file, so no password is asked for when nothing could be copied.
    if (!io.clip)
        return fail(io, Failure, io.noClipboard.isEmpty() ? QStringLiteral("no desktop clipboard here") : io.noClipboard);
    OpenedFile f;
    int slot = -1;
    if (const int rc = openEntry(a, Purpose::Read, io, f, slot))
        return rc;
    // The copy panels' text: the trimmed stored value.
    QString value = f.table().text(slot, field);
    // An empty field is reported as NotFound rather than put on the clipboard as empty text.
    if (value.isEmpty())
        return fail(io, NotFound, QStringLiteral("the entry's %1 is empty").arg(QLatin1String(EntryField::layout(field).name)));
    const QString notice = QStringLiteral("tessarin-cli: %1 copied; the clipboard is cleared in %2 seconds "
                                          "(Ctrl-C clears it now)")
                               .arg(QLatin1String(EntryField::layout(field).name))
                               .arg(seconds);
    QString error;
    // io.clip puts the value on the clipboard, shows the notice and clears it after `seconds`. Its
    // code is passed on, with `error` as the message.
    const int rc = io.clip(value, seconds, notice, error);
    wipeString(value);
    return rc == Success ? Success : fail(io, rc, error);
}

int info(const Args& a, Io& io)
{
    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Read, io, f))
        return rc;
    // The properties window's values, the file password left out.
    const FileProperties p = fileProperties(f.state);
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Title"), p.title},
        {QStringLiteral("Form"), formName(f.head)},
        {QStringLiteral("Total Entries"), p.totalEntries.trimmed().isEmpty() ? QStringLiteral("0") : p.totalEntries.trimmed()},
        {QStringLiteral("File Size"), p.fileSize.trimmed()},
        {QStringLiteral("Password Protected"), p.passwordProtected.trimmed()},
        {QStringLiteral("Encrypted"), p.encrypted.trimmed()},
        {QStringLiteral("Encryption Type"), p.type.trimmed()},
        {QStringLiteral("Creation Date"), p.creationDate.trimmed()},
        {QStringLiteral("Modified Date"), p.modifiedDate.trimmed()},
        {QStringLiteral("Save Count"), p.saveCount.trimmed()},
        {QStringLiteral("Checksum"), f.checksumMatches ? QStringLiteral("matches the entries")
                                                       : QStringLiteral("does not match the entries")},
    };
    if (a.json()) {
        QJsonObject object;
        for (const auto& v : values)
            object.insert(v.first, v.second);
        // JSON gets the table's count as a number and the checksum as a bool; the text "Checksum"
        // line is dropped.
        object.insert(QStringLiteral("Entries"), f.table().count());
        object.insert(QStringLiteral("Checksum Matches"), f.checksumMatches);
        object.remove(QStringLiteral("Checksum"));
        // Only a strong file has Argon2id costs, and they are added as numbers.
        if (f.head.strong) {
            const StrongCrypto::Argon2Params& cost = f.head.strongHead.params;
            object.insert(QStringLiteral("Argon2id"), QJsonObject{{QStringLiteral("Memory KiB"), qint64(cost.memoryKiB)},
                                                                  {QStringLiteral("Iterations"), qint64(cost.iterations)},
                                                                  {QStringLiteral("Lanes"), qint64(cost.lanes)}});
        }
        printJson(io, QJsonDocument(object));
        return Success;
    }
    QString text;
    for (const auto& v : values)
        text += v.first + QStringLiteral(": ") + v.second + QLatin1Char('\n');
    print(io, text);
    return Success;
}

int exportFile(const Args& a, Io& io)
{
    const QString format = a.value(QStringLiteral("--format"));
    // The format and the target are checked before opening the file, so a bad command asks for no
    // password.
    if (format != QLatin1String("json") && format != QLatin1String("csv") && format != QLatin1String("db"))
        return fail(io, Usage, QStringLiteral("--format takes json, csv or db"));
    const QString target = a.operands.at(1);
    if (sameFile(a.operands.at(0), target))
        return fail(io, Usage, QStringLiteral("%1 is the file being exported").arg(target));
    OpenedFile f;
    if (const int rc = openInfoFile(a.operands.at(0), Purpose::Read, io, f))
        return rc;
    const EntryTable& table = f.table();

    if (format == QLatin1String("db")) {
        // The window's database, keyed as the window keys it.
        QString password;
        // The database takes its password from the file's header; a password of only spaces cannot
        // protect one, and nothing is written.
        if (!databasePasswordOf(f.file().header, password))
            return fail(io, Failure, QStringLiteral("this file's password is made of spaces only, so it cannot protect "
                                                    "a database; no database was written"));
        const Error e = DatabaseExport::write(table, target, password);
        wipeString(password);
        return e ? fail(io, Failure, QStringLiteral("%1: %2").arg(target, describe(e))) : Success;
    }

    // A link at the target is replaced, never written through; the old file
    // stays whole until the new one is complete.
    files::ReplaceFile out;
    if (const int code = out.open(QFile::encodeName(target)))
        return fail(io, Failure, QStringLiteral("%1: %2").arg(target, files::errorText(code)));
    int writeError = 0;
    // A failed write is remembered and later pieces are still handed over; writeError is checked
    // before commit, so a short file is never committed.
    const std::function<void(const QByteArray&)> sink = [&](const QByteArray& piece) {
        if (const int code = out.write(piece.constData(), piece.size()))
            writeError = code;
    };
    if (format == QLatin1String("json")) {
        // The checksum is computed again from the loaded table and passed with the match flag
        // found at open.
        writeDumpJson(formText(f.head), f.file().header, entriesOf(table), SUB_GET_CHECKSUM(table),
                      f.checksumMatches, sink);
    } else {
        QStringList names;
        for (int i = 0; i < EntryField::Count; ++i)
            names << QLatin1String(EntryField::layout(EntryField::Id(i)).name);
        // The header row holds every field's layout name in id order; rows end in CRLF.
        QString text = names.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        for (int slot = 0; slot < table.count(); ++slot) {
            for (int i = 0; i < EntryField::Count; ++i) {
                if (i > 0)
                    text += QLatin1Char(',');
                text += csvField(table.text(slot, EntryField::Id(i)));
            }
            text += QStringLiteral("\r\n");
            // Text is flushed once it passes 1 << 19 (524288) characters or at the last entry.
            // Each flush wipes both the UTF-8 bytes and the text, so at most about one piece of
            // secrets is held at a time.
            if (text.size() > (1 << 19) || slot + 1 == table.count()) {
                QByteArray bytes = text.toUtf8();
                sink(bytes);
                SecretWipe::wipe(bytes);
                wipeString(text);
            }
        }
    }
    if (writeError)
        return fail(io, Failure, QStringLiteral("%1: %2").arg(target, files::errorText(writeError)));
    // Only commit puts the new file in place; any earlier return leaves the old one whole.
    if (const int code = out.commit())
        return fail(io, Failure, QStringLiteral("%1: %2").arg(target, files::errorText(code)));
    return Success;
}

namespace {

// The option `name`'s word as one of `choices` into `out` (left alone when
// the option is not given); false for a word that is none of them.
template <class T>
bool oneOf(const Args& a, const QString& name, std::initializer_list<std::pair<const char*, T>> choices, T& out)
{
    // An absent option leaves `out` at its default and counts as valid.
    if (!a.has(name))
        return true;
    const QString word = a.value(name);
    for (const auto& [text, value] : choices) {
        // The word must match a choice exactly, case included.
        if (word == QLatin1String(text)) {
            out = value;
            return true;
        }
    }
    return false;
}

} // namespace

int generatedPassword(const Args& a, Io& io, QString& password)
{
    GeneratorOptions options;
    if (a.has(QStringLiteral("--length"))) {
        bool ok = false;
        options.length = a.value(QStringLiteral("--length")).toInt(&ok);
        // An unset length keeps the GeneratorOptions default; a given one must lie in
        // MinPasswordLength..MaxPasswordLength.
        if (!ok || options.length < MinPasswordLength || options.length > MaxPasswordLength)
            return fail(io, Usage, QStringLiteral("--length takes %1 to %2").arg(MinPasswordLength).arg(MaxPasswordLength));
    }
    if (!oneOf(a, QStringLiteral("--use"),
               {{"letters", GeneratorOptions::Use::Letters}, {"numbers", GeneratorOptions::Use::Numbers},
                {"both", GeneratorOptions::Use::Both}},
               options.use))
        return fail(io, Usage, QStringLiteral("--use takes letters, numbers or both"));
    if (!oneOf(a, QStringLiteral("--case"),
               {{"upper", GeneratorOptions::Case::Upper}, {"lower", GeneratorOptions::Case::Lower},
                {"both", GeneratorOptions::Case::Both}},
               options.letterCase))
        return fail(io, Usage, QStringLiteral("--case takes upper, lower or both"));
    options.special = a.has(QStringLiteral("--special"));
    options.exclude = a.value(QStringLiteral("--exclude"));
    if (options.exclude.size() > MaxExcludeTyped)
        return fail(io, Usage, QStringLiteral("--exclude takes at most %1 characters").arg(MaxExcludeTyped));

    // The CryptoRandom constructor may throw when the system gives no randomness; that becomes a
    // Failure exit instead of an uncaught exception.
    std::unique_ptr<CryptoRandom> random;
    try {
        random = std::make_unique<CryptoRandom>();
    } catch (const std::exception& e) {
        return fail(io, Failure, QStringLiteral("the system gives no random numbers: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // The window's generator, from options stored as the window stores them.
    CONFIG_RECORD config;
    storeGeneratorOptions(config, options);
    Error error;
    password = SUB_GEN_PASSWORD(config, *random, clockOf(io), &error);
    // An empty password means the generator failed. Its error's description is used when set, else
    // the options left no characters to draw from.
    if (password.isEmpty())
        return fail(io, Usage, error ? error.description : QStringLiteral("the options leave no character to draw from"));
    return Success;
}

int generate(const Args& a, Io& io)
{
    int count = 1;
    if (a.has(QStringLiteral("--count"))) {
        bool ok = false;
        count = a.value(QStringLiteral("--count")).toInt(&ok);
        if (!ok || count < 1 || count > 1000)
            return fail(io, Usage, QStringLiteral("--count takes 1 to 1000"));
    }
    QJsonArray passwords;
    QString text;
    // Each pass parses the options again and opens a new random source. A bad option or failure
    // stops the whole run, and nothing is printed.
    for (int i = 0; i < count; ++i) {
        QString password;
        if (const int rc = generatedPassword(a, io, password))
            return rc;
        if (a.json())
            passwords.append(password);
        else
            text += password + QLatin1Char('\n');
        // Each password is wiped once copied into the output; the text is wiped after printing
        // too.
        wipeString(password);
    }
    if (a.json())
        printJson(io, QJsonDocument(passwords));
    else
        print(io, text);
    wipeString(text);
    return Success;
}

} // namespace Cli
