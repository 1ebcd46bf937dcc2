/*
 * Holds titles and one number per row in two parallel vectors, replaced together inside one model
 * reset; reads of a row out of range give an empty string or 0.
 */
#include "ui/finding/TitleRowsModel.h"

void TitleRowsModel::setRows(QVector<QString> titles, QVector<int> itemData)
{
    beginResetModel();
    m_titles = std::move(titles);
    m_itemData = std::move(itemData);
    // The titles set the row count: three titles with one number give rows 1 and 2 the number 0.
    m_itemData.resize(m_titles.size());
    endResetModel();
}

void TitleRowsModel::clear()
{
    setRows({}, {});
}

QString TitleRowsModel::title(int row) const
{
    return row >= 0 && row < m_titles.size() ? m_titles.at(row) : QString();
}

int TitleRowsModel::itemData(int row) const
{
    return row >= 0 && row < m_itemData.size() ? m_itemData.at(row) : 0;
}

int TitleRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant TitleRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_titles.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_titles.at(index.row());
    case ItemDataRole:
        return m_itemData.at(index.row());
    default:
        return QVariant();
    }
}
