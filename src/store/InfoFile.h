#pragma once

#include "crypto/StrongCrypto.h"
#include "store/EntryTable.h"
#include "store/Error.h"
#include "store/KeyDerivation.h"
#include "store/Records.h"
#include "store/StrongFile.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Clock;
class QIODevice;
class ProgressSink;

// An information file in memory: its header record, its entries and the
// real path it was opened from, created at or saved as. Every write goes to
// `path`; the header's File Title and File Directory are only what the format
// stores and the window shows, never a place to write to.
// What a file on disk was when this program last read or wrote it, so that
// a save can tell a change made meanwhile by another program (a sync tool,
// another machine, tessarin-cli) and never overwrite it unseen.
struct DiskStamp
{
    bool known = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QByteArray digest; // SHA-256 of the bytes

    // Whether `now` holds other bytes than this stamp (a file only touched
    // has not changed).
    bool changedIn(const DiskStamp& now) const;
};

// The stamp of the regular file at `path` now; not known when there is none.
DiskStamp stampOf(const QString& path);

// How a file with a password is kept on disk. Classic: the key K made from
// the password by SHA-1, its digest at the head and Triple DES, as every
// earlier version of Tessarin reads it. Strong: Argon2id and XChaCha20-
// Poly1305 (store/StrongFile.h), which only this version and later read.
// A file without password is always the classic plain form.
enum class FileForm { Classic, Strong };

struct InfoFile
{
    HeaderRecord header;
    EntryTable table;
    QString path;
    DiskStamp disk; // the file at `path` as last read or written
    FileForm form = FileForm::Classic;
    // The strong form's cost, as read from the file or chosen for it; every
    // save keeps it.
    StrongCrypto::Argon2Params strongParams = StrongCrypto::defaultParams();

    // Overwrites the secrets the file holds in memory (the file password,
    // the key and every entry) and forgets the path, its stamp and its form.
    void wipeSecrets();
};

// Whether the open file is saved in the strong form (a strong file whose
// password was removed is saved plain).
bool savesStrong(const InfoFile& file);

// Makes the open file's next saves use the strong form with `params`, or
// the classic form. Its password (the header's File Password and File Key)
// stays as it is; the strong form needs one.
void useStrongForm(InfoFile& file, const StrongCrypto::Argon2Params& params = StrongCrypto::defaultParams());
void useClassicForm(InfoFile& file);

// Sets the open file's password: File Password and the key K from it, or
// none ("*" and an empty password).
void setFilePassword(InfoFile& file, const QString& password, bool withPassword);

// Fills a new, empty file in memory: the trimmed title, the directory (with
// its final "/"), the real path directory + title + ".TSP", the key derived from the password or "*" without one, save
// count "1", both dates now and the Reserved filler (fresh digits from the
// system's random source unless the caller draws its own). The checksum is
// left as it was; the first save computes it. The form is the classic one
// (useStrongForm() after it for a strong file).
void initNewFile(InfoFile& file, const QString& directory, const QString& title,
                 const QString& password, bool withPassword, const Clock& clock,
                 const QByteArray& reserved = QByteArray());

// What a reader yields before it goes into the entry table.
struct FileContent
{
    HeaderRecord header;
    QVector<EntryRecord> entries;
    // The checksum over the entries as read, computed alongside the reading;
    // equal to SUB_GET_CHECKSUM of a table loaded from them.
    QString checksum;
    // The form it was read from (a plain or classic file: Classic) and, for
    // the strong one, its cost.
    FileForm form = FileForm::Classic;
    StrongCrypto::Argon2Params strongParams = StrongCrypto::defaultParams();

    // Overwrites every record (deciphered data must not linger).
    void wipe();
};

namespace InfoFormat {
constexpr int HeadSize = 49;
constexpr int DigestSize = 44;
constexpr char Marker[] = "#-H-#";
} // namespace InfoFormat

struct FileHead
{
    bool encrypted = false; // classic encrypted or strong: a password is asked
    QByteArray storedDigest; // the first 44 bytes, when classic encrypted
    bool strong = false;
    StrongFile::Head strongHead; // when strong: its 72 bytes and their fields
};

