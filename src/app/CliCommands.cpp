#include "app/CliCommands.h"

#include "files/FileAccess.h"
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

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace Cli {

QString terminalText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        const bool control = (u < 0x20 && u != '\n' && u != '\t') || u == 0x7f || (u >= 0x80 && u < 0xa0);
        if (control)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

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


// The dump's JSON is written by hand: building a QJsonDocument of a large
// file costs several times the reading. The layout is exactly the one of
// QJsonDocument's indented form (keys sorted, four spaces per level), and
// every stored byte is escaped the way that writer escapes its character.
class JsonText
{
public:
    // Written text goes to `sink` in pieces of about a megabyte, through one
    // buffer that is overwritten after each piece.
    explicit JsonText(const std::function<void(const QByteArray&)>& sink) : m_sink(sink) { m_out.resize(kPiece + (1 << 16)); }
    ~JsonText() { OPENSSL_cleanse(m_out.data(), size_t(m_out.size())); }
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    // A stored Windows-1252 value as a JSON string.
    void string(const char* bytes, qsizetype size)
    {
        const auto& table = escapes();
        room(size * kLongestEscape + 2);
        char* to = m_out.data() + m_used;
        *to++ = '"';
        for (qsizetype i = 0; i < size;) {
            // Runs of bytes written as they are go over in one copy; eight
            // printable ASCII bytes without quote or backslash are checked
            // at once.
            qsizetype run = i;
            while (run + 8 <= size && plainAscii(bytes + run))
                run += 8;
            while (run < size && table[uchar(bytes[run])].same)
                ++run;
            std::memcpy(to, bytes + i, size_t(run - i));
            to += run - i;
            if (run == size)
                break;
            const Escape& e = table[uchar(bytes[run])];
            std::memcpy(to, e.bytes, size_t(e.length));
            to += e.length;
            i = run + 1;
        }
        *to++ = '"';
        m_used = to - m_out.constData();
    }
    void string(const QByteArray& bytes) { string(bytes.constData(), bytes.size()); }
    // Text known to need no escapes, such as a precomputed key.
    void raw(const char* text, qsizetype length)
    {
        room(length);
        std::memcpy(m_out.data() + m_used, text, size_t(length));
        m_used += length;
    }
    void text(const QString& value) { string(Cp1252::encode(value)); }

    void indent(int level)
    {
        room(level * 4);
        std::memset(m_out.data() + m_used, ' ', size_t(level) * 4);
        m_used += level * 4;
    }
    // `"key": ` at `level`.
    void key(int level, const char* name)
    {
        indent(level);
        raw("\"");
        raw(name);
        raw("\": ");
    }
    void raw(const char* text)
    {
        const size_t n = std::strlen(text);
        room(qsizetype(n));
        std::memcpy(m_out.data() + m_used, text, n);
        m_used += qsizetype(n);
    }
    // Hands what was written since the last piece to the sink once it is
    // a piece's worth (`all`: whatever there is).
    void flush(bool all = false)
    {
        if (m_used == 0 || (!all && m_used < kPiece))
            return;
        m_sink(QByteArray::fromRawData(m_out.constData(), m_used));
        OPENSSL_cleanse(m_out.data(), size_t(m_used));
        m_used = 0;
    }

private:
    // True when all eight bytes are 0x20 to 0x7e and none is '"' or '\\'.
    static bool plainAscii(const char* p)
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 high = 0x8080808080808080ULL;
        quint64 w;
        std::memcpy(&w, p, 8);
        auto hasZero = [](quint64 v) { return (v - ones) & ~v & high; };
        if (w & high)
            return false;
        // Below 0x20 (valid now that no byte has its high bit), or 0x7f.
        if ((w - ones * 0x20) & ~w & high)
            return false;
        return !hasZero(w ^ (ones * 0x22)) && !hasZero(w ^ (ones * 0x5c)) && !hasZero(w ^ (ones * 0x7f));
    }

    static constexpr int kLongestEscape = 6; // \u00XX
    static constexpr qsizetype kPiece = 1 << 20;
    struct Escape {
        char bytes[kLongestEscape];
        int length;
        bool same; // written as the byte itself
    };

    // Grows by doubling; the old buffer is overwritten before it is freed.
    void room(qsizetype n)
    {
        if (m_used + n <= m_out.size())
            return;
        QByteArray bigger(std::max(m_out.size() * 2, m_used + n), Qt::Uninitialized);
        std::memcpy(bigger.data(), m_out.constData(), size_t(m_used));
        OPENSSL_cleanse(m_out.data(), size_t(m_out.size()));
        m_out.swap(bigger);
    }

    // Each byte's character as QJsonDocument writes it inside a string.
    static const std::array<Escape, 256>& escapes()
    {
        static const std::array<Escape, 256> table = [] {
            std::array<Escape, 256> t{};
            for (int b = 0; b < 256; ++b) {
                const QByteArray one =
                    QJsonDocument(QJsonArray{QString(Cp1252::toChar(uchar(b)))}).toJson(QJsonDocument::Compact);
                const QByteArray inside = one.mid(2, one.size() - 4); // inside ["…"]
                Escape& e = t[size_t(b)];
                e.length = int(std::min<qsizetype>(inside.size(), kLongestEscape));
                std::memcpy(e.bytes, inside.constData(), size_t(e.length));
                e.same = e.length == 1 && uchar(e.bytes[0]) == b;
            }
            return t;
        }();
        return table;
    }

    const std::function<void(const QByteArray&)>& m_sink;
    QByteArray m_out;
    qsizetype m_used = 0;
};

