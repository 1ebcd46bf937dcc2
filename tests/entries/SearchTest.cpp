/*
 * Checks the entry search. Needle holds the trimmed text and finds it literally, ignoring case, in
 * a field's code page bytes. categoryCode writes the digits of the matching field categories in
 * order, and findEntries walks a table with a progress callback that can stop it. Case handling is
 * compared with Qt's case-insensitive contains, both exhaustively over all byte pairs and on
 * random fields.
 */
#include "entries/Search.h"

#include "store/Cp1252.h"
#include "EntryBuilders.h"

#include <gtest/gtest.h>

#include <random>

namespace {

EntryRecord entryWith(EntryField::Id field, const QString& text, const QString& title = QStringLiteral("Title"))
{
    // A default entry titled Title with one field overwritten.
    EntryRecord r = makeEntry(title, QString());
    r.setText(field, text);
    return r;
}

TEST(Search, CategoryCodesNameTheMatchingFieldsInOrder)
{
    EntryRecord all = makeEntry(QStringLiteral("Bank"), QStringLiteral("my-BANK-pin"),
                                QStringLiteral("NONE"), QStringLiteral("call the bank"));
    // Holds xbankx in all eight searched fields.
    EntryRecord every;
    const EntryField::Id searched[] = {EntryField::EntryTitle,    EntryField::GeneralInformation,
                                       EntryField::UserName,      EntryField::Password,
                                       EntryField::EMailAddress,  EntryField::InternetUrl,
                                       EntryField::ApplicationPath, EntryField::EntryNotes};
    for (EntryField::Id f : searched)
        every.setText(f, QStringLiteral("xbankx"));
    EntryRecord elsewhere = makeEntry(QStringLiteral("Other"), QString(), QStringLiteral("bank"));
    elsewhere.setText(EntryField::PasswordHistory1, QStringLiteral("bank"));
    elsewhere.setText(EntryField::ApplicationParameters, QStringLiteral("bank"));
    elsewhere.setText(EntryField::CreatedDate, QStringLiteral("bank"));

    struct Case {
        const char* what;
        EntryRecord entry;
        int code;
    };
    // Codes list matching categories as decimal digits, lowest first: title 1, general information
    // 2, user name 3, password 4, e-mail 5, web address 6, associated file 7, notes 8. So title,
    // password and notes give 148.
    const Case cases[] = {
        {"title, password and notes", all, 148},
        {"every searched field", every, 12345678},
        {"notes only", entryWith(EntryField::EntryNotes, QStringLiteral("BaNk")), 8},
        {"e-mail is 5, web address 6",
         [] {
             EntryRecord r = entryWith(EntryField::EMailAddress, QStringLiteral("me@bank.example"));
             r.setText(EntryField::InternetUrl, QStringLiteral("https://bank.example"));
             return r;
         }(),
         56},
        {"associated file", entryWith(EntryField::ApplicationPath, QStringLiteral("/opt/bank/run")), 7},
        {"expiration, history, parameters and dates are not searched", elsewhere, 0},
    };
    const Search::Needle needle(QStringLiteral("bank"));
    for (const Case& c : cases)
        EXPECT_EQ(Search::categoryCode(c.entry, needle), c.code) << c.what;

    // categoriesOf splits a code back into its digits; 0 gives none.
    EXPECT_EQ(Search::categoriesOf(148), (QVector<int>{1, 4, 8}));
    EXPECT_EQ(Search::categoriesOf(0), QVector<int>());
}

TEST(Search, TheTextIsLiteralTrimmedAndMayFillTheWholeBox)
{
    struct Case {
        const char* text;
        const char* field;
        bool found;
    };
    // Wildcard, class and backslash texts are matched as plain characters: * finds only a literal
    // star and a?c only a?c.
    const Case cases[] = {
        {"*", "a*b", true},       {"*", "ab", false},        {"a?c", "abc", false},
        {"a?c", "xA?Cx", true},   {"[ab]", "a", false},      {"[ab]", "x[AB]", true},
        {"\\d", "5", false},      {"c:\\d", "C:\\D", true},  {".*", "anything", false},
        {"  bank  ", "BANK", true}, // the box's text is trimmed
        {"a b", "xA Bx", true},   {"ab", "a b", false},
    };
    for (const Case& c : cases) {
        const Search::Needle needle(QString::fromLatin1(c.text));
        EXPECT_EQ(needle.foundIn(QByteArray(c.field)), c.found) << c.text << " in " << c.field;
    }

    // 64 characters, the box's limit, found at the very end of a full field.
    const QString longest = QString(63, QLatin1Char('q')) + QLatin1Char('Z');
    // A 128-byte field with the match filling its last 64 bytes.
    QByteArray field(128 - 64, 'x');
    field += QByteArray(63, 'Q') + 'z';
    EXPECT_TRUE(Search::Needle(longest).foundIn(field));
    // Changing the final byte breaks the match, which shows the last byte is compared.
    field[127] = 'y';
    EXPECT_FALSE(Search::Needle(longest).foundIn(field));

    // Spaces only: nothing to look for.
    EXPECT_FALSE(Search::canSearch(QStringLiteral("   ")));
    EXPECT_TRUE(Search::canSearch(QStringLiteral(" a ")));
    // A needle of spaces alone finds nothing, even in spaces.
    EXPECT_FALSE(Search::Needle(QStringLiteral("   ")).foundIn(QByteArray("     ")));
}

// The byte search must agree with Qt's own case-insensitive comparison for
// every character of the code page.
TEST(Search, IgnoresCaseExactlyAsQtDoes)
{
    // Each byte as a one-character needle is tried against each byte as a field; the space is
    // skipped because it trims to nothing.
    for (int n = 0; n < 256; ++n) {
        const QChar nc = Cp1252::toChar(static_cast<unsigned char>(n));
        if (nc == QLatin1Char(' '))
            continue;
        const Search::Needle needle{QString(nc)};
        for (int h = 0; h < 256; ++h) {
            const QChar hc = Cp1252::toChar(static_cast<unsigned char>(h));
            const bool qt = QString(hc).contains(QString(nc), Qt::CaseInsensitive);
            ASSERT_EQ(needle.foundIn(QByteArray(1, char(h))), qt) << "needle " << n << " hay " << h;
        }
    }
}

// Fields of a few letters in both cases, searched at every length and
// position, so matches fall on every place of the sixteen-byte steps.
TEST(Search, FindsWhatQtFindsInRandomFields)
{
    // Letters whose case forms are separate code page bytes, plus a space that can land at a
    // needle's edge and be trimmed away.
    const QString letters = QStringLiteral("aAbBéÉšŠÿŸ ");
    // A fixed seed makes every run the same.
    std::mt19937 gen(11);
    const auto pick = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += letters.at(int(gen() % uint(letters.size())));
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const QString hay = pick(int(gen() % 120));
        QString needle = pick(1 + int(gen() % 5)).trimmed();
        if (needle.isEmpty())
            continue;
        QByteArray field = Cp1252::encode(hay);
        // Trailing spaces are added to the bytes but not to hay, so this padding must change no
        // result.
        field.append(QByteArray(int(gen() % 20), ' '));
        const bool qt = hay.contains(needle, Qt::CaseInsensitive);
        ASSERT_EQ(Search::Needle(needle).foundIn(field), qt) << hay.toStdString() << " / " << needle.toStdString();
    }
}

