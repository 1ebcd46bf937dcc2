#include "store/RecordStream.h"

#include "crypto/TdesBitslice.h"
#include "crypto/TdesCipher.h"
#include "store/KeyDerivation.h"
#include "store/ProgressSink.h"
#include "store/RecordBlock.h"

#include <QFileDevice>
#include <QIODevice>

#include <fcntl.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace RecordStream {

Error writeOut(QIODevice& device, const char* bytes, qint64 length, qint64& written)
{
    errno = 0;
    if (device.write(bytes, length) != length) {
        const int err = errno;
        const QString source = QStringLiteral("Tessarin");
        if (err > 0 && err < 1000)
            return Error::fromErrno(err, source, QStringLiteral("The file could not be written"));
        return Error::make(Error::WriteIncomplete, source,
                           QStringLiteral("The file could not be written: ") + device.errorString());
    }
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file && file->flush() && file->handle() >= 0)
        ::sync_file_range(file->handle(), written, length, SYNC_FILE_RANGE_WRITE);
    written += length;
    return {};
}

namespace {

const QString kSource = QStringLiteral("Tessarin");

int cipherThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n > 4 ? 4 : n);
}

// Reads `records` records starting at byte `base` of the source, deciphering
// them when a file key is given, into one block (RecordBlock) that the
// records then share. The work goes in pieces of 25 records, shared between
// this thread and a helper: whichever is free takes the next piece, and a
// deciphered piece needs only the ciphertext block before it, read along
// with it. This thread also hashes the entries in order as their pieces
// become ready, reports progress and lets pending window events run after
// every piece. Record 0 is the header.
class RecordReader
{
public:
    // `fileKey` null: the records are read as they are.
    RecordReader(const RecordSource& source, qint64 base, int records, const QString& fileKey)
        : m_source(source), m_base(base), m_records(records), m_key(fileKey),
          m_chunks((records + kEventEvery - 1) / kEventEvery), m_packed(size_t(m_chunks)),
          m_state(new std::atomic<int>[size_t(m_chunks)])
    {
        for (int c = 0; c < m_chunks; ++c)
            m_state[c].store(Pending, std::memory_order_relaxed);
    }

    // The strong form: every piece of 25 records is sealed on its own, its
    // tag after it, under `key` with the file's head (StrongFile::Head).
    RecordReader(const RecordSource& source, int records, const StrongCrypto::GuardedKey& key,
                 const StrongFile::Head& head)
        : m_source(source), m_base(StrongFile::HeadSize), m_records(records), m_sealKey(&key), m_sealHead(&head),
          m_chunks((records + kEventEvery - 1) / kEventEvery), m_packed(size_t(m_chunks)),
          m_state(new std::atomic<int>[size_t(m_chunks)])
    {
        for (int c = 0; c < m_chunks; ++c)
            m_state[c].store(Pending, std::memory_order_relaxed);
    }

