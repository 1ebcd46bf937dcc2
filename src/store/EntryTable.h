#pragma once

#include "store/Records.h"

#include <QVector>

// The open file's entries, in the order they were added. The table always
// has at least one slot: with no entries it holds one blank record.
class EntryTable
{
public:
    static constexpr int MaxEntries = 32767;

    EntryTable() { reset(); }

    void reset();
    // Adds at the end (into the blank slot when empty). Returns the new
    // entry's index, or -1 when the table is full.
    int append(const EntryRecord& entry);
    // Removes entry i; later entries move down one slot.
    void remove(int index);
    // Takes the entries of a file; an empty list leaves one blank slot.
    // Returns false (and changes nothing) when there are too many.
    bool load(QVector<EntryRecord> entries);

    int count() const { return m_count; }
    // Number of slots (at least one).
    int slotCount() const { return int(m_slots.size()); }
    bool isEmpty() const { return m_count == 0; }

    const EntryRecord& at(int slot) const { return m_slots.at(slot); }
    EntryRecord& at(int slot) { return m_slots[slot]; }

    QByteArray raw(int slot, EntryField::Id f) const { return at(slot).raw(f); }
    QString text(int slot, EntryField::Id f) const { return at(slot).text(f); }
    void setText(int slot, EntryField::Id f, const QString& v) { at(slot).setText(f, v); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; }

    // Overwrites every record's bytes and resets (closing a file).
    void wipe();

private:
    QVector<EntryRecord> m_slots;
    int m_count = 0;
    int m_current = 0;
};
