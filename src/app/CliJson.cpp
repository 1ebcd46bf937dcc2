#include "app/CliJson.h"

#include "store/Cp1252.h"
#include "store/FixedText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace Cli {

namespace {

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
        const char* rec = entries.at(i).data();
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

} // namespace

void writeDumpJson(const QString& form, const HeaderRecord& header, const QVector<EntryRecord>& entries,
                   const QString& computed, bool match, const std::function<void(const QByteArray&)>& sink)
{
    static const QVector<HeaderField::Id> headerOrder =
        byName<HeaderField::Id, HeaderField::Count>(HeaderField::layout);

    JsonText j(sink);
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
            sink(piece);
            OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        }
    }

    j.raw("    ],\n");
    j.key(1, "form");
    j.text(form);
    j.raw(",\n");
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


} // namespace Cli