TEST(Search, FindsEntriesInTableOrderWithProgress)
{
    EntryTable table;
    // Row 0's title trims to Mail and its notes hold Secret, code 8; row 2 matches in its
    // password, code 4; row 3 in its title, code 1; Bank matches nothing.
    table.append(makeEntry(QStringLiteral("  Mail  "), QString(), QStringLiteral("NONE"), QStringLiteral("Secret")));
    table.append(makeEntry(QStringLiteral("Bank"), QString()));
    table.append(makeEntry(QStringLiteral("Mail"), QStringLiteral("SECRET")));
    table.append(makeEntry(QStringLiteral("secret place"), QString()));

    QVector<int> percents;
    const QVector<Search::Hit> hits = Search::findEntries(table, QStringLiteral("secret"), [&](int p) {
        percents << p;
        return true;
    });
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0].title, QStringLiteral("Mail"));
    EXPECT_EQ(hits[0].code, 8);
    EXPECT_EQ(hits[1].title, QStringLiteral("Mail")); // the same title twice: two rows
    EXPECT_EQ(hits[1].code, 4);
    EXPECT_EQ(hits[2].code, 1);
    // Four entries give four reports, 100 * i / 3 for i from 0 to 3.
    EXPECT_EQ(percents, (QVector<int>{0, 33, 66, 100}));

    // Stopped after the first entry: what was found stays.
    EXPECT_EQ(Search::findEntries(table, QStringLiteral("secret"), [](int) { return false; }).size(), 1);

    // Two entries or fewer show no progress; an empty file finds nothing.
    EntryTable two;
    two.append(makeEntry(QStringLiteral("a")));
    two.append(makeEntry(QStringLiteral("b")));
    bool called = false;
    // The callback sets called and returns true, so any call would show.
    Search::findEntries(two, QStringLiteral("a"), [&](int) { return called = true; });
    EXPECT_FALSE(called);
    // An empty table without a callback returns no hits.
    EXPECT_TRUE(Search::findEntries(EntryTable(), QStringLiteral("a")).isEmpty());
}

TEST(Search, DetailsComeFromTheFirstEntryWithTheTitle)
{
    EntryTable table;
    table.append(makeEntry(QStringLiteral("bank"), QStringLiteral("lower")));
    table.append(makeEntry(QStringLiteral("Bank"), QStringLiteral("first")));
    table.append(makeEntry(QStringLiteral("Bank"), QStringLiteral("second")));

    // Titles match case-sensitively and the first of equal titles wins; -1 means no match.
    EXPECT_EQ(Search::firstEntryTitled(table, QStringLiteral("Bank")), 1);
    EXPECT_EQ(Search::firstEntryTitled(table, QStringLiteral("Gone")), -1);
    // Row 1's password, category 4.
    EXPECT_EQ(Search::categoryText(table, 1, 4), QStringLiteral("first"));
    EXPECT_EQ(QString::fromLatin1(Search::category(4).heading), QStringLiteral("Password"));
    EXPECT_EQ(QString::fromLatin1(Search::category(2).heading), QStringLiteral("General Information"));
    // A category carries a full heading and a shorter caption.
    EXPECT_EQ(QString::fromLatin1(Search::category(2).caption), QStringLiteral("General Info."));
    EXPECT_EQ(Search::resultCountText(1), QStringLiteral("Search Results: 1 Entries Found"));
}

} // namespace
