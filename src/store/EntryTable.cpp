/*
 * Keeps the entries in a vector that never shrinks below one slot; m_count tells real entries from
 * the blank slot. append fills the blank slot first, and remove and wipe overwrite a record's
 * bytes before dropping it.
 */
#include "store/EntryTable.h"

void EntryTable::reset()
{
    m_slots = QVector<EntryRecord>(1);
    m_count = 0;
    m_current = 0;
}

int EntryTable::append(const EntryRecord& entry)
{
    if (m_count >= MaxEntries)
        return -1;
    if (m_count == 0)
        m_slots[0] = entry;
    else
        m_slots.append(entry);
    return m_count++;
}

void EntryTable::remove(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // Removing the only entry restores the single blank slot instead of emptying the vector.
    if (m_count == 1) {
        reset();
        return;
    }
    m_slots[index].wipe();
    m_slots.removeAt(index);
    --m_count;
    // The current index moves back onto the last entry when it pointed past the end.
    if (m_current >= m_count)
        m_current = m_count - 1;
}

bool EntryTable::load(QVector<EntryRecord> entries)
{
    if (entries.size() > MaxEntries)
        return false;
    if (entries.isEmpty()) {
        reset();
        return true;
    }
    m_count = int(entries.size());
    m_slots = std::move(entries);
    m_current = 0;
    return true;
}

void EntryTable::wipe()
{
    for (EntryRecord& r : m_slots)
        r.wipe();
    reset();
}
