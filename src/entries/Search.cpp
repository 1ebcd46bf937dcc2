#include "entries/Search.h"

#include "store/Cp1252.h"
#include "store/FixedText.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSARIN_SEARCH_AVX2 1
#endif

namespace Search {

namespace {

const Category kCategories[CategoryCount] = {
    {1, EntryField::EntryTitle, "Entry Title", "Entry Title"},
    {2, EntryField::GeneralInformation, "General Info.", "General Information"},
    {3, EntryField::UserName, "User Name", "User Name"},
    {4, EntryField::Password, "Password", "Password"},
    {5, EntryField::EMailAddress, "E-Mail", "E-Mail Address"},
    {6, EntryField::InternetUrl, "Web Page URL", "Web Page URL"},
    {7, EntryField::ApplicationPath, "Application Path", "Application Path"},
    {8, EntryField::EntryNotes, "Entry Notes", "Entry Notes"},
};

// Every byte of the code page with its case class: the lowest byte whose
// character folds to the same character under Qt's case folding. Two bytes
// compare equal without regard to case exactly when their classes are equal,
// so the records are searched as bytes and still agree with
// QString::contains(..., Qt::CaseInsensitive).
struct CaseClasses
{
    unsigned char of[256];
    char16_t folded[256];
    int members[256]; // bytes in the class of each byte

    CaseClasses()
    {
        for (int b = 0; b < 256; ++b)
            folded[b] = Cp1252::toChar(static_cast<unsigned char>(b)).toCaseFolded().unicode();
        for (int b = 0; b < 256; ++b) {
            int first = b;
            for (int o = 0; o < b; ++o) {
                if (folded[o] == folded[b]) {
                    first = o;
                    break;
                }
            }
            of[b] = static_cast<unsigned char>(first);
        }
        for (int b = 0; b < 256; ++b) {
            int n = 0;
            for (int o = 0; o < 256; ++o)
                n += of[o] == of[b];
            members[b] = n;
        }
    }

    // The class of any character, or -1 when no byte of the code page folds
    // like it (it can never occur in a record).
    int classOf(QChar c) const
    {
        const char16_t f = c.toCaseFolded().unicode();
        for (int b = 0; b < 256; ++b) {
            if (folded[b] == f)
                return of[b];
        }
        return -1;
    }

    // The bytes of a class, at most two (the first repeated when alone).
    std::array<unsigned char, 2> bytesOf(unsigned char cls) const
    {
        std::array<unsigned char, 2> out{cls, cls};
        int n = 0;
        for (int b = 0; b < 256 && n < 2; ++b) {
            if (of[b] == cls)
                out[n++] = static_cast<unsigned char>(b);
        }
        return out;
    }
};

const CaseClasses& caseClasses()
{
    static const CaseClasses classes;
    return classes;
}

#if defined(TESSARIN_SEARCH_AVX2)
// Thirty-two starting places at a time where the processor has AVX2: the
// candidates of [0, limit) whose first and last bytes fit, each handed to
// `verify`. Returns the first place `verify` accepts, or -1; `*next` is the
// first place not looked at.
template <class Verify>
__attribute__((target("avx2"))) int scanWide(const unsigned char* p, int m, int lastStart,
                                             const std::array<unsigned char, 2>& first,
                                             const std::array<unsigned char, 2>& last, int* next,
                                             Verify&& verify)
{
    const __m256i f0 = _mm256_set1_epi8(char(first[0]));
    const __m256i f1 = _mm256_set1_epi8(char(first[1]));
    const __m256i l0 = _mm256_set1_epi8(char(last[0]));
    const __m256i l1 = _mm256_set1_epi8(char(last[1]));
    int i = 0;
    for (; i + 31 <= lastStart; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + m - 1));
        const __m256i firsts = _mm256_or_si256(_mm256_cmpeq_epi8(a, f0), _mm256_cmpeq_epi8(a, f1));
        const __m256i lasts = _mm256_or_si256(_mm256_cmpeq_epi8(b, l0), _mm256_cmpeq_epi8(b, l1));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(firsts, lasts)));
        while (mask) {
            const int at = i + __builtin_ctz(mask);
            if (verify(at))
                return at;
            mask &= mask - 1;
        }
    }
    *next = i;
    return -1;
}

bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

} // namespace

const Category& category(int number)
{
    return kCategories[(number >= 1 && number <= CategoryCount) ? number - 1 : 0];
}

bool canSearch(const QString& text)
{
    return !FixedText::trimmed(text).isEmpty();
}

// ---------------------------------------------------------------- Needle

Needle::Needle(const QString& text)
{
    const CaseClasses& cc = caseClasses();
    const QString value = FixedText::trimmed(text);
    m_folded.reserve(value.size());
    for (QChar c : value) {
        const int cls = cc.classOf(c);
        if (cls < 0) {
            m_impossible = true;
            break;
        }
        m_folded.append(char(cls));
    }
    if (m_folded.isEmpty())
        return;
    const auto firstClass = static_cast<unsigned char>(m_folded.front());
    const auto lastClass = static_cast<unsigned char>(m_folded.back());
    m_first = cc.bytesOf(firstClass);
    m_last = cc.bytesOf(lastClass);
    m_simpleEnds = cc.members[firstClass] <= 2 && cc.members[lastClass] <= 2;
}

