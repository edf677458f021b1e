#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

namespace orvelle {

// A list model of rows with unique keys that takes a whole new list and tells its views only what
// changed: removed, moved and inserted rows and changed data, so a view keeps its scroll position
// and its delegates when a rescan delivers a list that is mostly the same.
template <class Row> class KeyedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    [[nodiscard]] const QList<Row>& all() const { return rows; }
    [[nodiscard]] const Row* at(int row) const { return row >= 0 && row < rows.size() ? &rows[row] : nullptr; }

    void replace(const QList<Row>& next)
    {
        QSet<QString> nextKeys;
        for (const Row& row : next)
            nextKeys.insert(keyOf(row));
        if (nextKeys.size() != next.size()) { // duplicate keys: nothing can be matched safely
            beginResetModel();
            rows = next;
            endResetModel();
            return;
        }
        // Rows that went, in contiguous blocks from the end.
        for (qsizetype end = rows.size() - 1; end >= 0;) {
            if (nextKeys.contains(keyOf(rows[end]))) {
                --end;
                continue;
            }
            qsizetype start = end;
            while (start > 0 && !nextKeys.contains(keyOf(rows[start - 1])))
                --start;
            beginRemoveRows({}, int(start), int(end));
            rows.remove(start, end - start + 1);
            endRemoveRows();
            end = start - 1;
        }
        QSet<QString> present;
        for (const Row& row : rows)
            present.insert(keyOf(row));
        for (qsizetype i = 0; i < next.size();) {
            const QString key = keyOf(next[i]);
            if (!present.contains(key)) {
                // A block of new rows goes in with one insertion.
                qsizetype end = i;
                while (end + 1 < next.size() && !present.contains(keyOf(next[end + 1])))
                    ++end;
                beginInsertRows({}, int(i), int(end));
                for (qsizetype k = i; k <= end; ++k)
                    rows.insert(k, next[k]);
                endInsertRows();
                i = end + 1;
                continue;
            }
            if (keyOf(rows[i]) != key) {
                qsizetype from = i + 1;
                while (keyOf(rows[from]) != key)
                    ++from;
                beginMoveRows({}, int(from), int(from), {}, int(i));
                rows.move(from, i);
                endMoveRows();
            }
            if (!(rows[i] == next[i])) {
                rows[i] = next[i];
                emit dataChanged(index(int(i)), index(int(i)));
            }
            ++i;
        }
    }

protected:
    [[nodiscard]] virtual QString keyOf(const Row& row) const = 0;
    QList<Row> rows;
};

} // namespace orvelle
