#include "store/InfoFile.h"

#include "crypto/TdesBitslice.h"
#include "store/Clock.h"
#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads in a child whose memory may not grow by more than 1 GiB.
int inChildCapped(const std::function<int()>& body, int seconds = 5)
{
    return inChild(body, seconds, true);
}

// The largest valid file: the encrypted form of 32,767 entries with its CR LF.
constexpr qint64 kLargestFile = 49 + qint64(2616) * 32768 + 2;

class ReadSafety : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A small valid file of each form, saved to disk.
    QString saved(bool encipher, int entries = 3)
    {
        InfoFile f;
        initNewFile(f, dir.path(), encipher ? QStringLiteral("Locked") : QStringLiteral("Open"),
                    QStringLiteral("correct horse"), encipher, Clock());
        for (int i = 0; i < entries; ++i) {
            EntryRecord r;
            r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg(i));
            r.setText(EntryField::Password, QStringLiteral("pw %1").arg(i));
            r.setText(EntryField::EntryNotes, QStringLiteral("  note %1 ").arg(i));
            f.table.append(r);
        }
        table = f.table;
        key = f.header.text(HeaderField::FileKey);
        EXPECT_FALSE(SUB_ENCRYPT(f, encipher, Clock()));
        return f.path;
    }
    EntryTable table;
    QString key;
};

// A FIFO, links to character devices and a folder, where an information file
// is expected: every reader refuses at once, before reading a byte. A FIFO
// without a writer would block open(); /dev/zero and /dev/urandom never end.
TEST_F(ReadSafety, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Pipe.TSP")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("Zero.TSP")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), path("Random.TSP")));
    ASSERT_TRUE(QFile::link(path("Pipe.TSP"), path("ToPipe.TSP")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.TSP")));
    const QString encrypted = saved(true);

    for (const char* name : {"Pipe.TSP", "Zero.TSP", "Random.TSP", "ToPipe.TSP", "Folder.TSP"}) {
        const QString p = path(name);
        const int code = inChildCapped([&] {
            FileHead head;
            const Error e = readHeadOfFile(p, head);
            if (e.number != Error::NotRegularFile)
                return 1;
            if (!e.description.contains(p))
                return 4; // the message names the path
            FileContent c;
            if (readFile(p, QStringLiteral("*"), c).number != Error::NotRegularFile)
                return 2;
            if (readFile(p, key, c).number != Error::NotRegularFile)
                return 3;
            return 0;
        });
        EXPECT_EQ(code, 0) << name << ": -1 means the read blocked or kept going";
    }

    // A link to a regular file is still followed.
    ASSERT_TRUE(QFile::link(encrypted, path("Link.TSP")));
    FileContent c;
    ASSERT_FALSE(readFile(path("Link.TSP"), key, c));
    EXPECT_EQ(c.entries.size(), 3);
}

// No file larger than the largest valid one is read; one of exactly that
// size is (its trailing CR LF unread).
TEST_F(ReadSafety, NothingLargerThanTheLargestFileIsRead)
{
    const QString big = path("Big.TSP");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2616, ' '));
    ASSERT_TRUE(f.resize(kLargestFile + 1)); // sparse: nothing is written
    f.close();

    const int code = inChildCapped([&] {
        FileHead head;
        FileContent c;
        if (readHeadOfFile(big, head).number != Error::FileTooLarge)
            return 1;
        if (readFile(big, QStringLiteral("*"), c).number != Error::FileTooLarge)
            return 2;
        if (readFile(big, QStringLiteral("0123456789abcdef"), c).number != Error::FileTooLarge)
            return 3;
        return 0;
    });
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(QFile::resize(big, kLargestFile));
    FileHead head;
    EXPECT_FALSE(readHeadOfFile(big, head));
    FileContent c;
    ASSERT_FALSE(readFile(big, QStringLiteral("*"), c));
    EXPECT_EQ(c.entries.size(), 32767);
}

// The reader works through a file in pieces, on two threads; whatever the
// split, every record arrives in order and the checksum is the one of the
// table that was saved. Both ways of deciphering are tried where the
// processor has the many-blocks one.
TEST_F(ReadSafety, PiecewiseReadingKeepsOrderAndChecksum)
{
    struct TurnOn {
        ~TurnOn() { TdesCfbBitslice::setTurnedOff(false); }
    } turnOn;
    for (const int entries : {1, 24, 25, 26, 1000}) {
        for (const int way : {0, 1, 2}) {
            const bool encipher = way > 0;
            TdesCfbBitslice::setTurnedOff(way == 2);
            const QString file = saved(encipher, entries);
            FileContent c;
            ASSERT_FALSE(readFile(file, encipher ? key : QStringLiteral("*"), c)) << entries << " way " << way;
            ASSERT_EQ(c.entries.size(), entries);
            for (int i = 0; i < entries; ++i)
                ASSERT_EQ(c.entries[i], table.at(i)) << entries << " entries, way " << way << ", record " << i;
            EXPECT_EQ(c.checksum, SUB_GET_CHECKSUM(table)) << entries;
            EXPECT_TRUE(checksumMatches(c.header, c.checksum)) << entries;
            QFile::remove(file);
        }
    }
}

// A cut file on disk loads its whole records, and the checksum computed
// while reading tells that something is missing.
TEST_F(ReadSafety, CutFileLoadsWholeRecordsAndTheChecksumTells)
{
    const QString file = saved(false, 300);
    QFile::resize(file, 2616 * 200 + 7);
    FileContent c;
    ASSERT_FALSE(readFile(file, QStringLiteral("*"), c));
    EXPECT_EQ(c.entries.size(), 199) << "whole records only";
    EXPECT_FALSE(checksumMatches(c.header, c.checksum));
}

} // namespace
