// The strong file form on disk: both forms read back what was saved at the
// sizes that matter, every part of a strong file is covered by its tag, the
// head keeps nothing of the password, and the classic form is read and
// written exactly as before through the same entry points.
#include "store/InfoFile.h"

#include "store/Clock.h"
#include "store/KeyDerivation.h"
#include "store/StrongFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every save and every new file in this test file reads the time from a fixed clock at this
// instant, so the dates written into the header are the same on each run.
const QDateTime kNow(QDate(2026, 12, 14), QTime(2, 5));
const QString kPassword = QStringLiteral("Strong-Pass-31");
// The cheapest cost: the tests exercise the form, not the derivation's time.
const StrongCrypto::Argon2Params kCheap = StrongCrypto::cheapestParams();

// Builds an entry whose title, user name and password each carry i, so every entry's bytes differ
// and the leak test can look for "Entry 1" and "pw-1-secret" in the saved file; the notes keep a
// CR LF pair that must survive the round trip.
EntryRecord entry(int i)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg(i));
    r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
    r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
    r.setText(EntryField::EntryNotes, QStringLiteral("line one\r\nline two"));
    return r;
}

// Starts a new file in dir under kPassword, appends the entries and, when strong is set, switches
// it to the strong form at the cheapest cost; nothing is written to disk until save is called.
InfoFile makeFile(const QString& dir, int entries, bool strong)
{
    InfoFile f;
    initNewFile(f, dir, QStringLiteral("Vault"), kPassword, true, FixedClock(kNow));
    for (int i = 0; i < entries; ++i)
        f.table.append(entry(i));
    if (strong)
        useStrongForm(f, kCheap);
    return f;
}

void save(InfoFile& f)
{
    // Saves encrypted exactly when the header has a password; a failure is reported with the
    // error's own description text.
    const Error e = SUB_ENCRYPT(f, f.header.hasPassword(), FixedClock(kNow));
    ASSERT_FALSE(e) << e.description.toStdString();
}

// Compares byte for byte: the header, then each table slot in order, then the checksum that was
// read against the saved header. The count is asserted first, so the loop never indexes past the
// end of either side.
void expectSameContent(const InfoFile& saved, const FileContent& read)
{
    EXPECT_EQ(read.header.bytes(), saved.header.bytes());
    ASSERT_EQ(read.entries.size(), saved.table.slotCount());
    for (int i = 0; i < read.entries.size(); ++i)
        ASSERT_EQ(read.entries[i].bytes(), saved.table.at(i).bytes()) << "entry " << i;
    EXPECT_TRUE(checksumMatches(saved.header, read.checksum));
}

struct Size
{
    int entries;
    bool strong;
};

class StrongFileRoundTrip : public ::testing::TestWithParam<Size>
{
};

// Saves one file, checks its size and head against what its form predicts, reads it back with the
// password, and reloads the content into a new file, which must keep the same form.
TEST_P(StrongFileRoundTrip, ReadsBackWhatWasSaved)
{
    const Size p = GetParam();
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), p.entries, p.strong);
    save(f);

    const QByteArray bytes = readAll(f.path);
    // There is one fixed record per table slot plus one for the header, so a single entry gives 2
    // × FixedRecord::Size.
    const qint64 records = qint64(f.table.slotCount() + 1) * FixedRecord::Size;
    FileHead head;
    ASSERT_FALSE(readHeadOfFile(f.path, head));
    EXPECT_TRUE(head.encrypted);
    EXPECT_EQ(head.strong, p.strong);
    if (p.strong) {
        // Strong files seal records in pieces of at most 25, each with its own tag, so the count
        // is rounded up: 1 record or 25 records make one piece, and 26 records make two.
        const int pieces = (f.table.slotCount() + 1 + 24) / 25;
        // The file holds the head, the records and one tag per piece, with nothing else.
        EXPECT_EQ(bytes.size(), StrongFile::HeadSize + records + StrongCrypto::TagBytes * pieces);
        EXPECT_EQ(StrongFile::recordsIn(bytes.size()), f.table.slotCount() + 1);
        // The strong head keeps no password digest; only the sealed records can tell whether the
        // password was right.
        EXPECT_TRUE(head.storedDigest.isEmpty());
        EXPECT_EQ(head.strongHead.params, kCheap);
    } else {
        // The classic form ends with 2 bytes after its records, and its head stores a digest of
        // the key derived from the password.
        EXPECT_EQ(bytes.size(), InfoFormat::HeadSize + records + 2);
        EXPECT_EQ(head.storedDigest, passwordDigest(deriveKey(kPassword)));
    }

    FileContent content;
    QString key;
    // The typed password is derived and handed back through the last argument; in both forms it
    // must equal deriveKey of the same password.
    const Error e = readFileWithPassword(f.path, kPassword, content, nullptr, &key);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(key, deriveKey(kPassword));
    EXPECT_EQ(content.form, p.strong ? FileForm::Strong : FileForm::Classic);
    expectSameContent(f, content);

    InfoFile reopened;
    // loadContent takes the read content by move; afterwards the reopened file must remember its
    // form, and for the strong form its cost, so that the next save keeps both.
    ASSERT_FALSE(loadContent(reopened, std::move(content)));
    EXPECT_EQ(savesStrong(reopened), p.strong);
    if (p.strong) {
        EXPECT_EQ(reopened.strongParams, kCheap);
    }
}