// Field numbers in the order of their names, as JSON objects list keys.
template <typename Id, int Count, typename Layout>
QVector<Id> byName(Layout layout)
{
    QVector<Id> ids;
    for (int f = 0; f < Count; ++f)
        ids.append(Id(f));
    std::sort(ids.begin(), ids.end(), [&](Id a, Id b) {
        return QLatin1String(layout(a).name) < QLatin1String(layout(b).name);
    });
    return ids;
}

// Entries [from, to) as they stand in the dump's "entries" array.
void writeEntries(JsonText& j, const QVector<EntryRecord>& entries, int from, int to)
{
    static const QVector<EntryField::Id> entryOrder = byName<EntryField::Id, EntryField::Count>(EntryField::layout);
    // Each entry field's `            "Name": ` in that order.
    static const QVector<QByteArray> entryKeys = [] {
        QVector<QByteArray> keys;
        for (const EntryField::Id id : entryOrder)
            keys << QByteArray(12, ' ') + '"' + EntryField::layout(id).name + "\": ";
        return keys;
    }();
    for (int i = from; i < to; ++i) {
        const char* rec = entries.at(i).bytes().constData();
        j.indent(2);
        j.raw("{\n");
        for (int k = 0; k < entryOrder.size(); ++k) {
            const FieldLayout& l = EntryField::layout(entryOrder.at(k));
            int start = 0;
            int length = 0;
            FixedText::trimRange(rec + l.offset, l.width, start, length);
            const QByteArray& key = entryKeys.at(k);
            j.raw(key.constData(), key.size());
            j.string(rec + l.offset + start, length);
            j.raw(k + 1 < entryOrder.size() ? ",\n" : "\n");
        }
        j.indent(2);
        j.raw(i + 1 < entries.size() ? "},\n" : "}\n");
        j.flush();
    }
}

