#pragma once

#include <QAbstractListModel>
#include <QVector>

class EntryTable;

// The entry list: one row per entry, showing the stored title and carrying
// the entry's table index as item data. Rows are kept in case-insensitive
// order of the title; the table itself is never reordered, so every action on
// a row goes through its table index.
class EntryListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int TableIndexRole = Qt::UserRole;

    explicit EntryListModel(QObject* parent = nullptr);

    // Clears the list and adds every entry of the table again.
    void rebuild(const EntryTable& table);
    void clear();
    // The row of a deleted entry goes; later table indexes move down by one,
    // as the table's records did. No re-sort: the order stays as it was.
    void removeEntry(int tableIndex);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int tableIndex(int row) const;
    int rowOf(int tableIndex) const;

private:
    struct Row {
        QString title;  // as stored: 128 characters, trailing spaces included
        QString key;    // case-folded title, the sort key
        int tableIndex;
    };
    QVector<Row> m_rows;
    QVector<int> m_rowOfIndex;
};
