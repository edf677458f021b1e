/*
 * Answers by-name row access and a count signal for a concrete list, using only the rowCount,
 * roleNames and data that list supplies.
 */
#include "RowsModel.h"

namespace orvelle {

RowsModel::RowsModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &RowsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RowsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &RowsModel::countChanged);
}

QVariantMap RowsModel::get(int row) const
{
    QVariantMap out;
    // A row out of range gives an empty map, which QML reads as undefined roles.
    if (row < 0 || row >= rowCount())
        return out;
    const QModelIndex at = index(row);
    const auto names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return out;
}

} // namespace orvelle