// What a head says of its file's form: "Classic, no password", "Classic
// (Triple DES)" or "Strong: Argon2id (64 MiB, 4 passes, 1 lane) with
// XChaCha20-Poly1305".
QString formName(const FileHead& head);
// The same for the open file.
QString formName(const InfoFile& file);

// Reads the first bytes (from the device's start) and tells the forms apart.
Error readHead(QIODevice& device, FileHead& head);

// Reads the plain form: header, then whole records; a trailing piece shorter
// than a record is ignored.
Error readPlain(QIODevice& device, FileContent& out, ProgressSink* observer = nullptr);

// Reads the encrypted form with the file key K, deciphering in memory.
Error readEncrypted(QIODevice& device, const QString& fileKey, FileContent& out,
                    ProgressSink* observer = nullptr);

// K, or "*" for the plain form.
Error readContent(QIODevice& device, const QString& keyOrStar, FileContent& out,
                  ProgressSink* observer = nullptr);

// Moves what was read into the file's table (too many entries is an error),
// and takes over the form it was read from.
Error loadContent(InfoFile& file, FileContent&& content);

// Digest text over every slot's 17 trimmed fields, in table order.
QString SUB_GET_CHECKSUM(const EntryTable& table, ProgressSink* observer = nullptr);

// Stored and computed checksums compared with both sides trimmed.
bool checksumMatches(const HeaderRecord& header, const QString& computed);

// The file's complete content, enciphered or plain, as written to disk.
Error writeContent(QIODevice& device, const HeaderRecord& header, const EntryTable& table,
                   bool encipher, ProgressSink* observer = nullptr);

// Saves the open file to its real path (`file.path`): adds one to the save
// count, stamps the modification date, stores the path's directory as File
// Directory, refreshes the checksum and writes the whole file. The old file is
// replaced only once the new content is complete on disk, and the folder is
// synced after the rename. A new file is owner-only (0600); an existing one
// keeps its mode. A link at the path is replaced by the file, never written
// through.
Error SUB_ENCRYPT(InfoFile& file, bool encipher, const Clock& clock,
                  ProgressSink* observer = nullptr);

// The Save Count after one more save: the leading digits of the stored text
// plus one. A text without leading digits starts again at "1"; the largest
// count the field holds (99999999) stays as it is rather than wrapping.
QString nextSaveCount(const QString& stored);

// Copies `source` to `target`, replacing a file of that name (or a link, never
// written through) only once the copy is complete on disk. The copy is
// owner-only and never more open than the source.
Error copyFileOwnerOnly(const QString& source, const QString& target);

// The name copies and exports take from a file: its trimmed title when that
// can name a file in one folder, else the base name of its real path (a
// damaged or crafted title such as "../x" never leaves the folder).
QString safeTitleName(const QString& title, const QString& realPath);

// Opens `path` and reads it with K or "*" (no checksum test). A strong file
// is read with the key kept when checkStrongPassword() accepted the password
// of K for it; without one it is refused as a wrong password. With `stamp`,
// also the stamp of the file as it was opened and read.
Error readFile(const QString& path, const QString& keyOrStar, FileContent& out,
               ProgressSink* observer = nullptr, DiskStamp* stamp = nullptr);
// Reads the head: for a strong file its 72 bytes, else the first 49. An
// error too for a strong file of a later version or an unusable cost.
Error readHeadOfFile(const QString& path, FileHead& head);

// Opens `path` in whichever form it is, with the password as a person types
// it: a plain file ignores it; a classic one is read with its key K when the
// digest matches; a strong one derives its key from it. A wrong password is
// Error::WrongPasswordOrDamaged. `fileKey` receives K (or "*" for a plain
// file), the key the open file keeps in its header.
Error readFileWithPassword(const QString& path, const QString& password, FileContent& out,
                           ProgressSink* observer = nullptr, QString* fileKey = nullptr);

// The password window's test for a strong file: 7 characters or fewer are
// refused at once; otherwise the key is derived (off the calling thread,
// `observer` letting window events run) and must open the file's first
// sealed piece. An accepted password gives its K in *fileKey and keeps the
// derived key for the readFile() of K that follows, so opening derives once
// (and that read refuses the file if any later piece fails its tag).
PasswordCheck checkStrongPassword(const QString& path, const QString& typed, QString* fileKey = nullptr,
                                  ProgressSink* observer = nullptr);