// Each form is run with no entries, with one entry and with a full table; the name generator gives
// names such as Classic0 or Strong1, so a failure names its own case.
INSTANTIATE_TEST_SUITE_P(BothForms, StrongFileRoundTrip,
                         ::testing::Values(Size{0, false}, Size{1, false}, Size{EntryTable::MaxEntries, false},
                                           Size{0, true}, Size{1, true}, Size{EntryTable::MaxEntries, true}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return (i.param.strong ? std::string("Strong") : std::string("Classic"))
                                 + std::to_string(i.param.entries);
                         });

TEST(StrongFile, EachSaveHasANewSaltAndNonceAndNothingOfThePasswordInTheClear)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 3, true);
    save(f);
    const QByteArray first = readAll(f.path);
    save(f);
    const QByteArray second = readAll(f.path);

    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first.left(32), second.left(32)); // fixed text, version, cost
    // Bytes 32 to 47 hold the salt and bytes 48 to 71 the nonce, as the cases of the next test
    // label them; both must change between two saves of the same content.
    EXPECT_NE(first.mid(32, 16), second.mid(32, 16));
    EXPECT_NE(first.mid(48, 24), second.mid(48, 24));
    EXPECT_TRUE(first.startsWith(QByteArray("Tessarin Strong\0", 16)));

    const QString key = deriveKey(kPassword);
    // None of these may appear anywhere in the saved bytes: the password, its derived key, the
    // classic digest of that key, or an entry's password or title.
    for (const QByteArray& secret : {kPassword.toLatin1(), key.toLatin1(), passwordDigest(key),
                                     QByteArray("pw-1-secret"), QByteArray("Entry 1")})
        EXPECT_FALSE(first.contains(secret)) << secret.constData();
}

TEST(StrongFile, AChangedByteAnywhereOrAWrongPasswordOpensNothing)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 30, true); // two sealed pieces: 25 records and 6
    save(f);
    const QByteArray good = readAll(f.path);
    // The last tag closes the file, so it starts TagBytes before the end.
    const int tag = int(good.size()) - StrongCrypto::TagBytes;
    // The first tag follows the head and the first piece's 25 records.
    const int firstTag = StrongFile::HeadSize + 25 * FixedRecord::Size;
    // This is the length of the first piece together with its tag, counted from the end of the
    // head.
    const int piece = firstTag + StrongCrypto::TagBytes - StrongFile::HeadSize;

    struct Case
    {
        const char* part;
        int at;
    };
    const Case cases[] = {
        {"cost in the head", 20},  {"passes in the head", 24}, {"salt", 32},         {"salt end", 47},
        {"nonce", 48},             {"nonce end", 71},          {"header record", 72}, {"first piece's tag", firstTag},
        {"second piece", firstTag + StrongCrypto::TagBytes},      {"last entry", tag - 1},
        {"tag", tag},              {"tag end", int(good.size()) - 1},
    };
    const QString path = dir.filePath(QStringLiteral("changed.TSP"));
    for (const Case& c : cases) {
        QByteArray bytes = good;
        // XOR with 0x01 flips the lowest bit, so the byte at c.at is always changed.
        bytes[c.at] = char(bytes[c.at] ^ 0x01);
        writeAll(path, bytes);
        FileContent content;
        const Error e = readFileWithPassword(path, kPassword, content);
        // A cost changed out of range is refused before any work.
        EXPECT_TRUE(e.number == Error::WrongPasswordOrDamaged || e.number == Error::UnsupportedForm)
            << c.part << ": " << e.description.toStdString();
        EXPECT_TRUE(content.entries.isEmpty()) << c.part;
    }
    // The file is cut into its head, its first piece and the rest, and then rebuilt with the last
    // piece dropped, the first piece repeated, or the last piece alone; each piece keeps its own
    // untouched tag, yet every one of these files must be refused.
    const QByteArray head = good.left(StrongFile::HeadSize);
    const QByteArray first = good.mid(StrongFile::HeadSize, piece);
    const QByteArray last = good.mid(StrongFile::HeadSize + piece);
    const QByteArray firstPieceOnly = head + first; // the last piece dropped
    const QByteArray firstTwice = head + first + first + last;
    const QByteArray lastOnly = head + last;
    for (const QByteArray& bytes :
         {good.left(good.size() - 1), good + QByteArray(1, '\0'), firstPieceOnly, firstTwice, lastOnly}) {
        writeAll(path, bytes);
        FileContent content;
        EXPECT_EQ(readFileWithPassword(path, kPassword, content).number, Error::WrongPasswordOrDamaged);
    }

    FileContent content;
    // A password that differs only in its last character gives the same error and the same message
    // as a damaged file, and yields no entries.
    const Error wrong = readFileWithPassword(f.path, QStringLiteral("Strong-Pass-32"), content);
    EXPECT_EQ(wrong.number, Error::WrongPasswordOrDamaged);
    EXPECT_EQ(wrong.description, QStringLiteral("Wrong password or damaged file."));
    EXPECT_TRUE(content.entries.isEmpty());
}

