#include "RowsModel.h"

namespace orvelle {

RowsModel::RowsModel(QObject* parent) : QAbstractListModel(parent)
{
    auto changed = [this] {
        ++changes;
        emit revisionChanged();
    };
    auto counted = [this, changed] {
        emit countChanged();
        changed();
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, counted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, counted);
    connect(this, &QAbstractItemModel::rowsMoved, this, changed);
    connect(this, &QAbstractItemModel::dataChanged, this, changed);
}

QVariantMap RowsModel::get(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= rowCount())
        return out;
    const QModelIndex at = index(row);
    const auto names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return out;
}

} // namespace orvelle
