/*
 * Tests the stored file form from end to end: building files in memory, writing and reading them
 * through buffers and on disk, and saving them in place. Helpers make a file of numbered entries
 * with a fixed clock, write its content into a buffer, and read a buffer back through readContent
 * or readHead. Each record, whether header or entry, is 2616 bytes. The encrypted form adds 49
 * bytes in front and a CR LF at the end, which is where the 51-byte difference in the size checks
 * comes from. Saves go through SUB_ENCRYPT, whose returned Error tests as false on success.
 */
#include "store/InfoFile.h"

#include "store/Clock.h"
#include "crypto/Digest.h"
#include "FailingDevice.h"
#include "store/KeyDerivation.h"
#include "store/ProgressSink.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A fixed instant, so the dates stamped by initNewFile and by saves come out the same on every
// run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 41));

// Entry i gets its own title, user name and password, so tests can search the bytes for a secret
// and compare records by index. The notes carry a CR LF to show that it survives the round trip.
EntryRecord entry(int i)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg(i));
    r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
    r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
    r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
    r.setText(EntryField::EntryNotes, QStringLiteral("line one\r\nline two"));
    return r;
}

// A non-empty password turns encryption on for the new file, and an empty one makes a plain file.
// The title "Bank" and dir are what later saves turn into dir/Bank.TSP.
InfoFile makeFile(const QString& dir, int entries, const QString& password)
{
    InfoFile f;
    initNewFile(f, dir, QStringLiteral("Bank"), password, !password.isEmpty(), FixedClock(kNow));
    for (int i = 0; i < entries; ++i)
        f.table.append(entry(i));
    return f;
}

// Writes the content to an in-memory buffer and fails the test if writeContent reports an error.
// The bytes returned are what a save would put on disk.
QByteArray contentOf(const InfoFile& f, bool encipher)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writeContent(buf, f.header, f.table, encipher));
    return buf.data();
}

// keyOrStar is the derived key for the encrypted form, or "*" for the plain one, as every caller
// here passes it.
Error readBytes(const QByteArray& bytes, const QString& keyOrStar, FileContent& out)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return readContent(buf, keyOrStar, out);
}

// Reads only the head, to learn the form and the stored password digest. Any error fails the test.
FileHead headOf(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    FileHead head;
    EXPECT_FALSE(readHead(buf, head));
    return head;
}

// Keeps every status text, progress value and event-pump call, so tests can pin the exact sequence
// that a save or a checksum reports.
struct Recorder : ProgressSink {
    QStringList statuses;
    QVector<int> percents;
    int events = 0;
    void status(const QString& t) override { statuses << t; }
    void progress(int p) override { percents << p; }
    void processEvents() override { ++events; }
};

// Plain sizes are 2616 per record, header included: 1 entry gives 2 × 2616 = 5232 and 3 entries
// give 10464. The encrypted form adds 51, e.g. 5232 + 51 = 5283.
TEST(InfoFile, LengthsOfBothForms)
{
    struct Case {
        int entries;
        bool encipher;
        int length;
    } cases[] = {{1, false, 5232}, {1, true, 5283}, {3, false, 10464}, {3, true, 2616 * 4 + 51}};
    for (const Case& c : cases) {
        InfoFile f = makeFile(QStringLiteral("/tmp/"), c.entries, c.encipher ? QStringLiteral("correct horse") : QString());
        const QByteArray bytes = contentOf(f, c.encipher);
        EXPECT_EQ(bytes.size(), c.length) << c.entries << c.encipher;
        // In the plain form entry 0 starts right after the 2616-byte header, and its first 128
        // bytes are the title, stored as is. The enciphered form ends in CR LF.
        if (!c.encipher)
            EXPECT_EQ(bytes.mid(2616, 128), f.table.raw(0, EntryField::EntryTitle));
        else
            EXPECT_EQ(bytes.right(2), QByteArray("\r\n"));
    }
}

