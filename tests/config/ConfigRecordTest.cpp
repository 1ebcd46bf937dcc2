/*
 * Checks the fixed 2270-byte layout that CONFIG_RECORD encodes to and decodes from. The test's own
 * table gives each default's offset, kind and width, and the test reads the bytes directly instead
 * of going through the decoder. Other cases check that the field layout table has no gaps, that
 * odd values round-trip unchanged or cut to their field width, that a short input is refused, and
 * how shortcut slots count as in use.
 */
#include "config/ConfigRecord.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Long is a 4-byte and Integer a 2-byte little-endian signed number. Text is a fixed-width field
// padded with spaces.
enum Kind { Long, Integer, Text };

struct Expected
{
    int offset;
    Kind kind;
    qint32 number; // Long and Integer
    // For Text, the expected bytes are this text padded with spaces to width.
    const char* text;
    int width;
};

// Every default at its offset, written out independently of the encoder's own
// table.
const Expected defaults[] = {
    {0, Long, 1, nullptr, 4},      {4, Long, 1, nullptr, 4},      {8, Long, 5, nullptr, 4},
    {12, Long, 1, nullptr, 4},     {16, Long, 2, nullptr, 4},     {20, Long, 1, nullptr, 4},
    {24, Long, 2, nullptr, 4},     {28, Long, 0, nullptr, 4},     {32, Long, 60, nullptr, 4},
    {36, Long, 0, nullptr, 4},     {40, Text, 0, "*", 16},        {56, Integer, 0, nullptr, 2},
    {58, Text, 0, "< None >", 200}, {258, Long, 0, nullptr, 4},   {262, Long, 0, nullptr, 4},
    {266, Long, 1, nullptr, 4},    {270, Long, 1, nullptr, 4},    {274, Long, 1, nullptr, 4},
    {278, Long, 1, nullptr, 4},    {282, Long, 1, nullptr, 4},    {286, Long, 0, nullptr, 4},
    {290, Long, 1, nullptr, 4},    {294, Long, 0, nullptr, 4},    {298, Long, 1, nullptr, 4},
    {302, Long, 1, nullptr, 4},    {306, Long, 0, nullptr, 4},    {310, Long, 0, nullptr, 4},
    {314, Text, 0, "-", 200},
    {650, Integer, 0, nullptr, 2}, {652, Integer, 0, nullptr, 2}, {654, Integer, -1, nullptr, 2},
    {656, Integer, 0, nullptr, 2}, {658, Integer, 0, nullptr, 2}, {660, Integer, -1, nullptr, 2},
    {662, Long, 0, nullptr, 4},    {666, Long, 6, nullptr, 4},    {670, Text, 0, "", 24},
    {694, Long, 0, nullptr, 4},    {698, Long, 0, nullptr, 4},
    {702, Text, 0, "", 200},       {902, Text, 0, "", 200},       {1102, Text, 0, "", 200},
    {1302, Text, 0, "", 200},      {1502, Text, 0, "", 200},
    {1702, Text, 0, "Empty", 48},  {1750, Text, 0, "Empty", 48},  {1798, Text, 0, "Empty", 48},
    {1846, Text, 0, "Empty", 48},  {1894, Text, 0, "Empty", 48},
    {1942, Text, 0, "<Extra Parameters>", 64}, {2006, Text, 0, "<Extra Parameters>", 64},
    {2070, Text, 0, "<Extra Parameters>", 64}, {2134, Text, 0, "<Extra Parameters>", 64},
    {2198, Text, 0, "<Extra Parameters>", 64},
    {2262, Long, 1, nullptr, 4},   {2266, Long, 1, nullptr, 4},
};

TEST(ConfigRecord, DefaultsSitAtTheirOffsetsWithReservedStretches)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    const QByteArray bytes = config.encode();
    // The last field starts at 2266 and is 4 bytes wide, so it ends at 2270.
    ASSERT_EQ(bytes.size(), 2270);

    for (const Expected& e : defaults) {
        SCOPED_TRACE(e.offset);
        const char* at = bytes.constData() + e.offset;
        switch (e.kind) {
        case Long:
            EXPECT_EQ(qFromLittleEndian<qint32>(at), e.number);
            break;
        case Integer:
            EXPECT_EQ(qFromLittleEndian<qint16>(at), e.number);
            break;
        case Text:
            // Padding is spaces, not NULs, so "*" fills its 16-byte field as the star followed by
            // 15 spaces.
            EXPECT_EQ(QByteArray(at, e.width), QByteArray(e.text).leftJustified(e.width, ' '));
            break;
        }
    }
    // The 200-byte text at 314 ends at 514. From there, 128 spaces and then 8 NUL bytes fill the
    // gap up to the field at 650.
    EXPECT_EQ(bytes.mid(514, 128), QByteArray(128, ' '));
    EXPECT_EQ(bytes.mid(642, 8), QByteArray(8, '\0'));
}

