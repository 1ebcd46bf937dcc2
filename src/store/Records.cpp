/*
 * Gives the entry and header records their field layouts, which must tile the 2616-byte record
 * exactly or the build fails, and implements FixedRecord's two ways of holding bytes: its own
 * QByteArray, or a view of one record in a RecordBlock. Borrowing records calls take() on the
 * block and every release calls letGo(), so the block knows how many records still read each slot;
 * a change first copies the bytes out, leaving the shared slot untouched. Lookups by field id or
 * name, the reserved filler and small date and path helpers follow.
 */
#include "store/Records.h"

#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/RecordBlock.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <QDateTime>
#include <QLocale>

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// The order must match EntryField::Id, since layout() indexes this array by the enum value and
// byName() returns the index of the matching name.
constexpr std::array<FieldLayout, EntryField::Count> kEntryFields = {{
    {"Entry Title", 0, 128},
    {"General Information", 128, 128},
    {"User Name", 256, 128},
    {"Password", 384, 128},
    {"Internet URL", 512, 200},
    {"E-Mail Address", 712, 128},
    {"Expiration Date", 840, 24},
    {"Entry Notes", 864, 800},
    {"Created Date", 1664, 24},
    {"Modified Date", 1688, 24},
    {"Application Path", 1712, 200},
    {"Application Parameters", 1912, 64},
    {"Password History - 1", 1976, 128},
    {"Password History - 2", 2104, 128},
    {"Password History - 3", 2232, 128},
    {"Password History - 4", 2360, 128},
    {"Password History - 5", 2488, 128},
}};

// The order must match HeaderField::Id, since HeaderField::layout() indexes this array by the enum
// value.
constexpr std::array<FieldLayout, HeaderField::Count> kHeaderFields = {{
    {"File Title", 0, 64},
    {"File Directory", 64, 200},
    {"File Password", 264, 128},
    {"File Key", 392, 16},
    {"Save Count", 408, 8},
    {"Creation Date", 416, 32},
    {"Modification Date", 448, 32},
    {"File Checksum", 480, 48},
    {"Reserved", 528, 2088},
}};

// Both layouts must tile the record exactly.
constexpr bool tiles(const FieldLayout* f, int n)
{
    // Each field must start where the previous one ended, and the last must end at Size; for the
    // entries, 2488 + 128 = 2616.
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (f[i].offset != at)
            return false;
        at += f[i].width;
    }
    return at == FixedRecord::Size;
}
static_assert(tiles(kEntryFields.data(), EntryField::Count), "entry fields must fill 2616 bytes");
static_assert(tiles(kHeaderFields.data(), HeaderField::Count), "header fields must fill 2616 bytes");

} // namespace

// fromRawData gives a view of the block's bytes without copying them; take() counts this record as
// a user so the slot is not overwritten while it reads.
FixedRecord::FixedRecord(Borrow, std::shared_ptr<RecordBlock> block, int index)
    : m_bytes(QByteArray::fromRawData(block->at(index), Size)), m_block(std::move(block)), m_index(index)
{
    m_block->take(m_index);
}

// A borrowed copy shares the same view and counts as one more user of the slot; an owning copy
// just shares the QByteArray.
FixedRecord::FixedRecord(const FixedRecord& other)
    : m_bytes(other.m_bytes), m_block(other.m_block), m_index(other.m_index)
{
    if (m_block)
        m_block->take(m_index);
}