void dumpJson(bool encrypted, const HeaderRecord& header, const QVector<EntryRecord>& entries,
              const QString& computed, bool match, Io& io)
{
    static const QVector<HeaderField::Id> headerOrder =
        byName<HeaderField::Id, HeaderField::Count>(HeaderField::layout);

    JsonText j(io.out);
    j.raw("{\n");
    j.key(1, "checksum");
    j.raw("{\n");
    j.key(2, "computed");
    j.text(computed);
    j.raw(",\n");
    j.key(2, "match");
    j.raw(match ? "true,\n" : "false,\n");
    j.key(2, "stored");
    j.string(header.value(HeaderField::FileChecksum));
    j.raw("\n    },\n");
    j.key(1, "entries");
    j.raw("[\n");

    // A large file's second half is written on a helper thread meanwhile,
    // kept in pieces and handed on after the first half.
    const int n = int(entries.size());
    const bool split = n >= 1024 && std::thread::hardware_concurrency() > 1;
    const int half = split ? n / 2 : n;
    std::vector<QByteArray> tail;
    const std::function<void(const QByteArray&)> keep = [&tail](const QByteArray& piece) {
        tail.emplace_back(piece.constData(), piece.size());
    };
    std::thread helper;
    if (split) {
        writeEntries(j, entries, 0, 0); // the shared tables are set up before the helper starts
        helper = std::thread([&] {
            JsonText second(keep);
            writeEntries(second, entries, half, n);
            second.flush(true);
        });
    }
    writeEntries(j, entries, 0, half);
    if (helper.joinable()) {
        helper.join();
        j.flush(true);
        for (QByteArray& piece : tail) {
            io.out(piece);
            OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        }
    }

    j.raw("    ],\n");
    j.key(1, "form");
    j.raw(encrypted ? "\"encrypted\",\n" : "\"plain\",\n");
    j.key(1, "header");
    j.raw("{\n");
    bool first = true;
    for (const HeaderField::Id id : headerOrder) {
        if (id == HeaderField::FilePassword)
            continue;
        if (!first)
            j.raw(",\n");
        first = false;
        j.key(2, HeaderField::layout(id).name);
        j.string(header.value(id));
    }
    j.raw("\n    }\n}\n");
    j.flush(true);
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
    if (content.entries.size() > EntryTable::MaxEntries) {
        content.wipe();
        return fail(io, QStringLiteral("the file holds more than %1 entries").arg(EntryTable::MaxEntries));
    }
    // The checksum computed while reading is the one of the entries read.
    const bool match = checksumMatches(content.header, content.checksum);
    const QString stored = content.header.text(HeaderField::FileChecksum);
    dumpJson(head.encrypted, content.header, content.entries, content.checksum, match, io);
    content.wipe();
    // Scripts read the JSON; the warning tells the one reading the terminal.
    if (!match)
        io.err(QStringLiteral("tessarin-cli: warning: %1: the file checksum does not match its entries "
                              "(stored %2, computed %3); the file was changed or damaged since it was saved")
                   .arg(path, stored, content.checksum));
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

// The largest description read: far more than a file of the most entries
// takes.
constexpr qint64 MaxDescriptionBytes = qint64(64) << 20;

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
    // A link (even one that leads nowhere) is never written through.
    for (const QString& name : {finalPath, path})
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            return fail(io, QStringLiteral("%1 already exists").arg(name));

    // The description: a regular file of a sensible size, never a device or
    // a pipe that reads without end.
    files::Fd descFd;
    struct stat descStat {};
    if (const int code = files::openRegular(QFile::encodeName(descPath), O_RDONLY, files::Links::Follow, &descFd,
                                            &descStat))
        return fail(io, QStringLiteral("%1: %2")
                            .arg(descPath, code == files::NotRegular ? QStringLiteral("not a regular file")
                                                                     : files::errorText(code)));
    if (descStat.st_size > MaxDescriptionBytes)
        return fail(io, QStringLiteral("%1: larger than a description can be (%2 MiB)")
                            .arg(descPath)
                            .arg(MaxDescriptionBytes >> 20));
    QFile desc;
    if (!desc.open(descFd.get(), QIODevice::ReadOnly))
        return fail(io, QStringLiteral("%1: %2").arg(descPath, desc.errorString()));
    const QByteArray json = desc.read(MaxDescriptionBytes + 1);
    if (json.size() > MaxDescriptionBytes)
        return fail(io, QStringLiteral("%1: larger than a description can be").arg(descPath));
    QVector<EntryRecord> entries;
    QString error;
    if (!parseDescription(json, entries, error))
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

int run(const QStringList& args, Io& callerIo)
{
    // Everything said on the error stream reaches a terminal.
    Io io = callerIo;
    io.err = [&callerIo](const QString& line) { callerIo.err(terminalText(line)); };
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
