#include "store/EntryListModel.h"

#include "store/Cp1252.h"
#include "store/EntryTable.h"
#include "store/FixedText.h"

#include <algorithm>

namespace {

// The case-folded form of every Windows-1252 character, where it is one
// character; a character whose folded form is longer is left to
// QString::toCaseFolded for the whole title.
struct FoldTable
{
    QChar folded[256];
    bool single[256];

    FoldTable()
    {
        for (int b = 0; b < 256; ++b) {
            const QString f = QString(Cp1252::toChar(static_cast<unsigned char>(b))).toCaseFolded();
            single[b] = f.size() == 1;
            folded[b] = single[b] ? f.at(0) : QChar();
        }
    }
};

// The sort key of a stored title: its case-folded text, what
// QString::toCaseFolded gives for the decoded title, built from the bytes.
QString sortKey(const char* bytes, int width, const QString& text)
{
    static const FoldTable table;
    QString key(width, Qt::Uninitialized);
    QChar* out = key.data();
    for (int i = 0; i < width; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!table.single[b])
            return text.toCaseFolded();
        out[i] = table.folded[b];
    }
    return key;
}

} // namespace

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
        const char* bytes = table.at(i).data() + title.offset;
        QString text = Cp1252::decode(bytes, title.width);
        QString key = sortKey(bytes, title.width, text);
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