// No take() here: the moved shared_ptr leaves other without a block, so its destructor's letGo()
// returns early and the count is unchanged.
FixedRecord::FixedRecord(FixedRecord&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_block(std::move(other.m_block)), m_index(other.m_index)
{
    other.m_index = -1;
}

// Takes other's slot before letting go of this one, so a slot both share never drops to zero users
// in between.
FixedRecord& FixedRecord::operator=(const FixedRecord& other)
{
    if (this != &other) {
        if (other.m_block)
            other.m_block->take(other.m_index);
        letGo();
        m_bytes = other.m_bytes;
        m_block = other.m_block;
        m_index = other.m_index;
    }
    return *this;
}

FixedRecord& FixedRecord::operator=(FixedRecord&& other) noexcept
{
    if (this != &other) {
        letGo();
        m_bytes = std::move(other.m_bytes);
        m_block = std::move(other.m_block);
        m_index = other.m_index;
        other.m_index = -1;
    }
    return *this;
}

FixedRecord::~FixedRecord()
{
    letGo();
}

// The view is dropped before the block is told, because the last user's letGo() overwrites the
// bytes the view points at; a record that owns its bytes keeps them.
void FixedRecord::letGo()
{
    if (!m_block)
        return;
    m_bytes = QByteArray();
    m_block->letGo(m_index);
    m_block.reset();
    m_index = -1;
}

// Compares content only, whether the bytes are owned or borrowed.
bool FixedRecord::operator==(const FixedRecord& o) const
{
    return std::memcmp(data(), o.data(), Size) == 0;
}

// trimRange gives the offset and length of the field without its leading and trailing spaces; the
// bytes come back as stored, with no decoding.
QByteArray FixedRecord::value(const FieldLayout& f) const
{
    int start = 0;
    int length = 0;
    FixedText::trimRange(data() + f.offset, f.width, start, length);
    return QByteArray(data() + f.offset + start, length);
}

QString FixedRecord::text(const FieldLayout& f) const
{
    int start = 0;
    int length = 0;
    FixedText::trimRange(data() + f.offset, f.width, start, length);
    return Cp1252::decode(data() + f.offset + start, length);
}

// The non-const data() below detaches a QByteArray still shared with copies or with blank(), so
// writing one field never changes another record's bytes.
void FixedRecord::setRaw(const FieldLayout& f, const QByteArray& value)
{
    if (m_block) {
        // A change takes a copy of its own; the block's bytes stay with the
        // records still reading them.
        QByteArray own(data(), Size);
        letGo();
        m_bytes = std::move(own);
    }
    FixedText::store(m_bytes.data() + f.offset, f.width, value);
}

void FixedRecord::setText(const FieldLayout& f, const QString& value)
{
    setRaw(f, Cp1252::encode(value));
}

// isDetached() is true only when no other QByteArray shares the buffer.
void FixedRecord::wipe()
{
    // Only this record's own copy: a shared buffer is someone else's to wipe
    // (a block's record is overwritten by the last record letting go).
    if (m_block)
        letGo();
    else if (m_bytes.isDetached())
        OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size()));
    // Shares the static blank bytes again; the next change detaches from them.
    m_bytes = blank();
}

const QByteArray& FixedRecord::blank()
{
    static const QByteArray spaces(Size, ' ');
    return spaces;
}

// at() throws std::out_of_range for an id outside the table, Count included.
const FieldLayout& EntryField::layout(Id id)
{
    return kEntryFields.at(size_t(id));
}

// An exact, case-sensitive match against the given names.
EntryField::Id EntryField::byName(const QString& name)
{
    for (int i = 0; i < Count; ++i) {
        if (name == QLatin1String(kEntryFields[size_t(i)].name))
            return Id(i);
    }
    return Count;
}

const FieldLayout& HeaderField::layout(Id id)
{
    return kHeaderFields.at(size_t(id));
}

// Fills 2088 digits from pools of 256 random bytes; a pool yields about 252 digits, so roughly
// nine pools are drawn. A failing RAND_bytes throws instead of leaving the filler short.
QByteArray HeaderRecord::newReservedFiller()
{
    const int width = HeaderField::layout(HeaderField::Reserved).width;
    QByteArray out;
    out.reserve(width);
    unsigned char pool[256];
    while (out.size() < width) {
        if (RAND_bytes(pool, sizeof pool) != 1)
            throw std::runtime_error("the system's random source failed");
        for (unsigned char b : pool) {
            // 252 = 28 * 9: rejecting the rest keeps the nine digits equally likely.
            if (b < 252 && out.size() < width)
                out.append(char('0' + b % 9));
        }
    }
    return out;
}

QString widenedShortDateFormat()
{
    // Only when no "yyyy" is present is every "yy" widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString headerDateText(const QDateTime& when)
{
    // The pattern is fixed, but month names and the AM/PM text come from the current locale.
    return QLocale().toString(when, QStringLiteral("MMMM d, yyyy - h:mm AP"));
}

bool hasInfoFileExtension(const QString& path)
{
    // right(4) returns the whole string when it is shorter, so "x.tsp" matches but "x.tsp.bak"
    // does not.
    return path.right(4).toUpper() == QLatin1String(".TSP");
}
