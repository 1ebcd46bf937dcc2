/*
 * Pins the stored record layout and checks two fixture files against it. Hand-written tables give
 * the name, offset and width of every header and entry field, and the first tests compare them
 * with the layout lookups and the name lookup. The fixture tests read each file and compare every
 * field with values built here. They then load the content into an InfoFile, recompute its
 * checksum, and write it back, requiring exactly the file's bytes.
 */
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"
#include "store/Records.h"
#include "TestFiles.h"

#include <QBuffer>

#include <iterator>

#include <gtest/gtest.h>

// Known answers for the stored form. The layouts below are written out by
// hand, not taken from the code; the two fixture files in tests/data are
// written by tests/data/make_fixture.py, which knows nothing of the code
// either (run it again only when the stored form itself changes).
namespace {

// One field of a fixed record: its stored name, and its byte offset and width within the 2616-byte
// record.
struct Field
{
    const char* name;
    int offset;
    int width;
};

// Offsets run on with no gap, each one the previous offset plus its width. 528 + 2088 = 2616
// closes the header record.
const Field kHeader[] = {
    {"File Title", 0, 64},
    {"File Directory", 64, 200},
    {"File Password", 264, 128},
    {"File Key", 392, 16},
    {"Save Count", 408, 8},
    {"Creation Date", 416, 32},
    {"Modification Date", 448, 32},
    {"File Checksum", 480, 48},
    {"Reserved", 528, 2088},
};

// The same holds for an entry: the last history field ends at 2488 + 128 = 2616, the same record
// size as the header.
const Field kEntry[] = {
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
};

TEST(RecordLayout, HeaderFieldsAreTheKnownOnes)
{
    static_assert(std::size(kHeader) == HeaderField::Count, "nine header fields");
    for (int i = 0; i < HeaderField::Count; ++i) {
        const FieldLayout& f = HeaderField::layout(HeaderField::Id(i));
        EXPECT_STREQ(f.name, kHeader[i].name) << "header field " << i;
        EXPECT_EQ(f.offset, kHeader[i].offset) << kHeader[i].name;
        EXPECT_EQ(f.width, kHeader[i].width) << kHeader[i].name;
    }
}

TEST(RecordLayout, EntryFieldsAreTheKnownOnes)
{
    static_assert(std::size(kEntry) == EntryField::Count, "seventeen entry fields");
    for (int i = 0; i < EntryField::Count; ++i) {
        const FieldLayout& f = EntryField::layout(EntryField::Id(i));
        EXPECT_STREQ(f.name, kEntry[i].name) << "entry field " << i;
        EXPECT_EQ(f.offset, kEntry[i].offset) << kEntry[i].name;
        EXPECT_EQ(f.width, kEntry[i].width) << kEntry[i].name;
        // byName maps each stored name back to its Id, so every name here must be distinct.
        EXPECT_EQ(EntryField::byName(QLatin1String(kEntry[i].name)), EntryField::Id(i));
    }
}

// ---- The fixture files

const QString kPassword = QStringLiteral("Fixture-Pass-7");
// What make_fixture.py derives from kPassword; pinned here so a change in the
// derivation shows as itself and not only as unreadable bytes.
const QString kKey = QStringLiteral("6d965b98110ee76f");
// This text is 44 characters long, so in the 48-wide checksum field it is followed by four spaces,
// which the raw comparison below checks.
const QString kChecksum = QStringLiteral("529DCC9F-C63D37E3-9D691B39-04D0FBAF-413F4038");

QString fixture(const char* name)
{
    // The data folder's path comes from a string-literal macro joined to the file name.
    return QStringLiteral(TESSARIN_TEST_DATA "/") + QLatin1String(name);
}

// 2088 digits cycling from 0 to 8 fill the Reserved field completely, so any shift within it would
// show.
QString reserved()
{
    QString digits;
    for (int i = 0; i < 2088; ++i)
        digits += QChar(u'0' + i % 9);
    return digits;
}

// Entry 0: each field holds its own name in angle brackets, but for these.
QString entry0(EntryField::Id f)
{
    switch (f) {
    case EntryField::EntryTitle:
        // The title mixes characters beyond Latin-1 with Latin-1 ones, so both reading and the
        // byte-for-byte write-back depend on how they are stored.
        return QStringLiteral("Caf\u00e9 \u20ac \u201cq\u201d \u2022 \u2018s\u2019 \u0160\u017d\u0178");
    case EntryField::ExpirationDate:
        return QStringLiteral("NONE");
    case EntryField::CreatedDate:
        return QStringLiteral("3/7/2026");
    case EntryField::ModifiedDate:
        return QStringLiteral("12/31/2026");
    case EntryField::EntryNotes:
        // Notes keep a CR LF and a tab, which must come back unchanged.
        return QStringLiteral("line one\r\nline two\twith a tab");
    default:
        // Every other field holds its own name, e.g. "<User Name>", found by indexing kEntry with
        // the field's Id.
        return QLatin1Char('<') + QLatin1String(kEntry[f].name) + QLatin1Char('>');
    }
}

// Entry 1: each field full to its width with its own letter.
QString entry1(EntryField::Id f)
{
    // The letter moves with the field: Entry Title is 128 A's, General Information 128 B's, and so
    // on up to Password History - 5 as 128 Q's.
    return QString(kEntry[f].width, QChar(u'A' + int(f)));
}

void expectFixtureContent(const FileContent& content, bool encrypted)
{
    const HeaderRecord& h = content.header;
    EXPECT_EQ(h.text(HeaderField::FileTitle), QStringLiteral("Fixture"));
    EXPECT_EQ(h.text(HeaderField::FileDirectory), QStringLiteral("/data/tessarin/"));
    // The plain form keeps FilePassword empty and stores "*" as its key.
    EXPECT_EQ(h.text(HeaderField::FilePassword), encrypted ? kPassword : QString());
    EXPECT_EQ(h.text(HeaderField::FileKey), encrypted ? kKey : QStringLiteral("*"));
    EXPECT_EQ(h.text(HeaderField::SaveCount), QStringLiteral("12"));
    EXPECT_EQ(h.text(HeaderField::CreationDate), QStringLiteral("March 7, 2001 - 4:05 PM"));
    EXPECT_EQ(h.text(HeaderField::ModificationDate), QStringLiteral("December 31, 2002 - 11:59 PM"));
    EXPECT_EQ(h.raw(HeaderField::FileChecksum), kChecksum.toLatin1() + "    ");
    EXPECT_EQ(h.text(HeaderField::Reserved), reserved());

    ASSERT_EQ(content.entries.size(), 2);
    for (int f = 0; f < EntryField::Count; ++f) {
        const auto id = EntryField::Id(f);
        EXPECT_EQ(content.entries[0].text(id), entry0(id)) << kEntry[f].name;
        EXPECT_EQ(content.entries[1].text(id), entry1(id)) << kEntry[f].name;
    }
    // The checksum computed while reading must equal the one stored in the header.
    EXPECT_EQ(content.checksum, kChecksum);
}

// Reads the fixture, loads it into a table and writes it back.
QByteArray roundTrip(const QString& path, const QString& keyOrStar, bool encrypted)
{
    FileContent content;
    const Error e = readFile(path, keyOrStar, content);
    EXPECT_FALSE(e) << e.description.toStdString();
    expectFixtureContent(content, encrypted);

    InfoFile file;
    file.header = content.header;
    // loadContent takes the records over, so content is not used after the move.
    EXPECT_FALSE(loadContent(file, std::move(content)));
    EXPECT_EQ(SUB_GET_CHECKSUM(file.table), kChecksum);
    EXPECT_TRUE(checksumMatches(file.header, SUB_GET_CHECKSUM(file.table)));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Writing in the same form the file was read from must reproduce the file.
    EXPECT_FALSE(writeContent(out, file.header, file.table, encrypted));
    return out.data();
}

TEST(FixtureFile, PlainFormIsReadAndWrittenBackByteForByte)
{
    const QByteArray bytes = readAll(fixture("fixture-plain.TSP"));
    // A header and two entries. Any other size means the fixture has to be made again.
    ASSERT_EQ(bytes.size(), 3 * 2616) << "run tests/data/make_fixture.py";
    FileHead head;
    ASSERT_FALSE(readHeadOfFile(fixture("fixture-plain.TSP"), head));
    EXPECT_FALSE(head.encrypted);

    const QByteArray written = roundTrip(fixture("fixture-plain.TSP"), QStringLiteral("*"), false);
    ASSERT_EQ(written.size(), bytes.size());
    // Comparing byte by byte names the first differing offset, which a whole-array comparison
    // would not.
    for (int i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(written[i], bytes[i]) << "first difference at byte " << i;
}

TEST(FixtureFile, EncryptedFormIsReadWithItsPasswordAndWrittenBackByteForByte)
{
    const QByteArray bytes = readAll(fixture("fixture-encrypted.TSP"));
    // The encrypted form adds 51 bytes to the three records.
    ASSERT_EQ(bytes.size(), 3 * 2616 + 51) << "run tests/data/make_fixture.py";
    EXPECT_EQ(deriveKey(kPassword), kKey);

    FileHead head;
    ASSERT_FALSE(readHeadOfFile(fixture("fixture-encrypted.TSP"), head));
    ASSERT_TRUE(head.encrypted);
    // The stored digest is the first 44 bytes of the file and equals passwordDigest of the derived
    // key, so checkPassword can judge a password from the head alone.
    EXPECT_EQ(head.storedDigest, bytes.left(44));
    EXPECT_EQ(head.storedDigest, passwordDigest(kKey));
    QString key;
    EXPECT_EQ(checkPassword(kPassword, head.storedDigest, &key), PasswordCheck::Accepted);
    EXPECT_EQ(key, kKey);
    // A password one character off has the right length, so it is Wrong rather than TooShort.
    EXPECT_EQ(checkPassword(QStringLiteral("Fixture-Pass-8"), head.storedDigest), PasswordCheck::Wrong);

    const QByteArray written = roundTrip(fixture("fixture-encrypted.TSP"), kKey, true);
    ASSERT_EQ(written.size(), bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(written[i], bytes[i]) << "first difference at byte " << i;
}

} // namespace