TEST(StrongFile, ALaterVersionOrAnUnusableCostIsRefusedBeforeAnyWork)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 1, true);
    save(f);
    const QByteArray good = readAll(f.path);
    const QString path = dir.filePath(QStringLiteral("later.TSP"));
    struct Case
    {
        int at;
        char value;
    };
    // Each case writes a single head byte: offsets 16, 18 and 19 lie between the 16-byte fixed
    // text and the cost at 20, and offsets 23, 27 and 28 lie in the cost fields that the earlier
    // cases label.
    for (const Case c : {Case{16, 2}, Case{18, 2}, Case{19, 2}, Case{23, 0x40}, Case{27, 0x01}, Case{28, 4}}) {
        QByteArray bytes = good;
        bytes[c.at] = c.value;
        writeAll(path, bytes);
        FileHead head;
        // Both the head reader and the password read must answer UnsupportedForm rather than
        // report a wrong password.
        EXPECT_EQ(readHeadOfFile(path, head).number, Error::UnsupportedForm) << c.at;
        FileContent content;
        EXPECT_EQ(readFileWithPassword(path, kPassword, content).number, Error::UnsupportedForm) << c.at;
    }
}

TEST(StrongFile, APasswordCheckedOnceOpensTheFileWithoutASecondDerivation)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 5, true);
    save(f);

    QString key;
    // A password that is too short is refused as TooShort, a wrong one as Wrong, and neither
    // leaves anything in key.
    EXPECT_EQ(checkStrongPassword(f.path, QStringLiteral("short"), &key), PasswordCheck::TooShort);
    EXPECT_EQ(checkStrongPassword(f.path, QStringLiteral("Strong-Pass-32"), &key), PasswordCheck::Wrong);
    EXPECT_TRUE(key.isEmpty());
    FileContent content;
    // Reading with the derived key fails when no check has accepted the password first, because a
    // strong file opens only with a key kept by checkStrongPassword.
    EXPECT_EQ(readFile(f.path, deriveKey(kPassword), content).number, Error::WrongPasswordOrDamaged)
        << "no key was kept for this file";

    ASSERT_EQ(checkStrongPassword(f.path, kPassword, &key), PasswordCheck::Accepted);
    EXPECT_EQ(key, deriveKey(kPassword));
    // Even after the password has been accepted, a different key string is refused.
    EXPECT_EQ(readFile(f.path, QStringLiteral("0000000000000000"), content).number, Error::WrongPasswordOrDamaged)
        << "the kept key is for K alone";
    // The password is accepted once more right before the read that must succeed; a second read
    // afterwards with the same key is then refused.
    ASSERT_EQ(checkStrongPassword(f.path, kPassword, &key), PasswordCheck::Accepted);
    const Error e = readFile(f.path, key, content);
    ASSERT_FALSE(e) << e.description.toStdString();
    expectSameContent(f, content);
    FileContent again;
    EXPECT_EQ(readFile(f.path, key, again).number, Error::WrongPasswordOrDamaged) << "the kept key is used once";
}

