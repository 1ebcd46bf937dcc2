/*
 * Tests how EntryRecord borrows its bytes from a shared RecordBlock. Copies share one record's
 * bytes until one of them changes, and the block's bytes for a record are zeroed once no record
 * reads them any more. Each block record is filled with its own letter, so every check compares
 * against a known fill.
 */
#include "store/EntryTable.h"
#include "store/RecordBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A block of three records, each filled with its own letter.
std::shared_ptr<RecordBlock> filledBlock()
{
    std::shared_ptr<RecordBlock> block = RecordBlock::make(3);
    for (int i = 0; i < 3; ++i)
        std::memset(block->at(i), 'a' + i, FixedRecord::Size);
    return block;
}

// True only when every byte of the record is zero, the state its slot is left in after its last
// reader lets go.
bool overwritten(RecordBlock& block, int record)
{
    const char* at = block.at(record);
    for (int i = 0; i < FixedRecord::Size; ++i) {
        if (at[i] != 0)
            return false;
    }
    return true;
}

QByteArray filled(char c)
{
    return QByteArray(FixedRecord::Size, c);
}

// Records read from a block share its bytes: a change, a wipe or the end of
// one record never shows in another, and a record's bytes in the block are
// overwritten once the last record reading them lets go, whichever way.
TEST(RecordBlock, SharedRecordsStayApartAndTheLastToLetGoOverwrites)
{
    struct Case
    {
        const char* name;
        // Each case lets both readers of record 1 go a different way: wiping, writing a field,
        // assigning other bytes, or moving one into the other and wiping that one.
        void (*letGo)(EntryRecord& first, EntryRecord& copy);
    };
    const Case cases[] = {
        {"both wiped", [](EntryRecord& a, EntryRecord& b) { a.wipe(); b.wipe(); }},
        {"both changed",
         [](EntryRecord& a, EntryRecord& b) {
             a.setText(EntryField::EntryTitle, QStringLiteral("A"));
             b.setText(EntryField::Password, QStringLiteral("B"));
         }},
        {"both given others' bytes",
         [](EntryRecord& a, EntryRecord& b) {
             a = EntryRecord();
             b = EntryRecord(filled('z').constData());
         }},
        {"moved into one, that one wiped",
         [](EntryRecord& a, EntryRecord& b) {
             EntryRecord moved(std::move(a));
             b = std::move(moved);
             b.wipe();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<RecordBlock> block = filledBlock();
        // first borrows record 1 and copy shares it. other borrows record 2, so the test can show
        // that its neighbour is untouched.
        EntryRecord first(FixedRecord::Borrow(), block, 1);
        EntryRecord copy = first;
        EntryRecord other(FixedRecord::Borrow(), block, 2);
        EXPECT_EQ(copy.bytes(), filled('b'));

        c.letGo(first, copy);
        EXPECT_TRUE(overwritten(*block, 1)) << "no record reads record 1 any more";
        EXPECT_EQ(QByteArray(block->at(2), FixedRecord::Size), filled('c')) << "record 2 is still read";
        EXPECT_EQ(other.bytes(), filled('c'));
        EXPECT_FALSE(overwritten(*block, 0)) << "never read, kept for the block's own end";
    }
}

TEST(RecordBlock, AChangeLeavesTheOtherReadersTheirBytes)
{
    std::shared_ptr<RecordBlock> block = filledBlock();
    EntryRecord first(FixedRecord::Borrow(), block, 0);
    EntryRecord copy;
    copy = first;
    // Writing to the copy gives it its own bytes, while first and the block keep the letter fill.
    copy.setText(EntryField::EntryTitle, QStringLiteral("Changed"));
    EXPECT_EQ(copy.text(EntryField::EntryTitle), QStringLiteral("Changed"));
    EXPECT_EQ(first.bytes(), filled('a'));
    EXPECT_EQ(QByteArray(block->at(0), FixedRecord::Size), filled('a'));

    // A value taken out of a record is its own copy: it outlives the record.
    const QByteArray raw = first.raw(EntryField::EntryTitle);
    const QByteArray whole = first.bytes();
    first.wipe();
    // Wiping the last reader zeroes record 0 in the block. raw and whole still hold the letter
    // because they were taken out as copies.
    EXPECT_TRUE(overwritten(*block, 0));
    EXPECT_EQ(raw, filled('a').left(raw.size()));
    EXPECT_EQ(whole, filled('a'));
}

TEST(RecordBlock, ATableKeepsItsEntriesAfterTheReaderIsGone)
{
    EntryTable table;
    {
        std::shared_ptr<RecordBlock> block = filledBlock();
        QVector<EntryRecord> entries;
        for (int i = 0; i < 3; ++i)
            entries.append(EntryRecord(FixedRecord::Borrow(), block, i));
        // The block pointer ends with this scope, yet the table's records stay readable after it.
        ASSERT_TRUE(table.load(entries));
    }
    // Removing entry 0 shifts the rest down: index 0 now reads 'b' and index 1 reads 'c'.
    table.remove(0);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.at(0).bytes(), filled('b'));
    EXPECT_EQ(table.at(1).bytes(), filled('c'));
    table.wipe();
    EXPECT_EQ(table.count(), 0);
}

} // namespace