TEST(InfoFile, BothFormsReadBackExactly)
{
    for (bool encipher : {false, true}) {
        const QString password = encipher ? QStringLiteral("correct horse") : QString();
        InfoFile f = makeFile(QStringLiteral("/tmp/"), 60, password);
        const QByteArray bytes = contentOf(f, encipher);
        const FileHead head = headOf(bytes);
        EXPECT_EQ(head.encrypted, encipher);

        // "*" is the key passed for the plain form. For the encrypted form, checkPassword
        // overwrites it with the key derived from the password.
        QString key = QStringLiteral("*");
        if (encipher) {
            ASSERT_EQ(checkPassword(password, head.storedDigest, &key), PasswordCheck::Accepted);
            EXPECT_FALSE(bytes.contains("pw-1-secret")) << "no secret in the clear";
        }
        FileContent c;
        ASSERT_FALSE(readBytes(bytes, key, c));
        EXPECT_EQ(c.header, f.header);
        ASSERT_EQ(c.entries.size(), 60);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(c.entries[i], f.table.at(i));
        // Same content and password: same bytes, every time.
        EXPECT_EQ(contentOf(f, encipher), bytes);
    }
}

TEST(InfoFile, HeadTest)
{
    // A plain title with "#-H-#" at characters 45 to 49 passes for encrypted.
    InfoFile f = makeFile(QStringLiteral("/tmp/"), 1, QString());
    // readHead judges the form by the bytes at characters 45 to 49 and takes the 44 bytes before
    // them as the stored digest. That is why these T's come back as storedDigest.
    f.header.setText(HeaderField::FileTitle, QString(44, QLatin1Char('T')) + QStringLiteral("#-H-#"));
    FileHead head = headOf(contentOf(f, false));
    EXPECT_TRUE(head.encrypted);
    EXPECT_EQ(head.storedDigest, QByteArray(44, 'T'));

    // Without the marker, the same title reads as the plain form.
    f.header.setText(HeaderField::FileTitle, QString(64, QLatin1Char('x')));
    EXPECT_FALSE(headOf(contentOf(f, false)).encrypted);

    // 48 bytes is one short of the 49-byte head, so readHead stops with FileTooShort.
    QBuffer shortFile;
    shortFile.setData(QByteArray(48, 'a'));
    shortFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(readHead(shortFile, head).number, Error::FileTooShort);
}