TEST(StrongFile, DamageThePasswordTestDoesNotReachIsFoundByTheReadThatFollows)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 40, true); // two sealed pieces
    save(f);
    QByteArray bytes = readAll(f.path);
    // This flips a byte 100 bytes into the second sealed piece; the password check still accepts,
    // so only the full read finds the damage, and it yields no entries.
    const int secondPiece = StrongFile::HeadSize + int(StrongFile::SealedPiece) + 100;
    bytes[secondPiece] = char(bytes[secondPiece] ^ 0x20);
    writeAll(f.path, bytes);

    QString key;
    ASSERT_EQ(checkStrongPassword(f.path, kPassword, &key), PasswordCheck::Accepted);
    FileContent content;
    EXPECT_EQ(readFile(f.path, key, content).number, Error::WrongPasswordOrDamaged);
    EXPECT_TRUE(content.entries.isEmpty());
}

TEST(StrongFile, TheFormSwitchesBothWaysAndKeepsItsCost)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 2, false);
    save(f);
    EXPECT_EQ(formName(f), QStringLiteral("Classic (Triple DES)"));

    // With these values the form's name reads 16 KiB, 2 passes and 1 lane, as the expected text
    // below shows.
    const StrongCrypto::Argon2Params cost{16, 2, 1};
    useStrongForm(f, cost);
    save(f);
    FileHead head;
    ASSERT_FALSE(readHeadOfFile(f.path, head));
    EXPECT_EQ(formName(head), QStringLiteral("Strong: Argon2id (16 KiB, 2 passes, 1 lane) with XChaCha20-Poly1305"));
    // The in-memory file and the head read back from disk must give the same name.
    EXPECT_EQ(formName(f), formName(head));

    // A changed password is the one the next save derives from.
    setFilePassword(f, QStringLiteral("Another-Pass-8"), true);
    save(f);
    FileContent content;
    EXPECT_EQ(readFileWithPassword(f.path, kPassword, content).number, Error::WrongPasswordOrDamaged);
    ASSERT_FALSE(readFileWithPassword(f.path, QStringLiteral("Another-Pass-8"), content));
    // The chosen cost is kept across the password change.
    EXPECT_EQ(content.strongParams, cost);

    useClassicForm(f);
    save(f);
    ASSERT_FALSE(readHeadOfFile(f.path, head));
    EXPECT_FALSE(head.strong);
    // Back in the classic form, the head's digest is taken from the key of the new password.
    EXPECT_EQ(head.storedDigest, passwordDigest(deriveKey(QStringLiteral("Another-Pass-8"))));

    // Without a password a strong choice saves the plain form.
    useStrongForm(f, cost);
    setFilePassword(f, QString(), false);
    EXPECT_FALSE(savesStrong(f));
    save(f);
    ASSERT_FALSE(readHeadOfFile(f.path, head));
    EXPECT_FALSE(head.encrypted);
    EXPECT_EQ(formName(head), QStringLiteral("Classic, no password"));
}

// The fixture written by tests/data/make_fixture.py, independently of this
// program, read through the entry point that takes a typed password.
TEST(StrongFile, AClassicFileIsReadAndWrittenBackByteForByte)
{
    // A classic fixture made outside this program must open with its typed password and be written
    // back unchanged.
    const QString path = QStringLiteral(TESSARIN_TEST_DATA "/fixture-encrypted.TSP");
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    FileContent content;
    QString key;
    ASSERT_FALSE(readFileWithPassword(path, QStringLiteral("Fixture-Pass-7"), content, nullptr, &key));
    // The key derived from the fixture's password must equal this fixed string.
    EXPECT_EQ(key, QStringLiteral("6d965b98110ee76f"));
    InfoFile file;
    ASSERT_FALSE(loadContent(file, std::move(content)));
    EXPECT_FALSE(savesStrong(file));

    QTemporaryDir dir;
    file.path = dir.filePath(QStringLiteral("copy.TSP"));
    const HeaderRecord before = file.header;
    // Saving must succeed and must leave the file in the classic form; the header is then put back
    // so that only the format can differ.
    ASSERT_FALSE(SUB_ENCRYPT(file, file.header.hasPassword(), FixedClock(kNow)));
    // The save moves the count and the date on; with them as they were, every
    // byte is the fixture's.
    file.header = before;
    QFile out(file.path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_FALSE(writeContent(out, file.header, file.table, true));
    out.close();
    // Written with the header as it was before the save, the copy must match the fixture byte for
    // byte.
    EXPECT_EQ(readAll(file.path), bytes);
    FileContent plain;
    // The unencrypted fixture opens without a password through the same entry point and reports no
    // error.
    EXPECT_EQ(readFileWithPassword(QStringLiteral(TESSARIN_TEST_DATA "/fixture-plain.TSP"), QString(), plain).number,
              Error::None);
}

} // namespace