    Error run(ProgressTracker& progress, bool withHelper, FileContent& out)
    {
        m_block = RecordBlock::make(m_records);
        if (!m_block)
            return readFailed(errno);
        std::thread helper;
        if (withHelper && m_chunks > 1)
            helper = std::thread([this] { work(false); });
        const bool ok = work(true, &progress);
        m_stop.store(true);
        if (helper.joinable())
            helper.join();
        if (!ok) {
            for (QByteArray& b : m_packed)
                cleanse(b);
            return m_error; // a failed piece is overwritten at once, the block when let go
        }
        out.header = HeaderRecord(FixedRecord::Borrow(), m_block, 0);
        out.entries.clear();
        out.entries.reserve(m_records - 1);
        for (int i = 1; i < m_records; ++i)
            out.entries.append(EntryRecord(FixedRecord::Borrow(), m_block, i));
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
                if (!readChunk(c, m_key.isNull() && !m_sealKey ? nullptr : &cipher, packScratch))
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
    // it, the usual cipher otherwise.
    struct ThreadCipher {
        std::unique_ptr<TdesCipher> usual;
        std::unique_ptr<TdesCfbBitslice> fast;
        unsigned char vector[8] = {};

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
            }
            OPENSSL_cleanse(keys, sizeof keys);
        }
        ~ThreadCipher()
        {
            OPENSSL_cleanse(vector, sizeof vector);
        }
    };

    bool readChunk(int c, ThreadCipher* cipher, QByteArray& packScratch)
    {
        const int first = c * kEventEvery;
        const int count = m_records - first < kEventEvery ? m_records - first : kEventEvery;
        const int bytes = count * kRecord;
        char* recs = m_block->at(first);
        const qint64 at = m_base + qint64(first) * kRecord;
        Error e;
        if (m_sealKey) {
            // The sealed piece is opened where its records belong; its tag
            // follows it in the file.
            const qint64 sealedAt = m_base + qint64(c) * StrongFile::SealedPiece;
            char tag[StrongCrypto::TagBytes];
            e = m_source.readRaw(sealedAt, recs, bytes);
            if (!e)
                e = m_source.readRaw(sealedAt + bytes, tag, StrongCrypto::TagBytes);
            if (!e && !StrongFile::openPiece(recs, bytes, tag, c, c == m_chunks - 1, *m_sealHead, *m_sealKey))
                e = Error::make(Error::WrongPasswordOrDamaged, kSource, QStringLiteral("Wrong password or damaged file."));
        } else {
            // Deciphering a piece needs only the ciphertext block before it
            // (the vector at the file's start), read along with it.
            unsigned char before[8];
            const bool chained = cipher && first > 0;
            e = m_source.read(at, recs, bytes, chained ? before : nullptr);
            if (!e && cipher && cipher->fast) {
                cipher->fast->decrypt(chained ? before : cipher->vector, reinterpret_cast<unsigned char*>(recs),
                                      size_t(bytes));
            } else if (!e && cipher) {
                if (chained)
                    cipher->usual->setFeedback(before);
                else
                    cipher->usual->desReset();
                for (int i = 0; i < count && !e; ++i) {
                    if (cipher->usual->decrypt(recs + qsizetype(i) * kRecord, kRecord) != TdesCipher::Ok)
                        e = Error::make(Error::CipherFailed, kSource,
                                        QStringLiteral("The file could not be deciphered."));
                }
            }
        }
        if (e)
            OPENSSL_cleanse(recs, size_t(bytes));
        else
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
            used += RecordChecksum::pack(m_block->at(first + i), scratch.data() + used);
        m_packed[size_t(c)] = QByteArray(scratch.constData(), used);
        OPENSSL_cleanse(scratch.data(), size_t(used));
    }

    const RecordSource& m_source;
    const qint64 m_base;
    const int m_records;
    const QString m_key;
    const StrongCrypto::GuardedKey* m_sealKey = nullptr;
    const StrongFile::Head* m_sealHead = nullptr;
    const int m_chunks;
    std::shared_ptr<RecordBlock> m_block;
    std::vector<QByteArray> m_packed; // per piece, until hashed
    std::unique_ptr<std::atomic<int>[]> m_state;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    Error m_error;
    RecordChecksum m_checksum;
};

} // namespace

Error fileTooShort(qint64 size)
{
    return Error::make(Error::FileTooShort, kSource,
                       QStringLiteral("The file is too short to be an information file (%1 bytes).").arg(size));
}

Error fileTooLarge(qint64 size)
{
    return Error::make(Error::FileTooLarge, kSource,
                       QStringLiteral("The file is too large to be an information file (%1 bytes; at most %2).")
                           .arg(size)
                           .arg(kLargestFile));
}

Error readFailed(int err)
{
    return Error::fromErrno(err, kSource,
                            QStringLiteral("The file could not be read: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(err))));
}

Error tooManyEntries(qint64 records)
{
    return Error::make(Error::TooManyEntries, kSource,
                       QStringLiteral("The file holds %1 entries; at most %2 can be opened.")
                           .arg(records)
                           .arg(EntryTable::MaxEntries));
}

void cleanse(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// The head test on the first 49 bytes.
void testHead(const char* bytes, FileHead& head)
{
    head.encrypted = std::memcmp(bytes + InfoFormat::DigestSize, InfoFormat::Marker, 5) == 0;
    head.storedDigest = head.encrypted ? QByteArray(bytes, InfoFormat::DigestSize) : QByteArray();
}

// The plain form from `source`: the header and every whole record after it.
Error readPlain(const RecordSource& source, FileContent& out)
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

Error readSealed(const RecordSource& source, int records, const StrongCrypto::GuardedKey& key,
                 const StrongFile::Head& head, FileContent& out, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    return RecordReader(source, records, key, head).run(progress, cipherThreads() > 1 && records >= 2 * kEventEvery, out);
}

// The encrypted form from `source`, deciphered with the file key K.
Error readEncrypted(const RecordSource& source, const QString& fileKey, FileContent& out,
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

} // namespace RecordStream