TEST(InfoFile, DamagedAndTruncatedFiles)
{
    const QString password = QStringLiteral("correct horse");
    InfoFile f = makeFile(QStringLiteral("/tmp/"), 5, password);
    // The checksum is stored in the header before writing, so checksumMatches has a value to
    // compare once the file is read back.
    f.header.setText(HeaderField::FileChecksum, SUB_GET_CHECKSUM(f.table));
    const QString key = f.header.text(HeaderField::FileKey);
    const QByteArray plain = contentOf(makeFile(QStringLiteral("/tmp/"), 5, QString()), false);
    const QByteArray enc = contentOf(f, true);
    FileContent c;

    // Whole records load; the rest is ignored.
    ASSERT_FALSE(readBytes(plain + QByteArray(100, 'z'), QStringLiteral("*"), c));
    EXPECT_EQ(c.entries.size(), 5);
    // Cutting one byte leaves the fifth entry at 2615 bytes. Only four whole entries load, and no
    // error is raised.
    ASSERT_FALSE(readBytes(plain.left(plain.size() - 1), QStringLiteral("*"), c));
    EXPECT_EQ(c.entries.size(), 4);
    // 2000 bytes reach past the 49-byte head but hold less than a whole 2616-byte header, hence
    // NoHeaderRecord rather than FileTooShort.
    EXPECT_EQ(readBytes(plain.left(2000), QStringLiteral("*"), c).number, Error::NoHeaderRecord);
    EXPECT_EQ(readBytes(plain.left(30), QStringLiteral("*"), c).number, Error::FileTooShort);

    // Without its CR LF the encrypted file still gives the same records.
    ASSERT_FALSE(readBytes(enc.left(enc.size() - 2), key, c));
    EXPECT_EQ(c.entries.size(), 5);
    EXPECT_EQ(c.entries[4], f.table.at(4));

    // A damaged body with the right head loads; the checksum tells.
    QByteArray damaged = enc;
    // 49 + 2616 × 3 skips the head, the header and entries 0 and 1, so byte 10 lies in the title
    // of entry 2. XOR 0x55 changes that byte without changing the length.
    damaged[49 + 2616 * 3 + 10] = char(damaged[49 + 2616 * 3 + 10] ^ 0x55);
    ASSERT_FALSE(readBytes(damaged, key, c));
    // c.checksum is computed over the records as they were read. It is kept here because c is
    // moved into loadContent next.
    const QString computedWhileReading = c.checksum;
    InfoFile loaded;
    ASSERT_FALSE(loadContent(loaded, std::move(c)));
    EXPECT_EQ(loaded.table.count(), 5);
    // The stored checksum was taken over the undamaged table, so it no longer matches. The one
    // computed while reading still agrees with a fresh computation over the loaded table.
    EXPECT_FALSE(checksumMatches(loaded.header, SUB_GET_CHECKSUM(loaded.table)));
    EXPECT_EQ(computedWhileReading, SUB_GET_CHECKSUM(loaded.table));

    ASSERT_FALSE(readBytes(enc, key, c));
    ASSERT_FALSE(loadContent(loaded, std::move(c)));
    EXPECT_TRUE(checksumMatches(loaded.header, SUB_GET_CHECKSUM(loaded.table)));

    // Reading a plain file as encrypted is refused rather than deciphered.
    EXPECT_EQ(readBytes(plain, key, c).number, Error::NotEncrypted);
}

TEST(InfoFile, MoreEntriesThanTheLimitAreRefused)
{
    // 32,768 entry records after the header.
    QByteArray bytes(qint64(2616) * (EntryTable::MaxEntries + 2), ' ');
    FileContent c;
    // MaxEntries + 2 records are the header plus MaxEntries + 1 entries. All-space bytes carry no
    // head marker, so they are read as plain; the read refuses with TooManyEntries and leaves
    // entries empty.
    EXPECT_EQ(readBytes(bytes, QStringLiteral("*"), c).number, Error::TooManyEntries);
    EXPECT_TRUE(c.entries.isEmpty());
}

TEST(InfoFile, ChecksumOverTrimmedFieldsOfEverySlot)
{
    EntryTable t;
    // An empty table still yields a digest: the digest of no bytes at all.
    EXPECT_EQ(SUB_GET_CHECKSUM(t), Digest::textOf(QByteArray())) << "one blank slot";

    EntryRecord a;
    a.setText(EntryField::EntryTitle, QStringLiteral("  A "));
    a.setText(EntryField::EntryNotes, QStringLiteral("n"));
    EntryRecord b;
    b.setText(EntryField::EntryTitle, QStringLiteral("B"));
    b.setText(EntryField::PasswordHistory5, QStringLiteral("h5"));
    // Fields are trimmed and joined in field order, slot after slot. "  A " gives "A", then a's
    // notes "n", then "B", then b's fifth password history "h5", so the digest is of "AnBh5".
    t.append(a);
    t.append(b);
    Recorder rec;
    EXPECT_EQ(SUB_GET_CHECKSUM(t, &rec), Digest::textOf("AnBh5"));
    // The recorder pins the progress values reported while the checksum is computed: 0, then 100,
    // then 0.
    EXPECT_EQ(rec.percents, (QVector<int>{0, 100, 0}));
}