TEST(ConfigRecord, LayoutCoversTheRecordWithoutGaps)
{
    int next = 0;
    for (const ConfigFieldLayout& f : configFieldLayouts()) {
        EXPECT_EQ(f.offset, next) << f.name;
        // Each field must start exactly where the one before it ended, so gaps and overlaps both
        // fail, and the last field must end at Size.
        next = f.offset + f.width;
    }
    EXPECT_EQ(next, CONFIG_RECORD::Size);
}

TEST(ConfigRecord, ValuesSurviveEncodingUnchangedOrCutToWidth)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    // Out-of-range values pass through untouched; the consumers decide.
    config.AUTO_SAVE_MINUTES = 0;
    config.GEN_LENGTH = -7;
    config.WINDOW_LEFT = -123456;
    config.AUTO_LOCK_ON = 2;
    config.GEN_UPPER = -1;
    config.BACKUP = 32767;
    config.GEN_EXCLUDE = QStringLiteral("abcdefghijklmnopqrstuvwx"); // all 24 characters
    // 250 characters into the 200-byte field at offset 58. It comes back as the first 200.
    config.BACKUP_DIR = QString(250, QLatin1Char('d'));
    // The spaces around the path are dropped on the way through the record, and the é survives.
    config.LAST_FILE = QStringLiteral("  /home/u/caf\u00e9 & co.TSP  ");
    config.SHORTCUT_TEXT_5 = QStringLiteral("Mail \u20ac");
    // The encoder must not mistake a longer value for the next field.
    config.CONFIG_PASSWORD = QStringLiteral("0123456789abcdefXYZ");

    CONFIG_RECORD back;
    ASSERT_TRUE(back.decode(config.encode()));
    EXPECT_EQ(back.AUTO_SAVE_MINUTES, 0);
    EXPECT_EQ(back.GEN_LENGTH, -7);
    EXPECT_EQ(back.WINDOW_LEFT, -123456);
    EXPECT_EQ(back.AUTO_LOCK_ON, 2);
    EXPECT_EQ(back.GEN_UPPER, -1);
    EXPECT_EQ(back.BACKUP, 32767);
    EXPECT_EQ(back.GEN_EXCLUDE, config.GEN_EXCLUDE);
    EXPECT_EQ(back.BACKUP_DIR, QString(200, QLatin1Char('d')));
    EXPECT_EQ(back.LAST_FILE, QStringLiteral("/home/u/caf\u00e9 & co.TSP"));
    EXPECT_EQ(back.SHORTCUT_TEXT_5, QStringLiteral("Mail \u20ac"));
    // 19 characters into the 16-byte field at offset 40: "XYZ" is cut.
    EXPECT_EQ(back.CONFIG_PASSWORD, QStringLiteral("0123456789abcdef"));
    // Fields that were not set keep their defaults through the round trip.
    EXPECT_EQ(back.SHORTCUT_PARAMS_1, QStringLiteral("<Extra Parameters>"));
    EXPECT_EQ(back.TOOL_TIPS, 1);

    const QByteArray bytes = config.encode();
    // Byte 55 is the last of the 16 bytes at 40, the 16th character "f".
    EXPECT_EQ(bytes.at(40 + 15), 'f');
    // 32767 in little-endian order puts 0xff first at offset 56, right after the cut password and
    // not overwritten by "XYZ".
    EXPECT_EQ(bytes.at(56), '\xff'); // BACKUP low byte follows the cut password
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(1894 + 5)), 0x80u); // the euro sign in Windows-1252
}

TEST(ConfigRecord, DecodeRefusesAShortRecordAndKeepsTheOldValues)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    const CONFIG_RECORD before = config;
    // 2269 bytes, one fewer than a record. Decode fails and leaves every field as it was.
    EXPECT_FALSE(config.decode(QByteArray(2269, '\x01')));
    EXPECT_EQ(config, before);
}

TEST(ConfigRecord, ShortcutSlotIsInUseUnlessItsDescriptionIsEmpty)
{
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    config.SHORTCUT_TEXT_2 = QStringLiteral("Editor");
    // With the spaces trimmed, this equals the "Empty" default, so the slot counts as unused.
    config.SHORTCUT_TEXT_3 = QStringLiteral("  Empty ");
    config.SHORTCUT_TEXT_4 = QStringLiteral("empty");
    EXPECT_FALSE(shortcutInUse(config, 1));
    EXPECT_TRUE(shortcutInUse(config, 2));
    EXPECT_FALSE(shortcutInUse(config, 3));
    EXPECT_TRUE(shortcutInUse(config, 4)); // the sentinel is compared exactly
    // Slot 6 lies past the last of the "Empty" description fields in the defaults table and is
    // reported as not in use.
    EXPECT_FALSE(shortcutInUse(config, 6));
}

} // namespace
