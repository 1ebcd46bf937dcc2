/*
 * Reads and writes the strong form: a fixed head holding the format marker, version, algorithm
 * ids, Argon2 parameters, salt and nonce, followed by the header and entry records sealed in
 * pieces of RecordsPerPiece records, each piece followed by its tag. Every piece is bound to the
 * whole head, its own index and whether it is last, so a changed head, a reordered piece or a cut
 * file fails to open. read() and unlock() share readHead(), then derive the key (or reuse a known
 * one); read() hands the pieces to RecordStream::readSealed, while unlock() opens only the first
 * piece to test the password. A single process-wide slot, guarded by a mutex, can keep one derived
 * key tied to the head bytes and file key it came from.
 */
#include "store/StrongFile.h"

#include "crypto/SecretWipe.h"
#include "store/EntryTable.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/ProgressSink.h"
#include "store/RecordStream.h"
#include "store/Records.h"

#include <QIODevice>

#include <cstring>
#include <mutex>

using namespace RecordStream;
using StrongCrypto::GuardedKey;
using StrongCrypto::TagBytes;

namespace StrongFile {

namespace {

const QString kSource = QStringLiteral("Tessarin");

// Byte offsets within the head; parseHead and write() read and write its numbers least significant
// byte first.
constexpr int kVersionAt = 16;
constexpr int kKdfAt = 18;
constexpr int kCipherAt = 19;
constexpr int kMemoryAt = 20;
constexpr int kPassesAt = 24;
constexpr int kLanesAt = 28;
constexpr int kSaltAt = 32;
constexpr int kNonceAt = 48;
static_assert(kNonceAt + StrongCrypto::NonceBytes == HeadSize, "the head ends with the nonce");
static_assert(kSaltAt + StrongCrypto::SaltBytes == kNonceAt, "the salt precedes the nonce");
static_assert(RecordsPerPiece == kEventEvery, "a sealed piece is a piece of the record reader");
static_assert(SealedPiece == qint64(kRecord) * RecordsPerPiece + TagBytes, "a piece is its records and its tag");
// One tag per started piece: with 25 records a piece, MaxEntries + 1 = 26 records give (MaxEntries
// + 25) / 25 = 2 tags.
static_assert(LargestFile == HeadSize + qint64(kRecord) * (EntryTable::MaxEntries + 1)
                      + TagBytes * ((EntryTable::MaxEntries + RecordsPerPiece) / RecordsPerPiece),
              "the largest strong file holds a full table");

// Stored at kKdfAt and kCipherAt; parseHead refuses any other value.
constexpr unsigned char kArgon2id = 1;
constexpr unsigned char kXChaCha20Poly1305 = 1;

// Pieces the sealed content is written in.
constexpr qint64 kWritePiece = qint64(1) << 20;

// Least significant byte first: the bytes 00 04 00 00 give 1024.
quint32 little32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

void putLittle32(char* at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xff);
}

// A failed tag cannot tell a wrong key from changed bytes, so both get this one message.
Error damaged()
{
    return Error::make(Error::WrongPasswordOrDamaged, kSource, QStringLiteral("Wrong password or damaged file."));
}

// Piece `index`'s nonce and associated data.
struct PieceSeal
{
    unsigned char nonce[StrongCrypto::NonceBytes];
    unsigned char associated[HeadSize + 1];

    PieceSeal(const Head& head, qint64 index, bool last)
    {
        std::memcpy(nonce, head.nonce(), sizeof nonce);
        // XORs the piece index, least significant byte first, into the nonce's last 8 bytes, so
        // each piece under one key gets its own nonce; index 1 flips the lowest bit of byte
        // NonceBytes - 8.
        for (int i = 0; i < 8; ++i)
            nonce[StrongCrypto::NonceBytes - 8 + i] ^= static_cast<unsigned char>((quint64(index) >> (8 * i)) & 0xff);
        std::memcpy(associated, head.bytes.constData(), HeadSize);
        // The last-piece flag in the associated data makes a file cut at a piece boundary fail,
        // since its new last piece was sealed with flag 0.
        associated[HeadSize] = last ? 1 : 0;
    }
};

} // namespace