TEST(InfoFile, SaveStampsCountsAndReplacesWholeFiles)
{
    QTemporaryDir dir;
    FixedClock clock(kNow);
    InfoFile f = makeFile(dir.path(), 30, QStringLiteral("correct horse"));
    Recorder rec;
    // Passing the Recorder lets the test see both status texts and the event-pump calls made
    // during the save.
    ASSERT_FALSE(SUB_ENCRYPT(f, true, clock, &rec));
    EXPECT_EQ(f.header.text(HeaderField::SaveCount), QStringLiteral("2")) << "a new file's first save";
    EXPECT_EQ(f.header.text(HeaderField::ModificationDate), QStringLiteral("December 13, 2026 - 9:41 AM"));
    EXPECT_EQ(rec.statuses, (QStringList{"Generating Checksum...", "Saving File..."}));
    EXPECT_EQ(rec.events, 1) << "pending events run after every 25 of the 30 records";

    QFile saved(dir.filePath(QStringLiteral("Bank.TSP")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // 30 entries plus the header make 31 records, and the encrypted form adds 51 bytes.
    EXPECT_EQ(saved.size(), 2616 * 31 + 51);
    saved.close();

    FileContent c;
    // The header's FileKey holds the derived key that readFile needs for the encrypted form.
    ASSERT_FALSE(readFile(saved.fileName(), f.header.text(HeaderField::FileKey), c));
    EXPECT_EQ(c.header.text(HeaderField::FileChecksum), SUB_GET_CHECKSUM(f.table));
    EXPECT_EQ(c.header.text(HeaderField::SaveCount), QStringLiteral("2"));

    // Saving the same file again in the plain form replaces it whole.
    f.header.setText(HeaderField::FileKey, QStringLiteral("*"));
    ASSERT_FALSE(SUB_ENCRYPT(f, false, clock));
    // The file shrinks by exactly the 51 bytes of the encrypted form, so nothing of the earlier
    // save is left at its end.
    EXPECT_EQ(QFileInfo(saved.fileName()).size(), 2616 * 31);
}

TEST(InfoFile, LargerFilesOnDiskReadBackWithTheirChecksum)
{
    // Enough entries for the mapped read, the parallel decipher and the
    // checksum computed alongside the reading.
    QTemporaryDir dir;
    FixedClock clock(kNow);
    for (bool encipher : {false, true}) {
        InfoFile f = makeFile(dir.path(), 700, encipher ? QStringLiteral("correct horse") : QString());
        ASSERT_FALSE(SUB_ENCRYPT(f, encipher, clock));
        FileContent c;
        // "*" for the plain form, otherwise the derived key kept in the header.
        ASSERT_FALSE(readFile(f.path, encipher ? f.header.text(HeaderField::FileKey) : "*", c));
        ASSERT_EQ(c.entries.size(), 700);
        EXPECT_EQ(c.entries[699], f.table.at(699));
        // The checksum computed while reading must equal the one over the saved table, and the
        // header read back must carry the same value.
        EXPECT_EQ(c.checksum, SUB_GET_CHECKSUM(f.table));
        EXPECT_TRUE(checksumMatches(c.header, c.checksum));
    }
}

// The stamp a read takes is of the bytes it read: it tells another file
// put in the file's place apart from the same bytes only touched.
TEST(InfoFile, AReadStampsTheFileItReadAndTellsAChangeFromATouch)
{
    QTemporaryDir dir;
    FixedClock clock(kNow);
    for (bool encipher : {false, true}) {
        SCOPED_TRACE(encipher ? "enciphered" : "plain");
        InfoFile f = makeFile(dir.path(), 60, encipher ? QStringLiteral("correct horse") : QString());
        ASSERT_FALSE(SUB_ENCRYPT(f, encipher, clock));
        QFile file(f.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();

        FileContent c;
        DiskStamp read;
        ASSERT_FALSE(readFile(f.path, encipher ? f.header.text(HeaderField::FileKey) : "*", c, nullptr, &read));
        // known says that a stamp was taken. Its size and digest are of the bytes readFile read,
        // here a SHA-256 over the whole file.
        ASSERT_TRUE(read.known);
        EXPECT_EQ(read.size, bytes.size());
        EXPECT_EQ(read.digest, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        EXPECT_FALSE(read.changedIn(stampOf(f.path)));

        // The same bytes with another time: only touched.
        const QDateTime later = QFileInfo(f.path).lastModified().addSecs(60);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
        file.close();
        EXPECT_FALSE(read.changedIn(stampOf(f.path)));

        // Another file of the same length renamed into its place.
        QByteArray other = bytes;
        // Flipping one bit three bytes from the end keeps the length the same; in the encrypted
        // form this is the last byte before the CR LF. Only the digest differs, and that is enough
        // for changedIn to report a change.
        other[other.size() - 3] = char(other[other.size() - 3] ^ 1);
        const QString next = dir.filePath(QStringLiteral("next"));
        QFile n(next);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write(other);
        n.close();
        // Removing the file and renaming another over it puts a different file, not a rewritten
        // one, at the path.
        ASSERT_TRUE(QFile::remove(f.path));
        ASSERT_TRUE(QFile::rename(next, f.path));
        EXPECT_TRUE(read.changedIn(stampOf(f.path)));
    }
}

TEST(InfoFile, FailedWritesLeaveThePreviousFile)
{
    FileHead head;
    // The device is given 4000, while three encrypted entries need 4 × 2616 + 51 = 10515 bytes.
    // writeContent must pass the device's failure on as an error.
    FailingDevice dev(4000);
    dev.open(QIODevice::WriteOnly);
    InfoFile f = makeFile(QStringLiteral("/tmp/"), 3, QStringLiteral("correct horse"));
    EXPECT_TRUE(writeContent(dev, f.header, f.table, true).isError());

    // Given 30, fewer than the 49-byte head, readHead must report an error.
    FailingDevice reader(30);
    reader.setData(contentOf(f, true));
    reader.open(QIODevice::ReadOnly);
    EXPECT_TRUE(readHead(reader, head).isError());

    // On disk: a file-size limit makes the second, larger save fail part-way.
    QTemporaryDir dir;
    FixedClock clock(kNow);
    InfoFile g = makeFile(dir.path(), 1, QStringLiteral("correct horse"));
    ASSERT_FALSE(SUB_ENCRYPT(g, true, clock));
    const QString path = dir.filePath(QStringLiteral("Bank.TSP"));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    for (int i = 1; i < 10; ++i)
        g.table.append(entry(i));
    // RLIMIT_FSIZE caps the size of any file this process writes. With SIGXFSZ ignored, a write
    // past the cap fails with EFBIG instead of the signal ending the process.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The first save of one entry took 2 × 2616 + 51 = 5283 bytes, under 8000. Ten entries need 11
    // × 2616 + 51 = 28827, so the second save fails part-way.
    small.rlim_cur = 8000;
    setrlimit(RLIMIT_FSIZE, &small);
    const Error e = SUB_ENCRYPT(g, true, clock);
    // The old limit and handler are restored before any check runs, so a failed expectation cannot
    // leave the process capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(e.isError());
    // EFBIG and its system text must reach the returned Error unchanged.
    EXPECT_EQ(e.number, EFBIG) << qPrintable(e.description);
    EXPECT_TRUE(e.description.contains(QLatin1String("File too large"))) << qPrintable(e.description);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The earlier bytes are intact, and the listing shows that no temporary file was left beside
    // them.
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Bank.TSP"}) << "no leftovers";
}

} // namespace

namespace {

// Returns the permission bits of path, including setuid, setgid and sticky, or all ones when stat
// fails, so a missing file never matches an expected mode.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

} // namespace

TEST(InfoFileSave, SaveCountMovesOnSanely)
{
    const struct
    {
        const char* stored;
        const char* next;
    } cases[] = {
        {"1", "2"},           {"0", "1"},
        {"12x", "13"},        // leading digits count, the rest is damage
        {"abc", "1"},         {"", "1"},
        {"99999998", "99999999"},
        {"99999999", "99999999"}, // the largest count stays, never wraps to "10000000"
        {"123456789", "99999999"},
    };
    // Leading digits are read and increased by one, and text without leading digits restarts at 1.
    // The result is capped at eight nines, the width of the Save Count field.
    for (const auto& c : cases)
        EXPECT_EQ(nextSaveCount(QString::fromLatin1(c.stored)), QLatin1String(c.next)) << c.stored;
}

TEST(InfoFileSave, WritesTheRealPathOnlyAndStoresItsFolderAsText)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 1, QString());
    f.path = dir.filePath(QStringLiteral("bank.tsp"));
    // A title from a crafted file never steers the write.
    f.header.setText(HeaderField::FileTitle, QStringLiteral("../Victim"));
    // The save writes to f.path, bank.tsp, and not to a name built from the title, as the folder
    // listing below shows.
    ASSERT_FALSE(SUB_ENCRYPT(f, false, FixedClock(kNow)));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bank.tsp")});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("Victim.TSP"))));
    // FileDirectory is set from the folder of the real path, with a trailing slash.
    EXPECT_EQ(f.header.text(HeaderField::FileDirectory), dir.path() + QStringLiteral("/"));

    InfoFile empty;
    // An InfoFile with no path returns an error and writes nothing.
    EXPECT_TRUE(SUB_ENCRYPT(empty, false, FixedClock(kNow))) << "no path, no write";
}

TEST(InfoFileSave, NewFilesAreOwnerOnlyAndResavesKeepTheirMode)
{
    QTemporaryDir dir;
    // With umask 0, the mode seen is the one the save asks for, not one narrowed by the process
    // mask.
    const mode_t old = ::umask(0);
    InfoFile f = makeFile(dir.path(), 1, QStringLiteral("secret pw 1"));
    ASSERT_FALSE(SUB_ENCRYPT(f, true, FixedClock(kNow)));
    EXPECT_EQ(modeOf(f.path), mode_t(0600));

    ASSERT_EQ(::chmod(QFile::encodeName(f.path).constData(), 0640), 0);
    // The resave keeps the 0640 set by chmod rather than going back to 0600.
    ASSERT_FALSE(SUB_ENCRYPT(f, true, FixedClock(kNow)));
    EXPECT_EQ(modeOf(f.path), mode_t(0640));
    ::umask(old);
}

TEST(InfoFileSave, ClosingOverwritesTheSecretsHeldInMemory)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 2, QStringLiteral("secret pw 1"));
    // wipeSecrets clears the password and key from the header, empties the table and forgets the
    // path.
    f.wipeSecrets();
    EXPECT_TRUE(f.header.text(HeaderField::FilePassword).isEmpty());
    EXPECT_TRUE(f.header.text(HeaderField::FileKey).isEmpty());
    EXPECT_TRUE(f.table.isEmpty());
    EXPECT_TRUE(f.path.isEmpty());
}

// A disk that fills up during a save (here: a file-size limit) fails the save
// and leaves the last good file exactly as it was.
TEST(InfoFileSave, AWriteThatRunsOutOfRoomKeepsTheLastGoodFile)
{
    QTemporaryDir dir;
    InfoFile f = makeFile(dir.path(), 3, QStringLiteral("secret pw 1"));
    ASSERT_FALSE(SUB_ENCRYPT(f, true, FixedClock(kNow)));
    QFile stored(f.path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray good = stored.readAll();
    stored.close();

    f.table.append(entry(7));
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 is well under the 5 × 2616 + 51 = 13131 bytes that four encrypted entries need, so the
    // save fails part-way through writing.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Error e = SUB_ENCRYPT(f, true, FixedClock(kNow));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(e);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), good);
    // QDir::Hidden is included so that a hidden temporary file left by the failed save would show
    // up in the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Bank.TSP")});
}
