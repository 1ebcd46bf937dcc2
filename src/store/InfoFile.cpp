/*
 * Reads, checks and writes information files in their classic form, plain or enciphered, and hands
 * the strong form to StrongFile. The bytes at the file's start tell the two forms apart. Opening
 * goes through openForReading, whose descriptor RecordSource reads; readFile can take a content
 * stamp of that same descriptor on a second thread, and DiskStamp::changedIn compares such stamps
 * later. SUB_ENCRYPT updates the header's count, dates, folder and checksum, writes a replacement
 * file and commits it only once the whole content is out. checkStrongPassword keeps the strong key
 * it derived for a later readFile given the same file key, and wipeSecrets forgets it.
 */
#include "store/InfoFile.h"

#include "crypto/TdesCipher.h"
#include "files/FileAccess.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "store/KeyDerivation.h"
#include "store/ProgressSink.h"
#include "store/RecordStream.h"
#include "store/StrongFile.h"

#include "crypto/SecretWipe.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace RecordStream;

namespace {

const QString kSource = QStringLiteral("Tessarin");

// Takes errno as the failed call left it and uses it as the number only inside 1..999, the range
// Error keeps for errno values; anything else becomes ReadFailed. The device's own message follows
// what was being done.
Error deviceError(const QIODevice& device, const QString& what)
{
    const int err = errno;
    return Error::make(err > 0 && err < 1000 ? err : Error::ReadFailed, kSource,
                       what + QStringLiteral(": ") + device.errorString());
}

// Reads everything from the device's current position, but stops one byte
// past the largest valid file and refuses it; anything shorter than the head
// is refused too. Known sizes are allocated once, so a large file never sits
// in memory twice while growing.
Error readAllFrom(QIODevice& device, QByteArray& out)
{
    out.clear();
    // Only a random-access device knows how much is left, so only such a device is refused before
    // reading and has its buffer reserved once.
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left > kLargestFile)
            return fileTooLarge(left);
        if (left > 0)
            out.reserve(left);
    }
    char chunk[1 << 16];
    for (;;) {
        // At most one byte beyond the limit is ever asked for. With exactly kLargestFile bytes
        // read, room is 1; if that byte arrives, room becomes 0 and the file is refused on the
        // next turn.
        const qint64 room = kLargestFile + 1 - out.size();
        if (room <= 0)
            return fileTooLarge(out.size());
        // Cleared so that an errno left by an earlier call is not reported as this read's reason.
        errno = 0;
        const qint64 n = device.read(chunk, room < qint64(sizeof chunk) ? room : qint64(sizeof chunk));
        if (n < 0)
            return deviceError(device, QStringLiteral("The file could not be read"));
        if (n == 0)
            break;
        out.append(chunk, n);
    }
    // Checked only after the loop, because a sequential device's length is known only at its end.
    if (out.size() < InfoFormat::HeadSize)
        return fileTooShort(out.size());
    return {};
}

} // namespace

void FileContent::wipe()
{
    header.wipe();
    for (EntryRecord& r : entries)
        r.wipe();
    entries.clear();
}

// Tells the forms apart from the first `size` bytes (at least the 49 of the
// classic head).
static Error testAnyHead(const char* bytes, qint64 size, FileHead& head)
{
    // Cleared first so no flag from an earlier test survives. The strong form is tried first; the
    // classic test reports no error, so bytes that are not strong are always taken as classic.
    head = FileHead();
    if (StrongFile::startsStrong(bytes, size)) {
        head.encrypted = true;
        head.strong = true;
        return StrongFile::parseHead(bytes, size, head.strongHead);
    }
    testHead(bytes, head);
    return {};
}