// Whole sealed pieces count RecordsPerPiece records each; a trailing part must be a tag plus whole
// records. A body of TagBytes + 2 * 2616 gives 2; a body of exactly TagBytes, or one whose rest is
// not a record multiple, gives -1.
qint64 recordsIn(qint64 size)
{
    const qint64 body = size - HeadSize;
    if (body <= 0)
        return -1;
    const qint64 whole = body / SealedPiece;
    const qint64 rest = body % SealedPiece;
    if (rest == 0)
        return whole * RecordsPerPiece;
    if (rest <= TagBytes || (rest - TagBytes) % kRecord != 0)
        return -1;
    return whole * RecordsPerPiece + (rest - TagBytes) / kRecord;
}

// Deciphers `bytes` in place and gives false when the tag does not match.
bool openPiece(char* data, int bytes, const char* tag, qint64 index, bool last, const Head& head,
               const GuardedKey& key)
{
    const PieceSeal seal(head, index, last);
    auto* d = reinterpret_cast<unsigned char*>(data);
    return StrongCrypto::open(d, size_t(bytes), reinterpret_cast<const unsigned char*>(tag), seal.associated,
                              sizeof seal.associated, seal.nonce, key);
}

bool startsStrong(const char* bytes, qint64 size)
{
    return size >= MagicSize && std::memcmp(bytes, Magic, MagicSize) == 0;
}

Error parseHead(const char* bytes, qint64 size, Head& head)
{
    if (size < HeadSize || !startsStrong(bytes, size))
        return damaged();
    // The head is filled in before the checks below, so the refusal can name the file's version.
    head.version = quint16(quint8(bytes[kVersionAt]) | quint8(bytes[kVersionAt + 1]) << 8);
    head.params.memoryKiB = little32(bytes + kMemoryAt);
    head.params.iterations = little32(bytes + kPassesAt);
    head.params.lanes = little32(bytes + kLanesAt);
    head.bytes = QByteArray(bytes, HeadSize);
    if (head.version != Version || quint8(bytes[kKdfAt]) != kArgon2id
        || quint8(bytes[kCipherAt]) != kXChaCha20Poly1305)
        return Error::make(Error::UnsupportedForm, kSource,
                           QStringLiteral("The file is in a strong form of version %1, which this version of "
                                          "Tessarin cannot read.")
                               .arg(head.version));
    if (!StrongCrypto::usable(head.params))
        return Error::make(Error::UnsupportedForm, kSource,
                           QStringLiteral("The file asks for a key derivation this program does not compute: %1.")
                               .arg(StrongCrypto::describe(head.params)));
    return {};
}

// Passes the password through a header field so it gets the same encoding and trimming as the
// stored File Password; the scratch record owns its bytes after setText, so wipe() cleanses them.
QByteArray passwordBytes(const QString& password)
{
    HeaderRecord scratch;
    scratch.setText(HeaderField::FilePassword, FixedText::trimmed(password));
    QByteArray bytes = scratch.value(HeaderField::FilePassword);
    scratch.wipe();
    return bytes;
}

namespace {

// The head of a strong file read from `source`, and how many sealed records
// follow it (at least the header's).
Error readHead(const RecordSource& source, Head& head, qint64& records)
{
    // The size is checked before reading so a short file gets its own error; fewer than one record
    // means not even the header fits.
    const qint64 size = source.size();
    if (size < HeadSize)
        return fileTooShort(size);
    char bytes[HeadSize];
    if (Error e = source.readRaw(0, bytes, HeadSize))
        return e;
    if (Error e = parseHead(bytes, HeadSize, head))
        return e;
    records = recordsIn(size);
    return records < 1 ? damaged() : Error();
}

} // namespace

QByteArray passwordBytes(const HeaderRecord& header)
{
    return header.value(HeaderField::FilePassword);
}

