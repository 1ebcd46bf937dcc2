#include "store/InfoFile.h"

#include "store/Clock.h"
#include "crypto/Digest.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"
#include "store/StoreObserver.h"
#include "crypto/TdesCipher.h"

#include <openssl/crypto.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

// Reads everything from the device's current position; anything shorter
// than the head is refused. Known sizes are
// allocated once, so a large file never sits in memory twice while growing.
Error readAllFrom(QIODevice& device, QByteArray& out)
{
    out.clear();
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left > 0)
            out.reserve(left);
    }
    char chunk[1 << 16];
    for (;;) {
        errno = 0;
        const qint64 n = device.read(chunk, sizeof chunk);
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

Error tooManyEntries(qint64 records)
{
    return Error::make(Error::TooManyEntries, kSource,
                       QStringLiteral("The file holds %1 entries; at most %2 can be opened.")
                           .arg(records)
                           .arg(EntryTable::MaxEntries));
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
        for (int f = 0; f < EntryField::Count; ++f) {
            const FieldLayout& l = EntryField::layout(EntryField::Id(f));
            int start = 0;
            int length = 0;
            FixedText::trimRange(rec + l.offset, l.width, start, length);
            std::memcpy(m_batch.data() + m_used, rec + l.offset + start, size_t(length));
            m_used += size_t(length);
        }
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

// Header plus whole entry records from `data` (the plain record sequence),
// with the checksum of the entries. Large files hash on a second thread while
// this one copies the records.
Error parseRecords(const char* data, qint64 size, FileContent& out)
{
    if (size < kRecord)
        return Error::make(Error::NoHeaderRecord, kSource,
                           QStringLiteral("The file is too short to hold a header record."));
    const qint64 entries = size / kRecord - 1;
    if (entries > EntryTable::MaxEntries)
        return tooManyEntries(entries);

    auto sum = [data, entries] {
        RecordChecksum cs;
        for (qint64 k = 0; k < entries; ++k)
            cs.add(data + kRecord * (k + 1));
        return cs.finish();
    };
    std::thread hasher;
    QString checksum;
    if (entries >= 256)
        hasher = std::thread([&] { checksum = sum(); });

    out.header = HeaderRecord(data);
    out.entries.clear();
    out.entries.reserve(int(entries));
    for (qint64 k = 0; k < entries; ++k)
        out.entries.append(EntryRecord(data + kRecord * (k + 1)));

    if (hasher.joinable())
        hasher.join();
    else
        checksum = sum();
    out.checksum = checksum;
    return {};
}

void cleanse(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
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
    head.encrypted = std::memcmp(buf + InfoFormat::DigestSize, InfoFormat::Marker, 5) == 0;
    head.storedDigest = head.encrypted ? QByteArray(buf, InfoFormat::DigestSize) : QByteArray();
    return {};
}

Error readPlain(QIODevice& device, FileContent& out, StoreObserver* observer)
{
    Q_UNUSED(observer);
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        const qint64 records = device.size() / kRecord - 1;
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    // A file is read through a mapping: its records are copied once, into
    // the entries, instead of twice.
    auto* file = qobject_cast<QFileDevice*>(&device);
    const qint64 size = file ? file->size() : 0;
    if (file && size >= InfoFormat::HeadSize) {
        if (uchar* mapped = file->map(0, size)) {
            Error e = parseRecords(reinterpret_cast<const char*>(mapped), size, out);
            file->unmap(mapped);
            return e;
        }
    }
    QByteArray data;
    if (Error e = readAllFrom(device, data))
        return e;
    return parseRecords(data.constData(), data.size(), out);
}

Error readEncrypted(QIODevice& device, const QString& fileKey, FileContent& out, StoreObserver* observer)
{
    ProgressTracker progress(observer);
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        const qint64 body = device.size() - InfoFormat::HeadSize;
        const qint64 records = (body - 3) / kRecord; // blocks after the header
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    progress.status(QStringLiteral("Decrypting File..."));
    TdesCipher cipher;
    setUpCipher(cipher, fileKey);

    QByteArray data;
    if (Error e = readAllFrom(device, data))
        return e;
    if (std::memcmp(data.constData() + InfoFormat::DigestSize, InfoFormat::Marker, 5) != 0)
        return Error::make(Error::NotEncrypted, kSource, QStringLiteral("The file is not in the encrypted form."));

    // A block is read while it starts at least 3 bytes before the end, which
    // leaves the closing CR LF out and still reads a file that lost it. Only
    // whole blocks are deciphered; a shorter tail is damage and is dropped.
    const qint64 size = data.size();
    qint64 blocks = 0;
    for (qint64 at = InfoFormat::HeadSize; at <= size - 3 && at + kRecord <= size; at += kRecord)
        ++blocks;
    if (blocks - 1 > EntryTable::MaxEntries)
        return tooManyEntries(blocks - 1);
    if (blocks == 0)
        return Error::make(Error::NoHeaderRecord, kSource,
                           QStringLiteral("The file is too short to hold a header record."));

    // In cipher feedback a block's plaintext needs only its own ciphertext and
    // the ciphertext before it, so a helper thread deciphers the second half
    // from its own starting point while this thread works through the first
    // half, reporting progress and letting window events run.
    char* body = data.data() + InfoFormat::HeadSize;
    qint64 split = blocks;
    TdesCipher second;
    bool secondOk = true;
    std::thread helper;
    if (cipherThreads() > 1 && blocks >= 2 * kEventEvery) {
        split = blocks / 2;
        setUpCipher(second, fileKey);
        second.setInitVector(QString::fromLatin1(QByteArray(body + split * kRecord - 8, 8).toHex()));
        helper = std::thread([&] {
            secondOk = second.decrypt(body + split * kRecord, (blocks - split) * kRecord) == TdesCipher::Ok;
        });
    }
    bool ok = true;
    for (qint64 b = 0; b < split && ok; b += kEventEvery) {
        const qint64 n = split - b < kEventEvery ? split - b : kEventEvery;
        ok = cipher.decrypt(body + b * kRecord, n * kRecord) == TdesCipher::Ok;
        progress.set(int((b + n) * 100 / split));
        progress.events();
    }
    if (helper.joinable())
        helper.join();
    if (!ok || !secondOk) {
        cleanse(data);
        return Error::make(Error::CipherFailed, kSource, QStringLiteral("The file could not be deciphered."));
    }

    Error e = parseRecords(body, blocks * kRecord, out);
    cleanse(data);
    return e;
}

Error readContent(QIODevice& device, const QString& keyOrStar, FileContent& out, StoreObserver* observer)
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

QString SUB_GET_CHECKSUM(const EntryTable& table, StoreObserver* observer)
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
                   StoreObserver* observer)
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

void InfoFile::wipeSecrets()
{
    header.setText(HeaderField::FilePassword, QString());
    header.setText(HeaderField::FileKey, QString());
    table.wipe();
    path.clear();
}

Error SUB_ENCRYPT(InfoFile& file, bool encipher, const Clock& clock, StoreObserver* observer)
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
    if (!target.open(QIODevice::WriteOnly)) {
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
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return Error::fromErrno(errno, kSource, QStringLiteral("%1: %2").arg(path, f.errorString()));
    return readHead(f, head);
}

Error readFile(const QString& path, const QString& keyOrStar, FileContent& out, StoreObserver* observer)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return Error::fromErrno(errno, kSource, QStringLiteral("%1: %2").arg(path, f.errorString()));
    return readContent(f, keyOrStar, out, observer);
}