Error readHead(QIODevice& device, FileHead& head)
{
    // A sequential device cannot seek and is read from where it stands.
    if (!device.isSequential() && !device.seek(0))
        return deviceError(device, QStringLiteral("The file could not be read"));
    char buf[StrongFile::HeadSize];
    qint64 got = 0;
    // read() may return fewer bytes than asked for. The loop gathers up to the strong head's size
    // or to the end of data, so a short classic file is still tested with what it has.
    while (got < StrongFile::HeadSize) {
        errno = 0;
        const qint64 n = device.read(buf + got, StrongFile::HeadSize - got);
        if (n < 0)
            return deviceError(device, QStringLiteral("The file could not be read"));
        if (n == 0)
            break;
        got += n;
    }
    if (got < InfoFormat::HeadSize)
        return fileTooShort(got);
    return testAnyHead(buf, got, head);
}

Error readPlain(QIODevice& device, FileContent& out, ProgressSink* observer)
{
    Q_UNUSED(observer);
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        // Counts the whole records in the file minus the header record, and refuses the file
        // before reading anything when the table could not hold them.
        const qint64 records = device.size() / kRecord - 1;
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    QByteArray data;
    Error e = readAllFrom(device, data);
    if (!e)
        e = RecordStream::readPlain(RecordSource(data.constData(), data.size()), out);
    // The plain content in memory goes to cleanse whether or not parsing succeeded.
    cleanse(data);
    return e;
}

Error readEncrypted(QIODevice& device, const QString& fileKey, FileContent& out, ProgressSink* observer)
{
    if (!device.isSequential()) {
        if (!device.seek(0))
            return deviceError(device, QStringLiteral("The file could not be read"));
        // The enciphered form starts with the head, so the head's bytes are taken off before the
        // records are counted.
        const qint64 records = (device.size() - InfoFormat::HeadSize) / kRecord - 1;
        if (records > EntryTable::MaxEntries)
            return tooManyEntries(records);
    }
    QByteArray data;
    if (Error e = readAllFrom(device, data))
        return e;
    return RecordStream::readEncrypted(RecordSource(data.constData(), data.size()), fileKey, out, observer);
}

Error readContent(QIODevice& device, const QString& keyOrStar, FileContent& out, ProgressSink* observer)
{
    // The key "*", with or without surrounding spaces, marks a file without password; any other
    // text is used as the key.
    if (FixedText::trimmed(keyOrStar) == QLatin1String("*"))
        return readPlain(device, out, observer);
    return readEncrypted(device, keyOrStar, out, observer);
}

Error loadContent(InfoFile& file, FileContent&& content)
{
    // Checked before anything is assigned, so refused content leaves the open file as it was.
    if (content.entries.size() > EntryTable::MaxEntries)
        return tooManyEntries(content.entries.size());
    file.header = content.header;
    file.table.load(std::move(content.entries));
    // The moved-from vector is cleared, so the caller's content holds no entries afterwards.
    content.entries.clear();
    file.form = content.form;
    file.strongParams = content.strongParams;
    return {};
}

QString SUB_GET_CHECKSUM(const EntryTable& table, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    RecordChecksum sum;
    // Every slot is summed, so an empty table adds its one blank record. Progress runs from 0 to
    // 100 over the slots: with four slots, last is 3 and slot 1 reports 33. A single slot reports
    // nothing, which also keeps last out of the division.
    const int last = table.slotCount() - 1;
    for (int slot = 0; slot <= last; ++slot) {
        sum.add(table.at(slot).data());
        if (last > 0)
            progress.set(int(qint64(slot) * 100 / last));
    }
    const QString text = sum.finish();
    // The bar goes back to 0 once the sum is done.
    if (last > 0)
        progress.set(0);
    return text;
}

bool checksumMatches(const HeaderRecord& header, const QString& computed)
{
    // The computed text is trimmed of spaces at both ends, then compared with the stored field as
    // HeaderRecord::text returns it.
    return header.text(HeaderField::FileChecksum) == FixedText::trimmed(computed);
}

