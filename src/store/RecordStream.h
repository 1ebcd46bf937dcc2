#pragma once

// The record reader behind the information file readers: where the records
// come from (a regular file read by position, or bytes in memory), the
// checksum over the entries as they are read, and the reading of both forms
// in pieces shared between two threads.

#include "crypto/Digest.h"
#include "store/EntryTable.h"
#include "store/Error.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/Records.h"

#include <openssl/crypto.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

class ProgressSink;
class QIODevice;

namespace RecordStream {

constexpr int kRecord = FixedRecord::Size;
constexpr int kEventEvery = 25;

// The largest valid file: the encrypted form of a full table (head, header
// and MaxEntries entries) and its closing CR LF. The readers never read more
// than its records, whatever a file or device offers.
constexpr qint64 kLargestRead = InfoFormat::HeadSize + qint64(kRecord) * (EntryTable::MaxEntries + 1);
constexpr qint64 kLargestFile = kLargestRead + 2;

Error fileTooShort(qint64 size);
Error fileTooLarge(qint64 size);
// "The file could not be read: " and the system's reason for `err`.
Error readFailed(int err);

// Writes `length` bytes to `device` at its end (`written` bytes are there
// already and grow by `length`). On a file the bytes are handed to the disk
// at once, so little is left to flush when the file is committed. A failure
// gives the system's reason when there is one ("File too large", "No space
// left on device"); Qt's own text can be only "Unknown error".
Error writeOut(QIODevice& device, const char* bytes, qint64 length, qint64& written);
Error tooManyEntries(qint64 records);

// Overwrites and empties bytes that held deciphered data.
void cleanse(QByteArray& bytes);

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

// Where the records come from: a regular file, read by position straight
// into the records' block, or bytes already in memory.
class RecordSource
{
public:
    RecordSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    RecordSource(const char* bytes, qint64 size) : m_bytes(bytes), m_size(size) {}
    qint64 size() const { return m_size; }

    // `length` bytes from `offset` on.
    Error readRaw(qint64 offset, char* to, int length) const { return read(offset, to, length, nullptr); }

    // Fills `length` bytes at `to` from byte `offset` on; with `before`,
    // also the 8 bytes that precede `offset`.
    Error read(qint64 offset, char* to, int length, unsigned char* before) const
    {
        if (m_bytes) {
            if (before)
                std::memcpy(before, m_bytes + offset - 8, 8);
            std::memcpy(to, m_bytes + offset, size_t(length));
            return {};
        }
        iovec iov[2];
        int n = 0;
        if (before)
            iov[n++] = {before, 8};
        iov[n++] = {to, size_t(length)};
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
            if (got < 0)
                return readFailed(errno);
            if (got == 0)
                return Error::make(Error::ReadFailed, QStringLiteral("Tessarin"),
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

// The head test on the first 49 bytes.
void testHead(const char* bytes, FileHead& head);

// The plain form from `source`: the header and every whole record after it.
Error readPlain(const RecordSource& source, FileContent& out);

// The encrypted form from `source`, deciphered with the file key K.
Error readEncrypted(const RecordSource& source, const QString& fileKey, FileContent& out, ProgressSink* observer);

// The strong form's `records` records from `source` (the head already
// read), every sealed piece opened with `key` and checked against `head`;
// the first piece that fails its tag ends the read.
Error readSealed(const RecordSource& source, int records, const StrongCrypto::GuardedKey& key,
                 const StrongFile::Head& head, FileContent& out, ProgressSink* observer);

} // namespace RecordStream