Error read(const RecordSource& source, const QByteArray& password, FileContent& out, ProgressSink* observer,
           const GuardedKey* known, GuardedKey* derived)
{
    ProgressTracker progress(observer);
    Head head;
    qint64 records = 0;
    if (Error e = readHead(source, head, records))
        return e;
    // records - 1 is the entry count, the first record being the header.
    if (records - 1 > EntryTable::MaxEntries)
        return tooManyEntries(records - 1);

    progress.status(QStringLiteral("Decrypting File..."));
    GuardedKey key;
    // A caller's key is copied only when it and the new key's storage are valid; otherwise the key
    // is derived, with progress events during the derivation.
    if (known && known->valid() && key.valid()) {
        std::memcpy(key.data(), known->data(), StrongCrypto::KeyBytes);
    } else if (!StrongCrypto::deriveKey(key, password, head.salt(), head.params, [&] { progress.events(); })) {
        return Error::make(Error::CipherFailed, kSource,
                           QStringLiteral("The file's key could not be derived (%1).")
                               .arg(StrongCrypto::describe(head.params)));
    }
    if (Error e = RecordStream::readSealed(source, int(records), key, head, out, observer))
        return e;
    out.form = FileForm::Strong;
    out.strongParams = head.params;
    // The key is handed back only after every piece opened.
    if (derived)
        *derived = std::move(key);
    return {};
}

Error unlock(const RecordSource& source, const QByteArray& password, GuardedKey& derived, QByteArray& headBytes,
             ProgressSink* observer)
{
    ProgressTracker progress(observer);
    Head head;
    qint64 records = 0;
    if (Error e = readHead(source, head, records))
        return e;
    GuardedKey key;
    if (!StrongCrypto::deriveKey(key, password, head.salt(), head.params, [&] { progress.events(); }))
        return Error::make(Error::CipherFailed, kSource,
                           QStringLiteral("The file's key could not be derived (%1).")
                               .arg(StrongCrypto::describe(head.params)));
    // Only the first piece is opened: at most RecordsPerPiece records, flagged last when the file
    // has no second piece, as write() sealed it. The buffer is zeroed on both paths since a
    // successful open leaves deciphered records in it.
    const int count = int(qMin<qint64>(records, RecordsPerPiece));
    QByteArray piece(qsizetype(count) * kRecord + TagBytes, Qt::Uninitialized);
    Error e = source.readRaw(HeadSize, piece.data(), int(piece.size()));
    if (!e && !openPiece(piece.data(), count * kRecord, piece.constData() + qsizetype(count) * kRecord, 0, records <= RecordsPerPiece, head, key))
        e = damaged();
    StrongCrypto::zero(piece.data(), size_t(piece.size()));
    if (e)
        return e;
    derived = std::move(key);
    headBytes = head.bytes;
    return {};
}