Error writeContent(QIODevice& device, const HeaderRecord& header, const EntryTable& table, bool encipher,
                   ProgressSink* observer)
{
    ProgressTracker progress(observer);
    const int last = table.slotCount() - 1;
    qint64 written = 0;

    // The content goes out in pieces of 25 records as they are enciphered.
    QByteArray piece;
    // Leaves room for one batch of records plus the head that an enciphered file starts with, so
    // the first batch does not grow the buffer.
    piece.reserve(qint64(kRecord) * kEventEvery + InfoFormat::HeadSize);
    // put writes the batch, then overwrites and empties the buffer, so record bytes do not linger
    // from one batch to the next.
    auto put = [&]() -> Error {
        if (Error e = RecordStream::writeOut(device, piece.constData(), piece.size(), written))
            return e;
        OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        piece.resize(0);
        return {};
    };
    // On failure the whole allocated buffer, not just its used part, is overwritten before the
    // error is returned.
    auto fail = [&](Error e) {
        piece.resize(piece.capacity());
        OPENSSL_cleanse(piece.data(), size_t(piece.size()));
        return e;
    };
    TdesCipher cipher;
    // The enciphered form begins with passwordDigest of the key and the five marker bytes. The
    // records follow, enciphered by the cipher set up from that same key.
    if (encipher) {
        const QString key = header.text(HeaderField::FileKey);
        setUpCipher(cipher, key);
        piece.append(passwordDigest(key));
        piece.append(InfoFormat::Marker, 5);
    }
    auto addRecord = [&](const char* record) {
        piece.append(record, kRecord);
        // The record is copied in first and enciphered in place at the buffer's end, so the
        // caller's record is never changed.
        return !encipher || cipher.encrypt(piece.data() + piece.size() - kRecord, kRecord) == TdesCipher::Ok;
    };
    const Error cipherFailed =
        Error::make(Error::CipherFailed, kSource, QStringLiteral("The file could not be enciphered."));

    if (!addRecord(header.data()))
        return fail(cipherFailed);
    // Every slot is written, including the blank one of an empty table. After every kEventEvery
    // records the batch goes out and progress.events() runs.
    for (int slot = 0; slot <= last; ++slot) {
        if (!addRecord(table.at(slot).data()))
            return fail(cipherFailed);
        if (last > 0)
            progress.set(int(qint64(slot) * 100 / last));
        if ((slot + 1) % kEventEvery == 0) {
            if (Error e = put())
                return fail(e);
            progress.events();
        }
    }
    // Only the enciphered form ends with a line break after its records.
    if (encipher)
        piece.append("\r\n", 2);
    // What is left of the last batch, fewer than kEventEvery records, goes out here.
    if (Error e = put())
        return fail(e);
    return {};
}

