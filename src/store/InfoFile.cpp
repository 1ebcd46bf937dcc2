#include "store/InfoFile.h"

#include "store/Clock.h"
#include "crypto/Digest.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"
#include "store/ProgressSink.h"
#include "crypto/TdesBitslice.h"
#include "crypto/TdesCipher.h"

#include <openssl/crypto.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cstring>
#include <thread>

namespace {

constexpr int kRecord = FixedRecord::Size;
constexpr int kEventEvery = 25;
const QString kSource = QStringLiteral("Tessarin");

int cipherThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n > 4 ? 4 : n);
}

Error deviceError(const QIODevice& device, const QString& what)
{
    const int err = errno;
    return Error::make(err > 0 && err < 1000 ? err : Error::ReadFailed, kSource,
                       what + QStringLiteral(": ") + device.errorString());
}

Error fileTooShort(qint64 size)
{
    return Error::make(Error::FileTooShort, kSource,
                       QStringLiteral("The file is too short to be an information file (%1 bytes).").arg(size));
}

// The largest valid file: the encrypted form of a full table (head, header
// and MaxEntries entries) and its closing CR LF. The readers never read more
// than its records, whatever a file or device offers.
constexpr qint64 kLargestRead = InfoFormat::HeadSize + qint64(kRecord) * (EntryTable::MaxEntries + 1);
constexpr qint64 kLargestFile = kLargestRead + 2;

Error fileTooLarge(qint64 size)
{
    return Error::make(Error::FileTooLarge, kSource,
                       QStringLiteral("The file is too large to be an information file (%1 bytes; at most %2).")
                           .arg(size)
                           .arg(kLargestFile));
}

Error tooManyEntries(qint64 records)
{
    return Error::make(Error::TooManyEntries, kSource,
                       QStringLiteral("The file holds %1 entries; at most %2 can be opened.")
                           .arg(records)
                           .arg(EntryTable::MaxEntries));
}

// Reads everything from the device's current position, but stops one byte
// past the largest valid file and refuses it; anything shorter than the head
// is refused too. Known sizes are allocated once, so a large file never sits
// in memory twice while growing.
Error readAllFrom(QIODevice& device, QByteArray& out)
{
    out.clear();
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left > kLargestFile)
            return fileTooLarge(left);
        if (left > 0)
            out.reserve(left);
    }
    char chunk[1 << 16];
    for (;;) {
        const qint64 room = kLargestFile + 1 - out.size();
        if (room <= 0)
            return fileTooLarge(out.size());
        errno = 0;
        const qint64 n = device.read(chunk, room < qint64(sizeof chunk) ? room : qint64(sizeof chunk));
        if (n < 0)
            return deviceError(device, QStringLiteral("The file could not be read"));
        if (n == 0)
            break;
        out.append(chunk, n);
    }
    if (out.size() < InfoFormat::HeadSize)
        return fileTooShort(out.size());
    return {};
}


// Feeds the trimmed fields of whole entry records to SHA-1, gathering them
// into a batch first: one digest call per field would cost more than the
// hashing itself.
class RecordChecksum
{
public:
    RecordChecksum() { m_sha.start(); }
    ~RecordChecksum() { OPENSSL_cleanse(m_batch.data(), m_batch.size()); }
    RecordChecksum(const RecordChecksum&) = delete;
    RecordChecksum& operator=(const RecordChecksum&) = delete;

    void add(const char* rec)
    {
        if (m_used > m_batch.size() - kRecord)
            flush();
        m_used += size_t(pack(rec, m_batch.data() + m_used));
    }

    // The trimmed fields of one record, one after the other, at `to` (room
    // for a record); gives their length. What add() hashes for a record.
    static int pack(const char* rec, char* to)
    {
        int used = 0;
        for (int f = 0; f < EntryField::Count; ++f) {
            const FieldLayout& l = EntryField::layout(EntryField::Id(f));
            int start = 0;
            int length = 0;
            FixedText::trimRange(rec + l.offset, l.width, start, length);
            std::memcpy(to + used, rec + l.offset + start, size_t(length));
            used += length;
        }
        return used;
    }

    // Records packed before, in order.
    void addPacked(const char* packed, qsizetype length)
    {
        flush();
        m_sha.hash(packed, length);
    }

