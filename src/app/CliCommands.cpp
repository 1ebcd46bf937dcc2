#include "app/CliCommands.h"

#include "store/Clock.h"
#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {
namespace {

const char kUsage[] =
    "usage: tessarin-cli dump FILE [--password-stdin]\n"
    "       tessarin-cli create FILE --from DESC.json [--no-password] [--password-stdin]";

int fail(Io& io, const QString& message)
{
    io.err(QStringLiteral("tessarin-cli: ") + message);
    return Failure;
}

QString describe(const Error& e)
{
    return QStringLiteral("%1 (error %2)").arg(e.description).arg(e.number);
}

void wipeString(QString& s)
{
    s.fill(QLatin1Char(' '));
    s.clear();
}

int dump(const QString& path, Io& io)
{
    FileHead head;
    if (Error e = readHeadOfFile(path, head))
        return fail(io, describe(e));

    QString key = QStringLiteral("*");
    if (head.encrypted) {
        QString password;
        if (!io.readPassword(password, false))
            return fail(io, QStringLiteral("no password was given"));
        const PasswordCheck check = checkPassword(password, head.storedDigest, &key);
        wipeString(password);
        if (check != PasswordCheck::Accepted) {
            io.err(QStringLiteral("tessarin-cli: wrong password"));
            return WrongPassword;
        }
    }

    FileContent content;
    if (Error e = readFile(path, key, content))
        return fail(io, describe(e));
    InfoFile file;
    if (Error e = loadContent(file, std::move(content)))
        return fail(io, describe(e));

    QJsonObject header;
    for (int f = 0; f < HeaderField::Count; ++f) {
        if (f == HeaderField::FilePassword)
            continue;
        const auto id = HeaderField::Id(f);
        header.insert(QLatin1String(HeaderField::layout(id).name), file.header.text(id));
    }
    QJsonArray entries;
    for (int i = 0; i < file.table.count(); ++i) {
        QJsonObject e;
        for (int f = 0; f < EntryField::Count; ++f) {
            const auto id = EntryField::Id(f);
            e.insert(QLatin1String(EntryField::layout(id).name), file.table.text(i, id));
        }
        entries.append(e);
    }
    const QString computed = SUB_GET_CHECKSUM(file.table);
    QJsonObject checksum{
        {QStringLiteral("stored"), file.header.text(HeaderField::FileChecksum)},
        {QStringLiteral("computed"), computed},
        {QStringLiteral("match"), checksumMatches(file.header, computed)},
    };
    QJsonObject doc{
        {QStringLiteral("form"), head.encrypted ? QStringLiteral("encrypted") : QStringLiteral("plain")},
        {QStringLiteral("header"), header},
        {QStringLiteral("entries"), entries},
        {QStringLiteral("checksum"), checksum},
    };
    io.out(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    file.table.wipe();
    return Success;
}

// Entries of a description file; false with a message on anything unusable.
bool parseDescription(const QByteArray& json, QVector<EntryRecord>& out, QString& error)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        error = QStringLiteral("the description is not valid JSON: %1 at offset %2").arg(pe.errorString()).arg(pe.offset);
        return false;
    }
    if (!doc.isObject() || !doc.object().value(QStringLiteral("entries")).isArray()) {
        error = QStringLiteral("the description needs an \"entries\" array");
        return false;
    }
    const QJsonArray list = doc.object().value(QStringLiteral("entries")).toArray();
    if (list.isEmpty()) {
        error = QStringLiteral("a file cannot be saved with 0 entries");
        return false;
    }
    if (list.size() > EntryTable::MaxEntries) {
        error = QStringLiteral("a file holds at most %1 entries").arg(EntryTable::MaxEntries);
        return false;
    }
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject()) {
            error = QStringLiteral("entry %1 is not an object").arg(i + 1);
            return false;
        }
        const QJsonObject o = list.at(i).toObject();
        EntryRecord r;
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        for (auto it = o.begin(); it != o.end(); ++it) {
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
        if (r.value(EntryField::EntryTitle).isEmpty()) {
            error = QStringLiteral("entry %1 has no Entry Title").arg(i + 1);
            return false;
        }
        out.append(r);
    }
    return true;
}

int create(const QString& path, const QString& descPath, bool withPassword, Io& io)
{
    if (!hasInfoFileExtension(path))
        return fail(io, QStringLiteral("%1: the file name must end in .TSP").arg(path));
    const QFileInfo target(path);
    const QString title = FixedText::trimmed(target.fileName().chopped(4));
    if (title.isEmpty() || title.size() > HeaderField::layout(HeaderField::FileTitle).width
        || !Cp1252::canEncode(title))
        return fail(io, QStringLiteral("%1: the file title must be 1 to 64 storable characters").arg(path));
    const QString dir = target.absoluteDir().absolutePath();
    if (!QFileInfo(dir).isDir())
        return fail(io, QStringLiteral("%1: no such directory").arg(dir));
    const QString finalPath = QDir(dir).filePath(title + QStringLiteral(".TSP"));
    if (QFileInfo::exists(finalPath) || QFileInfo::exists(path))
        return fail(io, QStringLiteral("%1 already exists").arg(QFileInfo::exists(finalPath) ? finalPath : path));

    QFile desc(descPath);
    if (!desc.open(QIODevice::ReadOnly))
        return fail(io, QStringLiteral("%1: %2").arg(descPath, desc.errorString()));
    QVector<EntryRecord> entries;
    QString error;
    if (!parseDescription(desc.readAll(), entries, error))
        return fail(io, QStringLiteral("%1: %2").arg(descPath, error));

    QString password;
    if (withPassword) {
        if (!io.readPassword(password, true))
            return fail(io, QStringLiteral("no password was given"));
        if (password.size() <= 7 || FixedText::trimmed(password).isEmpty()) {
            wipeString(password);
            return fail(io, QStringLiteral("the password must be at least 8 characters long"));
        }
        if (!Cp1252::canEncode(password)) {
            wipeString(password);
            return fail(io, QStringLiteral("the password holds characters that cannot be stored"));
        }
    }

    Clock clock;
    InfoFile file;
    initNewFile(file, dir, title, password, withPassword, clock);
    wipeString(password);
    for (const EntryRecord& r : entries)
        file.table.append(r);
    const Error e = SUB_ENCRYPT(file, withPassword, clock);
    file.table.wipe();
    file.header.wipe();
    if (e)
        return fail(io, describe(e));
    return Success;
}

} // namespace

int run(const QStringList& args, Io& io)
{
    if (args.size() < 2)
        return fail(io, QString::fromLatin1(kUsage));
    const QString command = args.at(0);
    const QString file = args.at(1);
    QString from;
    bool noPassword = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--password-stdin"))
            continue; // handled by the caller's password reader
        if (a == QLatin1String("--no-password") && command == QLatin1String("create"))
            noPassword = true;
        else if (a == QLatin1String("--from") && command == QLatin1String("create") && i + 1 < args.size())
            from = args.at(++i);
        else
            return fail(io, QStringLiteral("unexpected argument \"%1\"\n%2").arg(a, QString::fromLatin1(kUsage)));
    }
    if (command == QLatin1String("dump"))
        return dump(file, io);
    if (command == QLatin1String("create")) {
        if (from.isEmpty())
            return fail(io, QStringLiteral("create needs --from DESC.json"));
        return create(file, from, !noPassword, io);
    }
    return fail(io, QString::fromLatin1(kUsage));
}

} // namespace Cli