Error write(QIODevice& device, const HeaderRecord& header, const EntryTable& table,
            const StrongCrypto::Argon2Params& params, ProgressSink* observer)
{
    ProgressTracker progress(observer);
    if (!StrongCrypto::usable(params))
        return Error::make(Error::BadArgument, kSource,
                           QStringLiteral("The key derivation %1 is not one this program computes.")
                               .arg(StrongCrypto::describe(params)));
    QByteArray password = passwordBytes(header);
    if (password.isEmpty())
        return Error::make(Error::BadArgument, kSource, QStringLiteral("A strong file needs a password."));

    QByteArray head(HeadSize, '\0');
    std::memcpy(head.data(), Magic, MagicSize);
    head[kVersionAt] = char(Version & 0xff);
    head[kVersionAt + 1] = char(Version >> 8);
    head[kKdfAt] = char(kArgon2id);
    head[kCipherAt] = char(kXChaCha20Poly1305);
    putLittle32(head.data() + kMemoryAt, params.memoryKiB);
    putLittle32(head.data() + kPassesAt, params.iterations);
    putLittle32(head.data() + kLanesAt, params.lanes);
    if (!StrongCrypto::randomBytes(head.data() + kSaltAt, StrongCrypto::SaltBytes)
        || !StrongCrypto::randomBytes(head.data() + kNonceAt, StrongCrypto::NonceBytes)) {
        SecretWipe::wipe(password);
        return Error::make(Error::CipherFailed, kSource, QStringLiteral("No random salt could be drawn."));
    }

    // The records are laid out, piece by piece with room for each tag,
    // while the key is derived on another thread.
    const int records = table.slotCount() + 1;
    const int pieces = (records + RecordsPerPiece - 1) / RecordsPerPiece;
    const qint64 total = qint64(kRecord) * records + qint64(TagBytes) * pieces;
    QByteArray data;
    bool laidOut = false;
    auto recordAt = [&](int r) { return r == 0 ? header.data() : table.at(r - 1).data(); };
    auto pieceAt = [&](int p) { return data.data() + qint64(p) * SealedPiece; };
    // Record r goes to slot r % RecordsPerPiece of piece r / RecordsPerPiece, leaving room for
    // each tag after its records; record 26 lands in piece 1, slot 1.
    auto layOut = [&] {
        laidOut = true;
        data = QByteArray(total, Qt::Uninitialized);
        for (int r = 0; r < records; ++r)
            std::memcpy(pieceAt(r / RecordsPerPiece) + qint64(r % RecordsPerPiece) * kRecord, recordAt(r), kRecord);
    };
    progress.status(QStringLiteral("Encrypting File..."));
    GuardedKey key;
    // The first progress callback during derivation lays the records out; if none comes, layOut
    // runs after it.
    const bool derivedOk = StrongCrypto::deriveKey(
        key, password, reinterpret_cast<const unsigned char*>(head.constData()) + kSaltAt, params, [&] {
            if (!laidOut)
                layOut();
            progress.events();
        });
    SecretWipe::wipe(password);
    if (!laidOut)
        layOut();
    Head sealHead;
    sealHead.bytes = head;
    bool sealed = derivedOk;
    // Sealing is in place, with the tag written right after the piece's records, where SealedPiece
    // puts it; a failed derivation skips the loop.
    for (int p = 0; p < pieces && sealed; ++p) {
        const int count = qMin(RecordsPerPiece, records - p * RecordsPerPiece);
        const PieceSeal seal(sealHead, p, p == pieces - 1);
        auto* d = reinterpret_cast<unsigned char*>(pieceAt(p));
        const size_t bytes = size_t(count) * kRecord;
        sealed = StrongCrypto::seal(d, bytes, d + bytes, seal.associated, sizeof seal.associated, seal.nonce, key);
    }
    if (!sealed) {
        // The buffer still holds plain records.
        StrongCrypto::zero(data.data(), size_t(data.size()));
        return Error::make(Error::CipherFailed, kSource, QStringLiteral("The file could not be enciphered."));
    }

    // Only the sealed bytes go out, in pieces handed to the disk at once.
    progress.status(QStringLiteral("Saving File..."));
    qint64 written = 0;
    if (Error e = RecordStream::writeOut(device, head.constData(), HeadSize, written))
        return e;
    for (qint64 at = 0; at < total; at += kWritePiece) {
        if (Error e = RecordStream::writeOut(device, data.constData() + at, qMin(kWritePiece, total - at), written))
            return e;
        // Percent written so far: with total 3 MiB, the first piece reports 33.
        progress.set(int((at + kWritePiece < total ? at + kWritePiece : total) * 100 / total));
        progress.events();
    }
    return {};
}

namespace {

// Holds one derived key with the head bytes and trimmed file key it belongs to.
struct KeptKey
{
    std::mutex mutex;
    QByteArray head;
    QString fileKey;
    GuardedKey key{GuardedKey::Empty()};
};

// A single function-local instance for the whole process, created on first use.
KeptKey& kept()
{
    static KeptKey k;
    return k;
}

// Called only with the mutex held.
void clearKept(KeptKey& k)
{
    k.head.clear();
    SecretWipe::wipe(k.fileKey);
    k.key = GuardedKey(GuardedKey::Empty());
}

} // namespace

void keepKey(const QByteArray& head, const QString& fileKey, GuardedKey&& key)
{
    KeptKey& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    clearKept(k);
    k.head = head;
    k.fileKey = FixedText::trimmed(fileKey);
    k.key = std::move(key);
}

bool takeKey(const QByteArray& head, const QString& fileKey, GuardedKey& key)
{
    KeptKey& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    // The kept state is cleared whether or not it matched, so a key is handed out at most once.
    const bool match = k.key.valid() && !k.head.isEmpty() && k.head == head && k.fileKey == FixedText::trimmed(fileKey);
    if (match)
        key = std::move(k.key);
    clearKept(k);
    return match;
}

void forgetKey()
{
    KeptKey& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    clearKept(k);
}

} // namespace StrongFile