    QString finish()
    {
        flush();
        m_sha.finish();
        return m_sha.digestText();
    }

private:
    void flush()
    {
        m_sha.hash(m_batch.data(), qsizetype(m_used));
        m_used = 0;
    }
    Digest m_sha;
    std::array<char, 1 << 16> m_batch;
    size_t m_used = 0;
};

void cleanse(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// An information file opened for reading: a regular file only, opened
// without blocking (a FIFO would wait for a writer in open()) and checked on
// the opened descriptor, so a name swapped for a FIFO, a device or a link to
// one meanwhile is refused as well.
class ReadHandle
{
public:
    ReadHandle() = default;
    ~ReadHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;

    Error open(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        do {
            m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            const int err = errno;
            return Error::fromErrno(err, kSource,
                                    QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
        }
        struct stat st;
        if (::fstat(m_fd, &st) != 0) {
            const int err = errno;
            return Error::fromErrno(err, kSource,
                                    QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
        }
        if (!S_ISREG(st.st_mode))
            return Error::make(Error::NotRegularFile, kSource,
                               QStringLiteral("%1 is not a regular file, so it cannot be an information file.")
                                   .arg(path));
        m_size = st.st_size;
        return {};
    }
    int fd() const { return m_fd; }
    qint64 size() const { return m_size; }

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// Where the records come from: a regular file, read by position straight
// into the records' own buffers, or bytes already in memory.
class RecordSource
{
public:
    RecordSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    RecordSource(const char* bytes, qint64 size) : m_bytes(bytes), m_size(size) {}
    qint64 size() const { return m_size; }

    // `length` bytes from `offset` on.
    Error readRaw(qint64 offset, char* to, int length) const
    {
        if (m_bytes) {
            std::memcpy(to, m_bytes + offset, size_t(length));
            return {};
        }
        iovec iov{to, size_t(length)};
        return readVector(&iov, 1, offset);
    }

    // Fills `count` record buffers (kRecord bytes each) from byte `offset`
    // on; with `before`, also the 8 bytes that precede `offset`.
    Error read(qint64 offset, QByteArray* records, int count, unsigned char* before) const
    {
        if (m_bytes) {
            if (before)
                std::memcpy(before, m_bytes + offset - 8, 8);
            for (int i = 0; i < count; ++i)
                std::memcpy(records[i].data(), m_bytes + offset + qint64(i) * kRecord, kRecord);
            return {};
        }
        iovec iov[kEventEvery + 1];
        int n = 0;
        if (before)
            iov[n++] = {before, 8};
        for (int i = 0; i < count; ++i)
            iov[n++] = {records[i].data(), size_t(kRecord)};
        return readVector(iov, n, before ? offset - 8 : offset);
    }

private:
    Error readVector(iovec* iov, int n, qint64 at) const
    {
        int first = 0;
        while (first < n) {
            const ssize_t got = ::preadv(m_fd, iov + first, n - first, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                const int err = errno;
                return Error::fromErrno(err, kSource,
                                        QStringLiteral("The file could not be read: %1")
                                            .arg(QString::fromLocal8Bit(std::strerror(err))));
            }
            if (got == 0)
                return Error::make(Error::ReadFailed, kSource,
                                   QStringLiteral("The file became shorter while it was being read."));
            at += got;
            for (size_t left = size_t(got); left > 0;) {
                if (left >= iov[first].iov_len) {
                    left -= iov[first].iov_len;
                    ++first;
                } else {
                    iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
                    iov[first].iov_len -= left;
                    left = 0;
                }
            }
        }
        return {};
    }

    int m_fd = -1;
    const char* m_bytes = nullptr;
    qint64 m_size = 0;
};

// Reads `records` records starting at byte `base` of the source, deciphering
// them when a file key is given, into their own buffers. The work goes in
// pieces of 25 records, shared between this thread and a helper: whichever
// is free takes the next piece, and a deciphered piece needs only the
// ciphertext block before it, read along with it. This thread also hashes
// the entries in order as their pieces become ready, reports progress and
// lets pending window events run after every piece. Record 0 is the header.
class RecordReader
{
public:
    // `fileKey` null: the records are read as they are.
    RecordReader(const RecordSource& source, qint64 base, int records, const QString& fileKey)
        : m_source(source), m_base(base), m_records(records), m_key(fileKey),
          m_chunks((records + kEventEvery - 1) / kEventEvery), m_buffers(size_t(records)), m_packed(size_t(m_chunks)),
          m_state(new std::atomic<int>[size_t(m_chunks)])
    {
        for (int c = 0; c < m_chunks; ++c)
            m_state[c].store(Pending, std::memory_order_relaxed);
    }

    Error run(ProgressTracker& progress, bool withHelper, FileContent& out)
    {
        std::thread helper;
        if (withHelper && m_chunks > 1)
            helper = std::thread([this] { work(false); });
        const bool ok = work(true, &progress);
        m_stop.store(true);
        if (helper.joinable())
            helper.join();
        if (!ok) {
            for (QByteArray& b : m_buffers)
                cleanse(b);
            for (QByteArray& b : m_packed)
                cleanse(b);
            return m_error;
        }
        out.header = HeaderRecord(FixedRecord::Adopt(), std::move(m_buffers[0]));
        out.entries.clear();
        out.entries.reserve(m_records - 1);
        for (int i = 1; i < m_records; ++i)
            out.entries.append(EntryRecord(FixedRecord::Adopt(), std::move(m_buffers[size_t(i)])));
        out.checksum = m_checksum.finish();
        return {};
    }

private:
    enum : int { Pending, Ready, Failed };

    // Takes pieces until none is left. The hashing thread hashes every ready
    // piece in order first, and when the next one is still in the helper's
    // hands and nothing is left to take, waits for it.
    bool work(bool hashing, ProgressTracker* progress = nullptr)
    {
        ThreadCipher cipher;
        if (!m_key.isNull())
            cipher.setUp(m_key);
        QByteArray packScratch;
        int hashed = 0;
        for (;;) {
            if (hashing) {
                if (hashed == m_chunks)
                    return true;
                const int state = m_state[hashed].load(std::memory_order_acquire);
                if (state == Failed)
                    return false;
                if (state == Ready) {
                    hash(hashed++);
                    progress->set(int(qint64(hashed) * 100 / m_chunks));
                    progress->events();
                    continue;
                }
            }
            if (m_stop.load(std::memory_order_relaxed))
                return !hashing;
            const int c = m_next.fetch_add(1);
            if (c < m_chunks) {
                if (!readChunk(c, m_key.isNull() ? nullptr : &cipher, packScratch))
                    return false;
                continue;
            }
            if (!hashing)
                return true;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [&] { return m_state[hashed].load(std::memory_order_acquire) != Pending; });
        }
    }

    // One thread's cipher: the many-blocks decipher where the processor has
    // it (with a piece-sized buffer for it), the usual cipher otherwise.
    struct ThreadCipher {
        std::unique_ptr<TdesCipher> usual;
        std::unique_ptr<TdesCfbBitslice> fast;
        unsigned char vector[8] = {};
        QByteArray piece;

        void setUp(const QString& fileKey)
        {
            usual = std::make_unique<TdesCipher>();
            setUpCipher(*usual, fileKey);
            unsigned char keys[3][8];
            if (TdesCfbBitslice::available() && TdesCipher::parseHexKey(usual->cipherKey(), keys[0])
                && TdesCipher::parseHexKey(usual->cipherKey2(), keys[1])
                && TdesCipher::parseHexKey(usual->cipherKey3(), keys[2])
                && TdesCipher::parseHexKey(usual->initVector(), vector)) {
                fast = std::make_unique<TdesCfbBitslice>(keys[0], keys[1], keys[2]);
                piece = QByteArray(8 + qsizetype(kEventEvery) * kRecord, Qt::Uninitialized);
            }
            OPENSSL_cleanse(keys, sizeof keys);
        }
        ~ThreadCipher()
        {
            OPENSSL_cleanse(vector, sizeof vector);
            cleanse(piece);
        }
    };

    bool readChunk(int c, ThreadCipher* cipher, QByteArray& packScratch)
    {
        const int first = c * kEventEvery;
        const int count = m_records - first < kEventEvery ? m_records - first : kEventEvery;
        QByteArray* recs = m_buffers.data() + first;
        const qint64 at = m_base + qint64(first) * kRecord;
        Error e;
        if (cipher && cipher->fast) {
            // The piece with the ciphertext block before it, deciphered in
            // one buffer, then copied into the records.
            char* buf = cipher->piece.data();
            const int bytes = count * kRecord;
            if (first > 0) {
                e = m_source.readRaw(at - 8, buf, bytes + 8);
            } else {
                std::memcpy(buf, cipher->vector, 8);
                e = m_source.readRaw(at, buf + 8, bytes);
            }
            if (!e) {
                cipher->fast->decrypt(reinterpret_cast<const unsigned char*>(buf),
                                      reinterpret_cast<unsigned char*>(buf + 8), size_t(bytes));
                for (int i = 0; i < count; ++i)
                    recs[i] = QByteArray(buf + 8 + qsizetype(i) * kRecord, kRecord);
                OPENSSL_cleanse(buf + 8, size_t(bytes));
            }
        } else {
            for (int i = 0; i < count; ++i)
                recs[i] = QByteArray(kRecord, Qt::Uninitialized);
            unsigned char before[8];
            const bool chained = cipher && first > 0;
            e = m_source.read(at, recs, count, chained ? before : nullptr);
            if (!e && cipher) {
                if (chained)
                    cipher->usual->setFeedback(before);
                else
                    cipher->usual->desReset();
                for (int i = 0; i < count && !e; ++i) {
                    if (cipher->usual->decrypt(recs[i].data(), kRecord) != TdesCipher::Ok)
                        e = Error::make(Error::CipherFailed, kSource,
                                        QStringLiteral("The file could not be deciphered."));
                }
            }
        }
        if (!e)
            pack(c, first, count, packScratch);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (e && !m_error)
                m_error = e;
            m_state[c].store(e ? Failed : Ready, std::memory_order_release);
        }
        m_ready.notify_all();
        if (e)
            m_stop.store(true);
        return !e;
    }

    void hash(int c)
    {
        QByteArray& packed = m_packed[size_t(c)];
        m_checksum.addPacked(packed.constData(), packed.size());
        cleanse(packed);
    }

    // The entries of piece `c` packed for the checksum by the thread that
    // read them, while they are still in its cache; the hashing thread then
    // reads only what is hashed.
    void pack(int c, int first, int count, QByteArray& scratch)
    {
        if (scratch.isEmpty())
            scratch = QByteArray(qsizetype(kEventEvery) * kRecord, Qt::Uninitialized);
        int used = 0;
        for (int i = first == 0 ? 1 : 0; i < count; ++i)
            used += RecordChecksum::pack(m_buffers[size_t(first + i)].constData(), scratch.data() + used);
        m_packed[size_t(c)] = QByteArray(scratch.constData(), used);
        OPENSSL_cleanse(scratch.data(), size_t(used));
    }

    const RecordSource& m_source;
    const qint64 m_base;
    const int m_records;
    const QString m_key;
    const int m_chunks;
    std::vector<QByteArray> m_buffers;
    std::vector<QByteArray> m_packed; // per piece, until hashed
    std::unique_ptr<std::atomic<int>[]> m_state;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    Error m_error;
    RecordChecksum m_checksum;
};

// The head test on the first 49 bytes.
void testHead(const char* bytes, FileHead& head)
{
    head.encrypted = std::memcmp(bytes + InfoFormat::DigestSize, InfoFormat::Marker, 5) == 0;
    head.storedDigest = head.encrypted ? QByteArray(bytes, InfoFormat::DigestSize) : QByteArray();
}

// The plain form from `source`: the header and every whole record after it.
Error readPlainFrom(const RecordSource& source, FileContent& out)
{
    const qint64 size = source.size();
    const qint64 entries = size / kRecord - 1;
    if (entries > EntryTable::MaxEntries)
        return tooManyEntries(entries);
    if (size > kLargestFile)
        return fileTooLarge(size);
    if (size < InfoFormat::HeadSize)
        return fileTooShort(size);
    if (size < kRecord)
        return Error::make(Error::NoHeaderRecord, kSource,
                           QStringLiteral("The file is too short to hold a header record."));
    ProgressTracker quiet(nullptr);
    return RecordReader(source, 0, int(entries + 1), QString()).run(quiet, entries >= 256, out);
}

// The encrypted form from `source`, deciphered with the file key K.
Error readEncryptedFrom(const RecordSource& source, const QString& fileKey, FileContent& out,
                        ProgressSink* observer)
{
    ProgressTracker progress(observer);
    const qint64 size = source.size();
    // A block is read while it starts at least 3 bytes before the end, which
    // leaves the closing CR LF out and still reads a file that lost it; only
    // whole blocks count, so a shorter tail is damage and is dropped. The
    // whole-block rule alone gives the same count.
    const qint64 blocks = size < InfoFormat::HeadSize ? 0 : (size - InfoFormat::HeadSize) / kRecord;
    if (blocks - 1 > EntryTable::MaxEntries)
        return tooManyEntries(blocks - 1);
    if (size > kLargestFile)
        return fileTooLarge(size);
    if (size < InfoFormat::HeadSize)
        return fileTooShort(size);
    progress.status(QStringLiteral("Decrypting File..."));
    char head[InfoFormat::HeadSize];
    if (Error e = source.readRaw(0, head, InfoFormat::HeadSize))
        return e;
    if (std::memcmp(head + InfoFormat::DigestSize, InfoFormat::Marker, 5) != 0)
        return Error::make(Error::NotEncrypted, kSource, QStringLiteral("The file is not in the encrypted form."));
    if (blocks == 0)
        return Error::make(Error::NoHeaderRecord, kSource,
                           QStringLiteral("The file is too short to hold a header record."));

    const QString key = fileKey.isNull() ? QStringLiteral("") : fileKey;
    return RecordReader(source, InfoFormat::HeadSize, int(blocks), key)
        .run(progress, cipherThreads() > 1 && blocks >= 2 * kEventEvery, out);
}

} // namespace

void FileContent::wipe()
{
    header.wipe();
    for (EntryRecord& r : entries)
        r.wipe();
    entries.clear();
}

Error readHead(QIODevice& device, FileHead& head)
{
    if (!device.isSequential() && !device.seek(0))
        return deviceError(device, QStringLiteral("The file could not be read"));
    char buf[InfoFormat::HeadSize];
    qint64 got = 0;
    while (got < InfoFormat::HeadSize) {
        errno = 0;
        const qint64 n = device.read(buf + got, InfoFormat::HeadSize - got);
        if (n < 0)
            return deviceError(device, QStringLiteral("The file could not be read"));
        if (n == 0)
            break;
        got += n;
    }
    if (got < InfoFormat::HeadSize)
        return fileTooShort(got);
    testHead(buf, head);
    return {};
}

Error readPlain(QIODevice& device, FileContent& out, ProgressSink* observer)
{
    Q_UNUSED(observer);
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        const qint64 records = device.size() / kRecord - 1;
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    QByteArray data;
    Error e = readAllFrom(device, data);
    if (!e)
        e = readPlainFrom(RecordSource(data.constData(), data.size()), out);
    cleanse(data);
    return e;
}

Error readEncrypted(QIODevice& device, const QString& fileKey, FileContent& out, ProgressSink* observer)
{
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        const qint64 records = (device.size() - InfoFormat::HeadSize) / kRecord - 1;
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    QByteArray data;
    if (Error e = readAllFrom(device, data))
        return e;
    return readEncryptedFrom(RecordSource(data.constData(), data.size()), fileKey, out, observer);
}

Error readContent(QIODevice& device, const QString& keyOrStar, FileContent& out, ProgressSink* observer)
{
    if (FixedText::trimmed(keyOrStar) == QLatin1String("*"))
        return readPlain(device, out, observer);
    return readEncrypted(device, keyOrStar, out, observer);
}

Error loadContent(InfoFile& file, FileContent&& content)
{
    if (content.entries.size() > EntryTable::MaxEntries)
        return tooManyEntries(content.entries.size());
    file.header = content.header;
    file.table.load(std::move(content.entries));
    content.entries.clear();
    return {};
}

QString SUB_GET_CHECKSUM(const EntryTable& table, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    RecordChecksum sum;
    const int last = table.slotCount() - 1;
    for (int slot = 0; slot <= last; ++slot) {
        sum.add(table.at(slot).bytes().constData());
        if (last > 0)
            progress.set(int(qint64(slot) * 100 / last));
    }
    const QString text = sum.finish();
    if (last > 0)
        progress.set(0);
    return text;
}

bool checksumMatches(const HeaderRecord& header, const QString& computed)
{
    return header.text(HeaderField::FileChecksum) == FixedText::trimmed(computed);
}

Error writeContent(QIODevice& device, const HeaderRecord& header, const EntryTable& table, bool encipher,
                   ProgressSink* observer)
{
    ProgressTracker progress(observer);
    const int last = table.slotCount() - 1;
    auto* file = qobject_cast<QFileDevice*>(&device);
    qint64 written = 0;

    // The content goes out in pieces of 25 records as they are enciphered;
    // on a file each piece is handed to the disk at once, so little is left
    // to flush when the file is committed.
    QByteArray piece;
    piece.reserve(qint64(kRecord) * kEventEvery + InfoFormat::HeadSize);
    auto put = [&]() -> Error {
        errno = 0;
        if (device.write(piece) != piece.size()) {
            const int err = errno;
            return Error::make(err > 0 && err < 1000 ? err : Error::WriteIncomplete, kSource,
                               QStringLiteral("The file could not be written: ") + device.errorString());
        }
        if (file && file->flush() && file->handle() >= 0)
            ::sync_file_range(file->handle(), written, piece.size(), SYNC_FILE_RANGE_WRITE);
        written += piece.size();
        OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        piece.resize(0);
        return {};
    };
    auto fail = [&](Error e) {
        piece.resize(piece.capacity());
        OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        return e;
    };
    TdesCipher cipher;
    if (encipher) {
        const QString key = header.text(HeaderField::FileKey);
        setUpCipher(cipher, key);
        piece.append(passwordDigest(key));
        piece.append(InfoFormat::Marker, 5);
    }
    auto addRecord = [&](const QByteArray& record) {
        piece.append(record);
        return !encipher || cipher.encrypt(piece.data() + piece.size() - kRecord, kRecord) == TdesCipher::Ok;
    };
    const Error cipherFailed =
        Error::make(Error::CipherFailed, kSource, QStringLiteral("The file could not be enciphered."));

    if (!addRecord(header.bytes()))
        return fail(cipherFailed);
    for (int slot = 0; slot <= last; ++slot) {
        if (!addRecord(table.at(slot).bytes()))
            return fail(cipherFailed);
        if (last > 0)
            progress.set(int(qint64(slot) * 100 / last));
        if ((slot + 1) % kEventEvery == 0) {
            if (Error e = put())
                return fail(e);
            progress.events();
        }
    }
    if (encipher)
        piece.append("\r\n", 2);
    if (Error e = put())
        return fail(e);
    return {};
}

QString nextSaveCount(const QString& stored)
{
    constexpr qint64 largest = 99999999; // eight characters
    const QString text = FixedText::trimmed(stored);
    int digits = 0;
    while (digits < text.size() && text.at(digits) >= QLatin1Char('0') && text.at(digits) <= QLatin1Char('9'))
        ++digits;
    if (digits == 0)
        return QStringLiteral("1");
    if (digits > 8)
        return QString::number(largest);
    const qint64 count = text.left(digits).toLongLong();
    return QString::number(count >= largest ? largest : count + 1);
}

void applySaveMode(int fd, const QString& path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    mode_t mode = S_IRUSR | S_IWUSR;
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    if (fd >= 0)
        ::fchmod(fd, mode);
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

Error copyFileOwnerOnly(const QString& source, const QString& target)
{
    QFile in(source);
    QSaveFile out(target);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return Error::fromErrno(errno, kSource, source);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Error::fromErrno(errno, kSource, target);
    struct stat st;
    if (::fstat(in.handle(), &st) == 0)
        ::fchmod(out.handle(), st.st_mode & (S_IRUSR | S_IWUSR));
    while (!in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        errno = 0;
        if (piece.isEmpty() || out.write(piece) != piece.size()) {
            const int err = errno;
            out.cancelWriting();
            return Error::make(err > 0 ? err : Error::WriteIncomplete, kSource,
                               target + QStringLiteral(": ") + out.errorString());
        }
    }
    errno = 0;
    if (!out.commit()) {
        const int err = errno;
        return Error::make(err > 0 ? err : Error::WriteIncomplete, kSource,
                           target + QStringLiteral(": ") + out.errorString());
    }
    syncFolderOf(target);
    return {};
}

QString safeTitleName(const QString& title, const QString& realPath)
{
    const QString t = FixedText::trimmed(title);
    const bool usable = !t.isEmpty() && t != QLatin1String(".") && t != QLatin1String("..")
        && !t.contains(QLatin1Char('/')) && !t.contains(QChar(0));
    return usable ? t : QFileInfo(realPath).completeBaseName();
}

void InfoFile::wipeSecrets()
{
    header.setText(HeaderField::FilePassword, QString());
    header.setText(HeaderField::FileKey, QString());
    table.wipe();
    path.clear();
}

Error SUB_ENCRYPT(InfoFile& file, bool encipher, const Clock& clock, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    const QString path = file.path;
    if (path.isEmpty())
        return Error::make(Error::WriteIncomplete, kSource, QStringLiteral("The file has no path to be saved to."));

    HeaderRecord& h = file.header;
    h.setText(HeaderField::SaveCount, nextSaveCount(h.text(HeaderField::SaveCount)));
    h.setText(HeaderField::ModificationDate, headerDateText(clock.now()));
    // What the format keeps of the folder: its text, cut to the field.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    h.setText(HeaderField::FileDirectory, slash < 0 ? QString() : path.left(slash + 1));

    progress.status(QStringLiteral("Generating Checksum..."));
    h.setText(HeaderField::FileChecksum, SUB_GET_CHECKSUM(file.table, observer));
    progress.status(QStringLiteral("Saving File..."));

    QSaveFile target(path);
    errno = 0;
    // Unbuffered: every piece goes straight to the file, so a failed write
    // (a full disk, a size limit) is an error of this save and the commit
    // refuses to replace the good file. A buffered device would fail only in
    // its own flush, which the commit does not see.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int err = errno;
        return Error::make(err > 0 && err < 1000 ? err : Error::WriteIncomplete, kSource,
                           QStringLiteral("%1 could not be created: %2").arg(path, target.errorString()));
    }
    applySaveMode(target.handle(), path);
    if (Error e = writeContent(target, h, file.table, encipher, observer)) {
        target.cancelWriting();
        return e;
    }
    errno = 0;
    if (!target.commit()) {
        const int err = errno;
        return Error::make(err > 0 && err < 1000 ? err : Error::WriteIncomplete, kSource,
                           QStringLiteral("%1 could not be saved: %2").arg(path, target.errorString()));
    }
    syncFolderOf(path);
    // In memory the date moves on once more; the file keeps the stamp above.
    h.setText(HeaderField::ModificationDate, headerDateText(clock.now()));
    return {};
}

void initNewFile(InfoFile& file, const QString& directory, const QString& title, const QString& password,
                 bool withPassword, const Clock& clock, const QByteArray& reserved)
{
    HeaderRecord& h = file.header;
    QString dir = directory;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    h.setText(HeaderField::FileTitle, FixedText::trimmed(title));
    h.setText(HeaderField::FileDirectory, dir);
    h.setText(HeaderField::FileKey, withPassword ? deriveKey(password) : QStringLiteral("*"));
    h.setText(HeaderField::FilePassword, withPassword ? FixedText::trimmed(password) : QString());
    h.setText(HeaderField::SaveCount, QStringLiteral("1"));
    const QString now = headerDateText(clock.now());
    h.setText(HeaderField::CreationDate, now);
    h.setText(HeaderField::ModificationDate, now);
    h.setRaw(HeaderField::Reserved, reserved.isEmpty() ? HeaderRecord::newReservedFiller() : reserved);
    file.table.wipe();
    file.path = dir + FixedText::trimmed(title) + QStringLiteral(".TSP");
}

Error readHeadOfFile(const QString& path, FileHead& head)
{
    ReadHandle file;
    if (Error e = file.open(path))
        return e;
    if (file.size() > kLargestFile)
        return fileTooLarge(file.size());
    if (file.size() < InfoFormat::HeadSize)
        return fileTooShort(file.size());
    char buf[InfoFormat::HeadSize];
    if (Error e = RecordSource(file.fd(), file.size()).readRaw(0, buf, InfoFormat::HeadSize))
        return e;
    testHead(buf, head);
    return {};
}

Error readFile(const QString& path, const QString& keyOrStar, FileContent& out, ProgressSink* observer)
{
    ReadHandle file;
    if (Error e = file.open(path))
        return e;
    const RecordSource source(file.fd(), file.size());
    if (FixedText::trimmed(keyOrStar) == QLatin1String("*"))
        return readPlainFrom(source, out);
    return readEncryptedFrom(source, keyOrStar, out, observer);
}