QString nextSaveCount(const QString& stored)
{
    constexpr qint64 largest = 99999999; // eight characters
    const QString text = FixedText::trimmed(stored);
    // Only the leading digits of the trimmed text count. "  41 " gives 42 and "12x" gives 13; no
    // leading digit gives 1, and nine or more digits, or 99999999 itself, give 99999999.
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

namespace {

// A result of the file layer as the program reports it.
Error fileError(int code, const QString& path, const QString& what)
{
    // NotRegular gets its own message. Negative codes and codes of 1000 or more are reported as
    // WriteIncomplete, and codes under 1000 keep their errno value.
    if (code == files::NotRegular)
        return Error::make(Error::NotRegularFile, kSource,
                           QStringLiteral("%1 is not a regular file, so it cannot be an information file.").arg(path));
    if (code < 0)
        return Error::make(Error::WriteIncomplete, kSource,
                           QStringLiteral("%1 %2: %3").arg(path, what, files::errorText(code)));
    return Error::make(code < 1000 ? code : Error::WriteIncomplete, kSource,
                       QStringLiteral("%1 %2: %3").arg(path, what, files::errorText(code)));
}

} // namespace

Error copyFileOwnerOnly(const QString& source, const QString& target)
{
    // The file layer returns 0 on success.
    const int code = files::copyOwnerOnly(QFile::encodeName(source), QFile::encodeName(target));
    return code == 0 ? Error() : fileError(code, target, QStringLiteral("could not be copied"));
}

QString safeTitleName(const QString& title, const QString& realPath)
{
    const QString t = FixedText::trimmed(title);
    // A title that is empty, "." or "..", or that holds a slash or a NUL, cannot serve as a file
    // name. The real path's name without its last extension stands in instead:
    // "/data/Notes.v2.TSP" gives "Notes.v2".
    const bool usable = !t.isEmpty() && t != QLatin1String(".") && t != QLatin1String("..")
        && !t.contains(QLatin1Char('/')) && !t.contains(QChar(0));
    return usable ? t : QFileInfo(realPath).completeBaseName();
}

void InfoFile::wipeSecrets()
{
    // Password and key are blanked, the entries overwritten, and the path, stamp, form, cost
    // parameters and kept strong key set back, so nothing of the closed file carries over.
    header.setText(HeaderField::FilePassword, QString());
    header.setText(HeaderField::FileKey, QString());
    table.wipe();
    path.clear();
    disk = DiskStamp();
    form = FileForm::Classic;
    strongParams = StrongCrypto::defaultParams();
    StrongFile::forgetKey();
}

bool savesStrong(const InfoFile& file)
{
    // The strong form counts only with a password; a file set to Strong but without one is named
    // "Classic, no password" by formName.
    return file.form == FileForm::Strong && file.header.hasPassword();
}

void useStrongForm(InfoFile& file, const StrongCrypto::Argon2Params& params)
{
    file.form = FileForm::Strong;
    file.strongParams = params;
}

void useClassicForm(InfoFile& file)
{
    file.form = FileForm::Classic;
}

void setFilePassword(InfoFile& file, const QString& password, bool withPassword)
{
    HeaderRecord& h = file.header;
    // Without a password the key field holds "*", the marker that readContent and readWithKey take
    // for a file without password.
    h.setText(HeaderField::FilePassword, withPassword ? FixedText::trimmed(password) : QString());
    h.setText(HeaderField::FileKey, withPassword ? deriveKey(password) : QStringLiteral("*"));
}

QString formName(const FileHead& head)
{
    // A strong head names its own parameters; a classic head only says whether it is enciphered.
    if (head.strong)
        return QStringLiteral("Strong: ") + StrongCrypto::describe(head.strongHead.params)
            + QStringLiteral(" with XChaCha20-Poly1305");
    return head.encrypted ? QStringLiteral("Classic (Triple DES)") : QStringLiteral("Classic, no password");
}

QString formName(const InfoFile& file)
{
    if (savesStrong(file))
        return QStringLiteral("Strong: ") + StrongCrypto::describe(file.strongParams)
            + QStringLiteral(" with XChaCha20-Poly1305");
    return file.header.hasPassword() ? QStringLiteral("Classic (Triple DES)")
                                     : QStringLiteral("Classic, no password");
}

bool DiskStamp::changedIn(const DiskStamp& now) const
{
    // With either stamp unknown nothing can be said, so the file counts as unchanged. Equal size
    // and modification time also count as unchanged without comparing digests. Otherwise only a
    // different size or content digest is a change, so a file rewritten with the same bytes is
    // not.
    if (!known || !now.known)
        return false;
    if (size == now.size && modifiedNs == now.modifiedNs)
        return false;
    return size != now.size || digest != now.digest;
}

namespace {

// The stamp of the open regular file `fd` as `st` describes it: its bytes
// read by position (the descriptor's offset is left alone), so another
// thread can read the same descriptor meanwhile.
DiskStamp stampOfOpen(int fd, const struct stat& st)
{
    DiskStamp stamp;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Any failure of the digest leaves the stamp unknown, which changedIn never reports as a
    // change.
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        return stamp;
    }
    QByteArray piece(1 << 16, '\0');
    bool ok = true;
    for (off_t at = 0;;) {
        // Reads by offset and retries interrupted reads. A result of 0 ends the file; any other
        // negative result makes the stamp unknown.
        const ssize_t n = ::pread(fd, piece.data(), size_t(piece.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = EVP_DigestUpdate(context, piece.constData(), size_t(n)) == 1;
        if (!ok)
            break;
        at += n;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        return stamp;
    stamp.known = true;
    // Size and time come from the stat taken at open, the digest from the bytes as read now. A
    // time of 5 s and 20 ns gives 5000000020.
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.digest = QByteArray(reinterpret_cast<const char*>(digest), int(length));
    return stamp;
}

} // namespace

DiskStamp stampOf(const QString& path)
{
    files::Fd fd;
    struct stat st {};
    // An empty path, or a name that cannot be opened as a regular file, gives an unknown stamp.
    if (path.isEmpty() || files::openRegular(QFile::encodeName(path), O_RDONLY, files::Links::Follow, &fd, &st))
        return DiskStamp();
    return stampOfOpen(fd.get(), st);
}

Error SUB_ENCRYPT(InfoFile& file, bool encipher, const Clock& clock, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    const QString path = file.path;
    if (path.isEmpty())
        return Error::make(Error::WriteIncomplete, kSource, QStringLiteral("The file has no path to be saved to."));

    HeaderRecord& h = file.header;
    // Count and modification date move on before the checksum, which covers only the table, and
    // before the header is written.
    h.setText(HeaderField::SaveCount, nextSaveCount(h.text(HeaderField::SaveCount)));
    h.setText(HeaderField::ModificationDate, headerDateText(clock.now()));
    // What the format keeps of the folder: its text, cut to the field.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder is the path up to and including its last slash: "/data/notes/A.TSP" gives
    // "/data/notes/", and a path without a slash gives an empty field.
    h.setText(HeaderField::FileDirectory, slash < 0 ? QString() : path.left(slash + 1));

    progress.status(QStringLiteral("Generating Checksum..."));
    h.setText(HeaderField::FileChecksum, SUB_GET_CHECKSUM(file.table, observer));
    progress.status(QStringLiteral("Saving File..."));

    // The new content goes to a temporary file beside the old one, which is
    // replaced only once the new one is complete on disk. Unbuffered: every
    // piece goes straight to the file, so a failed write (a full disk, a size
    // limit) is an error of this save and the old file stays.
    const QByteArray native = QFile::encodeName(path);
    files::ReplaceFile replacement;
    if (int code = replacement.open(native))
        return fileError(code, path, QStringLiteral("could not be created"));
    // The replacement takes on the mode kept from the file it replaces.
    replacement.setMode(files::keptMode(native));
    QFile target;
    // The QFile only borrows the descriptor; the replacement keeps it for commit().
    if (!target.open(replacement.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return fileError(EBADF, path, QStringLiteral("could not be created"));
    // The strong writer is used only when enciphering a file set to the strong form; every other
    // save goes through writeContent, enciphered or not.
    const Error written = encipher && file.form == FileForm::Strong
        ? StrongFile::write(target, h, file.table, file.strongParams, observer)
        : writeContent(target, h, file.table, encipher, observer);
    // Returning before commit() leaves the old file in place.
    if (written)
        return written;
    // With DontCloseHandle, closing the QFile lets go of the descriptor without closing it, so
    // commit() can still use it.
    target.close();
    if (int code = replacement.commit())
        return fileError(code, path, QStringLiteral("could not be saved"));
    // In memory the date moves on once more; the file keeps the stamp above.
    h.setText(HeaderField::ModificationDate, headerDateText(clock.now()));
    return {};
}

void initNewFile(InfoFile& file, const QString& directory, const QString& title, const QString& password,
                 bool withPassword, const Clock& clock, const QByteArray& reserved)
{
    HeaderRecord& h = file.header;
    // The folder must end in a slash because the title is appended to it to form the path: "/data"
    // and "Notes" give "/data/Notes.TSP".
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
    // An empty reserved argument asks HeaderRecord for a fresh filler.
    h.setRaw(HeaderField::Reserved, reserved.isEmpty() ? HeaderRecord::newReservedFiller() : reserved);
    // A new file starts with an empty table, in the classic form, with default strong parameters.
    file.table.wipe();
    file.form = FileForm::Classic;
    file.strongParams = StrongCrypto::defaultParams();
    file.path = dir + FixedText::trimmed(title) + QStringLiteral(".TSP");
}

namespace {

// An information file opened for reading: a regular file only (a link the
// person named is followed), opened without blocking (a FIFO would wait for
// a writer in open()) and checked on the opened descriptor, so a name
// swapped for a FIFO, a device or a link to one meanwhile is refused as well.
Error openForReading(const QString& path, files::Fd& fd, qint64& size, struct stat* opened = nullptr)
{
    struct stat own;
    // The stat goes to the caller's struct when one is given, otherwise to a local one.
    struct stat& st = opened ? *opened : own;
    const int code = files::openRegular(QFile::encodeName(path), O_RDONLY, files::Links::Follow, &fd, &st);
    if (code == files::NotRegular)
        return Error::make(Error::NotRegularFile, kSource,
                           QStringLiteral("%1 is not a regular file, so it cannot be an information file.").arg(path));
    if (code != 0)
        return Error::fromErrno(code, kSource, QStringLiteral("%1: %2").arg(path, files::errorText(code)));
    size = st.st_size;
    return {};
}

} // namespace

Error readHeadOfFile(const QString& path, FileHead& head)
{
    files::Fd fd;
    qint64 size = 0;
    if (Error e = openForReading(path, fd, size))
        return e;
    if (size < InfoFormat::HeadSize)
        return fileTooShort(size);
    char buf[StrongFile::HeadSize];
    // A file shorter than the strong head is read whole. The size limit is chosen only once the
    // head shows which form the file is.
    const int length = int(qMin<qint64>(size, StrongFile::HeadSize));
    if (Error e = RecordSource(fd.get(), size).readRaw(0, buf, length))
        return e;
    const bool strong = StrongFile::startsStrong(buf, length);
    if (size > (strong ? StrongFile::LargestFile : kLargestFile))
        return fileTooLarge(size);
    return testAnyHead(buf, length, head);
}

namespace {

// Whether the opened file starts as the strong form does.
bool sourceIsStrong(const RecordSource& source, QByteArray* head = nullptr)
{
    // A file shorter than the strong head, or one whose start cannot be read, is taken as not
    // strong.
    if (source.size() < StrongFile::HeadSize)
        return false;
    char buf[StrongFile::HeadSize];
    if (source.readRaw(0, buf, StrongFile::HeadSize) || !StrongFile::startsStrong(buf, StrongFile::HeadSize))
        return false;
    if (head)
        *head = QByteArray(buf, StrongFile::HeadSize);
    return true;
}

Error wrongPassword()
{
    return Error::make(Error::WrongPasswordOrDamaged, kSource, QStringLiteral("Wrong password or damaged file."));
}

} // namespace

Error readFileWithPassword(const QString& path, const QString& password, FileContent& out, ProgressSink* observer,
                           QString* fileKey)
{
    files::Fd fd;
    qint64 size = 0;
    if (Error e = openForReading(path, fd, size))
        return e;
    const RecordSource source(fd.get(), size);
    if (sourceIsStrong(source)) {
        QByteArray bytes = StrongFile::passwordBytes(password);
        const Error e = StrongFile::read(source, bytes, out, observer);
        // The password bytes are wiped once the strong read is done, whatever its result; the file
        // key is handed out only on success.
        SecretWipe::wipe(bytes);
        if (!e && fileKey)
            *fileKey = deriveKey(password);
        return e;
    }
    if (size < InfoFormat::HeadSize)
        return fileTooShort(size);
    char buf[InfoFormat::HeadSize];
    if (Error e = source.readRaw(0, buf, InfoFormat::HeadSize))
        return e;
    FileHead head;
    testHead(buf, head);
    // A file without password is read plainly whatever password was typed, and its file key is
    // "*".
    if (!head.encrypted) {
        if (fileKey)
            *fileKey = QStringLiteral("*");
        return RecordStream::readPlain(source, out);
    }
    QString key;
    // The classic form checks the password against the digest stored in its head; a match also
    // yields the key used for reading.
    if (checkPassword(password, head.storedDigest, &key) != PasswordCheck::Accepted)
        return wrongPassword();
    const Error e = RecordStream::readEncrypted(source, key, out, observer);
    if (!e && fileKey)
        *fileKey = key;
    // The local copy of the key is wiped after the caller has received it.
    SecretWipe::wipe(key);
    return e;
}

PasswordCheck checkStrongPassword(const QString& path, const QString& typed, QString* fileKey,
                                  ProgressSink* observer)
{
    // Seven characters or fewer are refused before the file is even opened.
    if (typed.size() <= 7)
        return PasswordCheck::TooShort;
    files::Fd fd;
    qint64 size = 0;
    // A file that cannot be opened is also answered as Wrong, since PasswordCheck has no other
    // answer for it.
    if (openForReading(path, fd, size))
        return PasswordCheck::Wrong;
    const RecordSource source(fd.get(), size);
    QByteArray head;
    QByteArray bytes = StrongFile::passwordBytes(typed);
    StrongCrypto::GuardedKey derived(StrongCrypto::GuardedKey::Empty{});
    const Error e = StrongFile::unlock(source, bytes, derived, head, observer);
    SecretWipe::wipe(bytes);
    if (e)
        return PasswordCheck::Wrong;
    const QString key = deriveKey(typed);
    // The derived strong key is kept under the file's head and this file key, for readWithKey to
    // find later with the same pair.
    StrongFile::keepKey(head, key, std::move(derived));
    if (fileKey)
        *fileKey = key;
    return PasswordCheck::Accepted;
}

namespace {

// Either form from `source`, with K or "*" (see readFile).
Error readWithKey(const RecordSource& source, const QString& keyOrStar, FileContent& out, ProgressSink* observer)
{
    QByteArray head;
    if (sourceIsStrong(source, &head)) {
        StrongCrypto::GuardedKey key(StrongCrypto::GuardedKey::Empty{});
        // Only a key kept by checkStrongPassword for this head and file key opens the strong form
        // here; if none is found, the answer is a wrong password.
        if (!StrongFile::takeKey(head, keyOrStar, key))
            return wrongPassword();
        return StrongFile::read(source, QByteArray(), out, observer, &key);
    }
    if (FixedText::trimmed(keyOrStar) == QLatin1String("*"))
        return RecordStream::readPlain(source, out);
    return RecordStream::readEncrypted(source, keyOrStar, out, observer);
}

} // namespace

Error readFile(const QString& path, const QString& keyOrStar, FileContent& out, ProgressSink* observer,
               DiskStamp* stamp)
{
    files::Fd fd;
    qint64 size = 0;
    struct stat st {};
    if (Error e = openForReading(path, fd, size, &st))
        return e;
    // The stamp is of the very file read (the descriptor, not the name, which
    // another program may give to a new file meanwhile), taken beside the
    // read on a thread of its own.
    std::thread stamping;
    if (stamp)
        stamping = std::thread([&] { *stamp = stampOfOpen(fd.get(), st); });
    // The content is read meanwhile from the same descriptor.
    const Error e = readWithKey(RecordSource(fd.get(), size), keyOrStar, out, observer);
    if (stamping.joinable())
        stamping.join();
    return e;
}
