#include "store/EntryListModel.h"

#include "store/Cp1252.h"
#include "store/EntryTable.h"
#include "store/FixedText.h"

#include <algorithm>

EntryListModel::EntryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void EntryListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowOfIndex.clear();
    endResetModel();
}

void EntryListModel::rebuild(const EntryTable& table)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(table.count());
    const FieldLayout& title = EntryField::layout(EntryField::EntryTitle);
    for (int i = 0; i < table.count(); ++i) {
        QString text = Cp1252::decode(table.at(i).data() + title.offset, title.width);
        QString key = text.toCaseFolded();
        m_rows.append(Row{std::move(text), std::move(key), i});
    }
    // Equal titles keep table order, so the list is the same on every rebuild.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return a.key < b.key; });
    m_rowOfIndex = QVector<int>(table.count(), -1);
    for (int r = 0; r < m_rows.size(); ++r)
        m_rowOfIndex[m_rows[r].tableIndex] = r;
    endResetModel();
}

void EntryListModel::removeEntry(int tableIndex)
{
    const int row = rowOf(tableIndex);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_rowOfIndex = QVector<int>(m_rows.size(), -1);
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].tableIndex > tableIndex)
            --m_rows[r].tableIndex;
        m_rowOfIndex[m_rows[r].tableIndex] = r;
    }
    endRemoveRows();
}

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.title;
    // A screen reader says the title, not the field's padding.
    if (role == Qt::AccessibleTextRole)
        return FixedText::trimmed(row.title);
    if (role == TableIndexRole)
        return row.tableIndex;
    return {};
}

int EntryListModel::tableIndex(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).tableIndex : -1;
}

int EntryListModel::rowOf(int tableIndex) const
{
    return tableIndex >= 0 && tableIndex < m_rowOfIndex.size() ? m_rowOfIndex.at(tableIndex) : -1;
}