bool Needle::matchesAt(const unsigned char* at) const
{
    const unsigned char* classOf = caseClasses().of;
    const auto* n = reinterpret_cast<const unsigned char*>(m_folded.constData());
    const int m = int(m_folded.size());
    for (int j = 0; j < m; ++j) {
        if (classOf[at[j]] != n[j])
            return false;
    }
    return true;
}

bool Needle::foundIn(const char* data, int size) const
{
    if (m_impossible || m_folded.isEmpty())
        return false;
    // The text has no spaces at its ends and a space can neither begin nor
    // end it, so the padding of a field is passed over by the same scan that
    // reads its value: one pass over the field as stored.
    const int m = int(m_folded.size());
    if (size < m)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const int lastStart = size - m;
    int i = 0;
#if defined(TESSARIN_SEARCH_AVX2)
    if (m_simpleEnds && haveAvx2()) {
        if (scanWide(p, m, lastStart, m_first, m_last, &i, [this, p](int at) { return matchesAt(p + at); }) >= 0)
            return true;
    }
#endif
#if defined(__SSE2__)
    if (m_simpleEnds) {
        // Sixteen starting places at a time: a place is a candidate when its
        // byte can begin the text and the byte m-1 further on can end it.
        const __m128i f0 = _mm_set1_epi8(char(m_first[0]));
        const __m128i f1 = _mm_set1_epi8(char(m_first[1]));
        const __m128i l0 = _mm_set1_epi8(char(m_last[0]));
        const __m128i l1 = _mm_set1_epi8(char(m_last[1]));
        for (; i + 15 <= lastStart; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
            const __m128i firsts = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
            const __m128i lasts = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(firsts, lasts)));
            while (mask) {
                if (matchesAt(p + i + __builtin_ctz(mask)))
                    return true;
                mask &= mask - 1;
            }
        }
    }
#endif
    const unsigned char* classOf = caseClasses().of;
    const auto first = static_cast<unsigned char>(m_folded.front());
    for (; i <= lastStart; ++i) {
        if (classOf[p[i]] == first && matchesAt(p + i))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- entries

int categoryCode(const EntryRecord& entry, const Needle& needle)
{
    const char* bytes = entry.data();
    int code = 0;
    for (const Category& c : kCategories) {
        const FieldLayout& f = EntryField::layout(c.field);
        if (needle.foundIn(bytes + f.offset, f.width))
            code = code * 10 + c.number;
    }
    return code;
}

QVector<int> categoriesOf(int code)
{
    QVector<int> out;
    for (; code > 0; code /= 10)
        out.prepend(code % 10);
    return out;
}

QVector<Hit> findEntries(const EntryTable& table, const QString& text, const Progress& progress)
{
    QVector<Hit> hits;
    const Needle needle(text);
    if (needle.isEmpty())
        return hits;
    const int total = table.count();
    const int lastIndex = total - 1;
    int shown = -1;
    const FieldLayout& lastSearched = EntryField::layout(EntryField::ApplicationPath);
    const int searchedEnd = lastSearched.offset + lastSearched.width;
    // The count is read again each time round: whatever runs while progress
    // is shown may have shortened the table.
    for (int i = 0; i < table.count(); ++i) {
        const EntryRecord& entry = table.at(i);
        // Each record is a block of its own, where the processor's own
        // read-ahead stops: ask for the next one while this one is searched.
        if (i + 1 < table.count()) {
            const char* next = table.at(i + 1).data();
            for (int line = 0; line < searchedEnd; line += 64)
                __builtin_prefetch(next + line);
        }
        if (const int code = categoryCode(entry, needle))
            hits.append(Hit{entry.text(EntryField::EntryTitle), code});
        if (total > 2 && progress) {
            const int percent = int(qint64(i) * 100 / lastIndex);
            if (percent != shown) {
                shown = percent;
                if (!progress(percent))
                    break;
            }
        }
    }
    return hits;
}

int firstEntryTitled(const EntryTable& table, const QString& title)
{
    if (!Cp1252::canEncode(title))
        return -1;
    const QByteArray wanted = Cp1252::encode(title);
    const FieldLayout& f = EntryField::layout(EntryField::EntryTitle);
    for (int i = 0; i < table.count(); ++i) {
        int start = 0;
        int length = 0;
        const char* field = table.at(i).data() + f.offset;
        FixedText::trimRange(field, f.width, start, length);
        if (length == wanted.size() && std::memcmp(field + start, wanted.constData(), size_t(length)) == 0)
            return i;
    }
    return -1;
}

QString categoryText(const EntryTable& table, int index, int number)
{
    if (index < 0 || index >= table.count())
        return QString();
    return table.text(index, category(number).field);
}

QString resultCountText(int count)
{
    return QStringLiteral("Search Results: ") + QString::number(count) + QStringLiteral(" Entries Found");
}

} // namespace Search
