#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// The two fixed-width records of an information file. Both are 2616 bytes of
// Windows-1252 text, fields back to back, each padded with spaces.

struct FieldLayout
{
    const char* name; // the field's given name, e.g. "Entry Title"
    int offset;
    int width;
};

class RecordBlock;

class FixedRecord
{
public:
    static constexpr int Size = 2616;

    // A blank record: every field spaces.
    FixedRecord() : m_bytes(blank()) {}
    // Takes exactly Size bytes from `data`.
    explicit FixedRecord(const char* data) : m_bytes(data, Size) {}
    // Record `index` of `block`, read where it lies. The record and its
    // copies share those bytes until one of them changes (that one then
    // takes a copy of its own); the last to let go overwrites them.
    struct Borrow {};
    FixedRecord(Borrow, std::shared_ptr<RecordBlock> block, int index);

    FixedRecord(const FixedRecord& other);
    FixedRecord(FixedRecord&& other) noexcept;
    FixedRecord& operator=(const FixedRecord& other);
    FixedRecord& operator=(FixedRecord&& other) noexcept;
    ~FixedRecord();

    // The Size bytes, valid while the record lives unchanged.
    const char* data() const { return m_bytes.constData(); }
    // A copy of the Size bytes.
    QByteArray bytes() const { return m_block ? QByteArray(data(), Size) : m_bytes; }

    // The whole field as stored, trailing spaces included.
    QByteArray raw(const FieldLayout& f) const { return QByteArray(data() + f.offset, f.width); }
    // The stored value without leading and trailing spaces.
    QByteArray value(const FieldLayout& f) const;
    QString text(const FieldLayout& f) const;

    void setRaw(const FieldLayout& f, const QByteArray& value);
    void setText(const FieldLayout& f, const QString& value);

    // Overwrites the bytes before they are released (records that held secrets).
    void wipe();

    bool operator==(const FixedRecord& o) const;

private:
    // Gives up the block's record: the last user overwrites it.
    void letGo();
    // One blank record's bytes, shared until a record changes them.
    static const QByteArray& blank();

    QByteArray m_bytes; // own bytes, or a view of m_block's record
    std::shared_ptr<RecordBlock> m_block;
    int m_index = -1;
};

namespace EntryField {
enum Id : int {
    EntryTitle,
    GeneralInformation,
    UserName,
    Password,
    InternetUrl,
    EMailAddress,
    ExpirationDate,
    EntryNotes,
    CreatedDate,
    ModifiedDate,
    ApplicationPath,
    ApplicationParameters,
    PasswordHistory1,
    PasswordHistory2,
    PasswordHistory3,
    PasswordHistory4,
    PasswordHistory5,
    Count
};
const FieldLayout& layout(Id id);
// The field whose given name is `name`, or Count.
Id byName(const QString& name);
} // namespace EntryField

class EntryRecord : public FixedRecord
{
public:
    using FixedRecord::FixedRecord;

    QByteArray raw(EntryField::Id f) const { return FixedRecord::raw(EntryField::layout(f)); }
    QByteArray value(EntryField::Id f) const { return FixedRecord::value(EntryField::layout(f)); }
    QString text(EntryField::Id f) const { return FixedRecord::text(EntryField::layout(f)); }
    void setRaw(EntryField::Id f, const QByteArray& v) { FixedRecord::setRaw(EntryField::layout(f), v); }
    void setText(EntryField::Id f, const QString& v) { FixedRecord::setText(EntryField::layout(f), v); }
};

namespace HeaderField {
enum Id : int {
    FileTitle,
    FileDirectory,
    FilePassword,
    FileKey,
    SaveCount,
    CreationDate,
    ModificationDate,
    FileChecksum,
    Reserved,
    Count
};
const FieldLayout& layout(Id id);
} // namespace HeaderField

class HeaderRecord : public FixedRecord
{
public:
    using FixedRecord::FixedRecord;

    QByteArray raw(HeaderField::Id f) const { return FixedRecord::raw(HeaderField::layout(f)); }
    QByteArray value(HeaderField::Id f) const { return FixedRecord::value(HeaderField::layout(f)); }
    QString text(HeaderField::Id f) const { return FixedRecord::text(HeaderField::layout(f)); }
    void setRaw(HeaderField::Id f, const QByteArray& v) { FixedRecord::setRaw(HeaderField::layout(f), v); }
    void setText(HeaderField::Id f, const QString& v) { FixedRecord::setText(HeaderField::layout(f), v); }

    bool hasPassword() const { return value(HeaderField::FileKey) != "*"; }

    // 2088 random decimal digits "0" to "8", drawn from the operating
    // system's cryptographic source.
    static QByteArray newReservedFiller();
};

// The current locale's short date format with a two-digit year widened to
// four ("M/d/yy" becomes "M/d/yyyy"), so stored and logged dates never depend
// on the century they are read in.
QString widenedShortDateFormat();

// "MMMM d, yyyy - h:mm AP" in the current locale, e.g. "March 7, 2001 - 4:05 PM".
QString headerDateText(const QDateTime& when);

// True when the last four characters, upper-cased, are ".TSP".
bool hasInfoFileExtension(const QString& path);
