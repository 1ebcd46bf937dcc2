/*
 * Checks the fixed-slot entry table and the list model built over it. An empty table keeps one
 * blank slot; append returns the slot it used, or -1 beyond MaxEntries; removal shifts later slots
 * down. EntryListModel::rebuild is called after each change; it orders rows by case-folded title
 * and maps rows to table indexes and back.
 */
#include "store/Cp1252.h"
#include "store/EntryListModel.h"
#include "store/EntryTable.h"
#include "EntryBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// An entry with this title and every other field left empty.
EntryRecord entry(const QString& title)
{
    return makeEntry(title, QString());
}

QStringList titlesInListOrder(const EntryListModel& m, const EntryTable& t)
{
    QStringList out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << t.text(m.tableIndex(row), EntryField::EntryTitle);
    return out;
}

TEST(EntryTable, KeepsOneBlankSlotWhenEmpty)
{
    EntryTable t;
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.slotCount(), 1);
    // A blank slot is filled with spaces, not zero bytes.
    EXPECT_EQ(t.at(0).bytes(), QByteArray(2616, ' '));

    EXPECT_EQ(t.append(entry(QStringLiteral("First"))), 0);
    EXPECT_EQ(t.slotCount(), 1) << "the first entry takes the blank slot";
    EXPECT_EQ(t.append(entry(QStringLiteral("Second"))), 1);
    EXPECT_EQ(t.slotCount(), 2);

    t.setCurrentIndex(1);
    // reset also returns the current index to 0, since slot 1 no longer exists.
    t.reset();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.slotCount(), 1);
    EXPECT_EQ(t.currentIndex(), 0);

    t.append(entry(QStringLiteral("Only")));
    t.remove(0);
    EXPECT_EQ(t.count(), 0) << "removing the only entry is a reset";
    EXPECT_EQ(t.slotCount(), 1);
    EXPECT_EQ(t.text(0, EntryField::EntryTitle), QString());
}

TEST(EntryTable, RemoveShiftsAndListFollowsItemData)
{
    EntryTable t;
    for (const char* s : {"charlie", "Alpha", "bravo"})
        t.append(entry(QLatin1String(s)));
    EntryListModel model;
    model.rebuild(t);
    // The list order ignores insertion order: charlie, appended first, ends up last.
    EXPECT_EQ(titlesInListOrder(model, t), (QStringList{"Alpha", "bravo", "charlie"}));

    // Removing slot 0 shifts the rest down, so Alpha moves from 1 to 0; after the rebuild, row and
    // table index coincide.
    t.remove(0);
    model.rebuild(t);
    EXPECT_EQ(t.text(0, EntryField::EntryTitle), QStringLiteral("Alpha"));
    EXPECT_EQ(t.text(1, EntryField::EntryTitle), QStringLiteral("bravo"));
    EXPECT_EQ(model.tableIndex(0), 0);
    EXPECT_EQ(model.tableIndex(1), 1);
    EXPECT_EQ(model.rowOf(1), 1);
    // The row text is the stored field, trailing spaces and all.
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString().size(), 128);
    // ...while a screen reader hears the title alone.
    EXPECT_EQ(model.data(model.index(0), Qt::AccessibleTextRole).toString(), QStringLiteral("Alpha"));
    // TableIndexRole gives a view the table slot behind a row.
    EXPECT_EQ(model.data(model.index(1), EntryListModel::TableIndexRole).toInt(), 1);
}

// The list sorts by the case-folded title, whatever the character: every
// Windows-1252 character, alone and before a letter, lands where sorting by
// QString::toCaseFolded puts it.
TEST(EntryTable, TheListSortsEveryCharacterByItsCaseFoldedForm)
{
    EntryTable t;
    // Byte 0 is skipped; each of the other 255 characters appears alone, before b and after B,
    // which makes 765 entries.
    for (int b = 1; b < 256; ++b) {
        const QString c(Cp1252::toChar(static_cast<unsigned char>(b)));
        t.append(entry(c));
        t.append(entry(c + QStringLiteral("b")));
        t.append(entry(QStringLiteral("B") + c));
    }
    QVector<int> expected(t.count());
    std::iota(expected.begin(), expected.end(), 0);
    const auto folded = [&t](int i) { return Cp1252::decode(t.raw(i, EntryField::EntryTitle)).toCaseFolded(); };
    // stable_sort over table order keeps equal folded titles in insertion order, and the assertion
    // below requires the model to break ties the same way.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return folded(a) < folded(b); });
    EntryListModel model;
    model.rebuild(t);
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(model.tableIndex(row), expected[row]) << row;
}

TEST(EntryTable, TitlesDifferingInCaseEachKeepTheirEntry)
{
    EntryTable t;
    for (const char* s : {"mail", "Bank", "MAIL", "apple"})
        t.append(entry(QLatin1String(s)));
    EntryListModel model;
    model.rebuild(t);
    ASSERT_EQ(model.rowCount(), 4);
    // Only the first two rows are checked, because mail and MAIL fold to the same title; each of
    // them must still map back to its own slot.
    EXPECT_EQ(titlesInListOrder(model, t).mid(0, 2), (QStringList{"apple", "Bank"}));
    QSet<int> seen;
    for (int row = 0; row < 4; ++row) {
        const int idx = model.tableIndex(row);
        seen.insert(idx);
        EXPECT_EQ(model.rowOf(idx), row);
    }
    EXPECT_EQ(seen.size(), 4);
}

TEST(EntryTable, RefusesMoreThanTheLimit)
{
    EntryTable t;
    QVector<EntryRecord> many(EntryTable::MaxEntries, entry(QStringLiteral("x")));
    ASSERT_TRUE(t.load(many));
    EXPECT_EQ(t.count(), EntryTable::MaxEntries);
    // -1 marks a refused append, and the count stays as it was.
    EXPECT_EQ(t.append(entry(QStringLiteral("one too many"))), -1);
    EXPECT_EQ(t.count(), EntryTable::MaxEntries);

    many.append(entry(QStringLiteral("y")));
    EntryTable u;
    // load refuses an oversized list as a whole, leaving the table empty rather than filling it up
    // to MaxEntries.
    EXPECT_FALSE(u.load(many));
    EXPECT_EQ(u.count(), 0);
}

} // namespace
