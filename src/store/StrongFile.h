#pragma once

// The strong file form: a 72-byte head in the clear, then the plain form's
// records (header record and entries) enciphered with XChaCha20-Poly1305
// under a key that Argon2id makes from the file password. The records are
// sealed in pieces of 25, each followed by its 16-byte tag, so that two
// threads open them while the entries are checked, as the classic reader
// does. Piece i is sealed with the nonce whose last 8 bytes are XORed with
// i (little-endian) and with the head plus one byte (1 for the last piece,
// else 0) as associated data: a changed byte anywhere, pieces moved,
// dropped or added, or a wrong password, fail a tag and nothing is read.
//
//   0  16  the fixed text "Tessarin Strong" and a NUL
//  16   2  version (1), little-endian
//  18   1  key derivation (1: Argon2id version 1.3)
//  19   1  cipher (1: XChaCha20-Poly1305)
//  20   4  Argon2id memory in KiB, little-endian
//  24   4  Argon2id passes
//  28   4  Argon2id lanes
//  32  16  salt, new at every save
//  48  24  nonce, new at every save
//  72   …  sealed pieces: up to 25 records of 2616 bytes, then the tag (16)
//
// No digest of the password or the key is kept anywhere in the clear.

#include "crypto/StrongCrypto.h"
#include "store/Error.h"

#include <QByteArray>
#include <QString>

class EntryTable;
class HeaderRecord;
class ProgressSink;
class QIODevice;
struct FileContent;

namespace RecordStream {
class RecordSource;
}

namespace StrongFile {

constexpr int MagicSize = 16;
constexpr char Magic[MagicSize + 1] = "Tessarin Strong"; // and the NUL after it
constexpr quint16 Version = 1;
constexpr int HeadSize = 72;
constexpr int RecordsPerPiece = 25;
constexpr qint64 SealedPiece = qint64(2616) * RecordsPerPiece + StrongCrypto::TagBytes;
// A full table: the head, the header record and every entry, with the tags.
constexpr qint64 LargestFile = HeadSize + qint64(2616) * (32767 + 1)
    + StrongCrypto::TagBytes * ((32767 + 1 + RecordsPerPiece - 1) / RecordsPerPiece);

// The number of records a strong file of `size` bytes holds, or -1 when no
// whole number of sealed pieces makes that size.
qint64 recordsIn(qint64 size);

// The head's fields.
struct Head
{
    quint16 version = 0;
    StrongCrypto::Argon2Params params;
    QByteArray bytes; // all 72, the associated data
    const unsigned char* salt() const { return reinterpret_cast<const unsigned char*>(bytes.constData()) + 32; }
    const unsigned char* nonce() const { return reinterpret_cast<const unsigned char*>(bytes.constData()) + 48; }
};

// Whether `size` bytes at `bytes` start with the form's fixed text.
bool startsStrong(const char* bytes, qint64 size);

// The head's fields; an error for a later version or a cost this program
// does not compute. `size` counts the bytes at `bytes` (at least HeadSize).
Error parseHead(const char* bytes, qint64 size, Head& head);

// Opens sealed piece `index` in place: `bytes` of records at `data`, with
// its TagBytes tag at `tag`. True only when the tag matches.
bool openPiece(char* data, int bytes, const char* tag, qint64 index, bool last, const Head& head,
               const StrongCrypto::GuardedKey& key);

// The bytes Argon2id derives from: the trimmed password as the header's
// File Password field stores it (Windows-1252, at most its 128 characters),
// so a save derives from the open file's header exactly what the person
// typed to open it.
QByteArray passwordBytes(const QString& password);
QByteArray passwordBytes(const HeaderRecord& header);

// Reads the strong form from `source`, deriving the key from `password`
// (passwordBytes()) while the file is read, off the calling thread;
// `observer` lets window events run meanwhile. A key already derived for
// this head may be given instead (`known`). The derived key is handed back
// in `derived` when asked for.
Error read(const RecordStream::RecordSource& source, const QByteArray& password, FileContent& out,
           ProgressSink* observer = nullptr, const StrongCrypto::GuardedKey* known = nullptr,
           StrongCrypto::GuardedKey* derived = nullptr);

// Tests `password` on the file at `source`: derives its key (as read()
// does) and opens the first sealed piece, which passes its tag only with the
// right key. Gives the key in `derived` and the head's 72 bytes in `head`.
// A wrong password is Error::WrongPasswordOrDamaged; damage further on is
// found by the read that follows.
Error unlock(const RecordStream::RecordSource& source, const QByteArray& password, StrongCrypto::GuardedKey& derived,
             QByteArray& head, ProgressSink* observer = nullptr);

// Writes the whole strong form of `header` and `table` to `device`: a new
// salt and nonce, the key derived from the header's File Password with
// `params`, then the sealed records.
Error write(QIODevice& device, const HeaderRecord& header, const EntryTable& table,
            const StrongCrypto::Argon2Params& params, ProgressSink* observer = nullptr);

// One key, derived when a password was checked, kept in guarded memory for
// the read that follows (so opening derives once). It is taken by that read,
// or forgotten when another is kept or forget() is called.
void keepKey(const QByteArray& head, const QString& fileKey, StrongCrypto::GuardedKey&& key);
bool takeKey(const QByteArray& head, const QString& fileKey, StrongCrypto::GuardedKey& key);
void forgetKey();

} // namespace StrongFile
