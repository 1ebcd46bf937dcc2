/*
 * Checks the text layer that the record format rests on. The single-byte code page must map all
 * 256 bytes to distinct characters and back, and its 0x80–0x9F range must match a written-out
 * table. Characters outside the code page are refused or written as '?'. Fixed-width fields are
 * padded or cut with spaces and trimmed of spaces alone, records place fields at fixed byte
 * offsets, and the header helpers check extensions, format dates and build the reserved filler.
 */
#include "store/Cp1252.h"
#include "store/FixedText.h"
#include "store/Records.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Decoding every byte value and encoding the result must give back the same 256 bytes.
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
    // Distinct bytes give distinct characters.
    EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256);
}

// The code page's table for 0x80..0x9F, written out from the standard; the
// five codes it leaves undefined keep the C1 control of the same value.
TEST(Cp1252, UpperControlRangeIsTheStandardTable)
{
    const char16_t standard[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    };
    for (int i = 0; i < 32; ++i) {
        const int byte = 0x80 + i;
        const QChar c(standard[i]);
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
        // Each byte is checked four ways: byte to character and back, then as one-element strings
        // in both directions.
        EXPECT_EQ(Cp1252::toChar(static_cast<unsigned char>(byte)).unicode(), c.unicode());
        EXPECT_EQ(Cp1252::toByte(c), byte);
        EXPECT_EQ(Cp1252::decode(QByteArray(1, char(byte))), QString(c));
        EXPECT_EQ(Cp1252::encode(QString(c)), QByteArray(1, char(byte)));
    }
}

TEST(Cp1252, MapsTheSpecialRangeAndRefusesTheRest)
{
    EXPECT_EQ(Cp1252::toChar(0x80), QChar(0x20AC));
    EXPECT_EQ(Cp1252::toChar(0x95), QChar(0x2022));
    EXPECT_EQ(Cp1252::toChar(0x81), QChar(0x0081));
    EXPECT_EQ(Cp1252::toByte(QChar(0x2022)), 0x95);
    EXPECT_EQ(Cp1252::toByte(QChar(0x00E9)), 0xE9);
    // A character with no byte in the code page gives -1.
    EXPECT_EQ(Cp1252::toByte(QChar(0x0100)), -1);
    EXPECT_TRUE(Cp1252::canEncode(QStringLiteral("Grüße € “quoted”")));
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("日本")));
    // canEncode refuses a whole string that has any unmappable character, while encode still
    // writes it, putting '?' in place of each character it cannot map.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a日b")), QByteArray("a?b"));
}

TEST(FixedText, FitAndTrim)
{
    // fit pads a short value with spaces up to width and cuts a long one: "abc" at width 5 gains
    // two spaces, and "abcdef" at width 4 loses "ef".
    struct Case {
        QByteArray value;
        int width;
        QByteArray stored;
    } cases[] = {
        {"abc", 5, "abc  "},
        {"abcdef", 4, "abcd"},
        {"", 3, "   "},
        {"abcd", 4, "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedText::fit(c.value, c.width), c.stored) << c.value.constData();

    // Only the space character is trimmed.
    EXPECT_EQ(FixedText::trimmed(QByteArray("  a b \t\r\n  ")), QByteArray("a b \t\r\n"));
    EXPECT_EQ(FixedText::trimmed(QStringLiteral("\ta  ")), QStringLiteral("\ta"));
    // A string made only of spaces trims to an empty string.
    EXPECT_EQ(FixedText::trimmed(QStringLiteral("    ")), QString());
}

TEST(Records, EntryFieldsSitAtTheirOffsets)
{
    EntryRecord r;
    r.setText(EntryField::Password, QStringLiteral("secret"));
    r.setText(EntryField::PasswordHistory5, QStringLiteral("oldest"));
    // An entry record is 2616 bytes long; the password field starts at byte 384 and the fifth
    // history field at byte 2488.
    EXPECT_EQ(r.bytes().size(), 2616);
    EXPECT_EQ(r.bytes().mid(384, 6), QByteArray("secret"));
    EXPECT_EQ(r.bytes().mid(2488, 6), QByteArray("oldest"));
    EXPECT_EQ(EntryField::layout(EntryField::EntryNotes).offset, 864);
    EXPECT_EQ(EntryField::byName(QStringLiteral("E-Mail Address")), EntryField::EMailAddress);
    EXPECT_EQ(EntryField::byName(QStringLiteral("nope")), EntryField::Count);

    // A title of exactly 128 characters fills the field; longer is cut.
    const QString t128(128, QLatin1Char('x'));
    r.setText(EntryField::EntryTitle, t128 + QStringLiteral("yy"));
    EXPECT_EQ(r.text(EntryField::EntryTitle), t128);
    // Byte 128 is the first byte of the user name field, which must still hold its space padding.
    EXPECT_EQ(r.bytes().at(128), ' ') << "the next field is untouched";
    r.setText(EntryField::UserName, QStringLiteral("  padded  "));
    EXPECT_EQ(r.text(EntryField::UserName), QStringLiteral("padded"));
    // text trims the padding, but raw returns the full 128-byte field.
    EXPECT_EQ(r.raw(EntryField::UserName).size(), 128);
}

TEST(Records, HeaderPathExtensionAndDates)
{
    HeaderRecord h;
    h.setText(HeaderField::FileTitle, QStringLiteral("Bank"));
    h.setText(HeaderField::FileDirectory, QStringLiteral("/home/ann/data/"));
    // The header keeps the directory and the title apart, and joining them gives the file's path
    // without its extension.
    EXPECT_EQ(h.text(HeaderField::FileDirectory) + h.text(HeaderField::FileTitle), QStringLiteral("/home/ann/data/Bank"));
    EXPECT_EQ(HeaderField::layout(HeaderField::Reserved).offset, 528);

    struct Ext {
        const char* path;
        bool ok;
    } exts[] = {{"bank.tsp", true}, {"/x/BANK.TsP", true}, {"bank.tsp.bak", false}, {"tsp", false}, {"", false}};
    for (const Ext& e : exts)
        EXPECT_EQ(hasInfoFileExtension(QLatin1String(e.path)), e.ok) << e.path;

    EXPECT_EQ(headerDateText(QDateTime(QDate(2001, 3, 7), QTime(16, 5))), QStringLiteral("March 7, 2001 - 4:05 PM"));
    // Dates use a 12-hour clock, so half past midnight shows as 12:30 AM.
    EXPECT_EQ(headerDateText(QDateTime(QDate(2002, 12, 31), QTime(0, 30))), QStringLiteral("December 31, 2002 - 12:30 AM"));

    // The reserved filler is 2088 bytes, each a digit from 0 to 8, and two calls must not give the
    // same filler.
    const QByteArray filler = HeaderRecord::newReservedFiller();
    ASSERT_EQ(filler.size(), 2088);
    for (char c : filler)
        ASSERT_TRUE(c >= '0' && c <= '8');
    EXPECT_NE(filler, HeaderRecord::newReservedFiller());
}

} // namespace
