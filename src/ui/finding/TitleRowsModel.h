#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The rows of the search results and of the expired entries: a title as
// shown, and a number kept with each row (its category code or its table
// index). Rows stay in the order given; the list is filled in one go, never
// row by row, so a list of every entry of the largest file appears at once.
class TitleRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The role that gives a row's number.
    static constexpr int ItemDataRole = Qt::UserRole;

    explicit TitleRowsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setRows(QVector<QString> titles, QVector<int> itemData);
    void clear();

    QString title(int row) const;
    int itemData(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVector<QString> m_titles;
    QVector<int> m_itemData;
};
