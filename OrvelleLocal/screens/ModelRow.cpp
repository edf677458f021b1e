/*
 * Mirrors one row of a model as a map. Data changes that cover the row are read at once; inserts,
 * removals, moves and resets go through shifted(), which puts off a single read to the event loop.
 * read() compares before it emits.
 */
#include "ModelRow.h"

#include <QTimer>

namespace orvelle {

ModelRow::ModelRow(QObject* parent) : QObject(parent) {}

void ModelRow::setModel(RowsModel* model)
{
    if (source == model)
        return;
    if (source)
        disconnect(source, nullptr, this, nullptr);
    source = model;
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
            if (index >= first.row() && index <= last.row())
                read();
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) { shifted(first); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) { shifted(first); });
        // A move disturbs rows from its lower end on: from 5 to 2 calls shifted(2), so rows 0 and
        // 1 are not read again.
        connect(model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int from, int, const QModelIndex&, int to) { shifted(std::min(from, to)); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { shifted(0); });
        // The QPointer is already null when destroyed is emitted, so read() falls back to an empty
        // map.
        connect(model, &QObject::destroyed, this, &ModelRow::read);
    }
    emit modelChanged();
    read();
}

void ModelRow::setRow(int row)
{
    if (index == row)
        return;
    index = row;
    emit rowChanged();
    read();
}

void ModelRow::shifted(int first)
{
    if (index < first || pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this] {
        pending = false;
        read();
    });
}

void ModelRow::read()
{
    QVariantMap next = source ? source->get(index) : QVariantMap();
    if (next == current)
        return;
    current = std::move(next);
    emit valueChanged();
}

} // namespace orvelle
