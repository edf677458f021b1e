#pragma once

#include "RowsModel.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace orvelle {

// A list model of rows with unique keys that takes a whole new list and tells its views only what
// changed: removed, moved and inserted rows and changed data, so a view keeps its scroll position
// and its delegates when a rescan delivers a list that is mostly the same.
template <class Row> class KeyedListModel : public RowsModel
{
public:
    using RowsModel::RowsModel;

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
        // Rows that stay but change places move one at a time; a list sorted anew (titles from a
        // new catalogue) would cost a move per row, each one a search: then the views start over.
        // The moves the walk below makes are counted first: rows are taken in their order, and a
        // row wanted before its turn is one move.
        qsizetype displaced = 0;
        {
            QSet<QString> taken;
            qsizetype p = 0;
            for (const Row& row : next) {
                const QString key = keyOf(row);
                if (!present.contains(key))
                    continue;
                while (p < rows.size() && taken.contains(keyOf(rows[p])))
                    ++p;
                if (p < rows.size() && keyOf(rows[p]) == key) {
                    ++p;
                } else {
                    taken.insert(key);
                    ++displaced;
                }
            }
        }
        if (displaced > maxMoves) {
            beginResetModel();
            rows = next;
            endResetModel();
            return;
        }
        // Rows changed in place are announced in contiguous runs, one signal per run.
        qsizetype runStart = -1;
        qsizetype runEnd = -1;
        auto flush = [&] {
            if (runStart >= 0)
                emit this->dataChanged(this->index(int(runStart)), this->index(int(runEnd)));
            runStart = runEnd = -1;
        };
        for (qsizetype i = 0; i < next.size();) {
            const QString key = keyOf(next[i]);
            if (!present.contains(key)) {
                flush();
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
                flush();
                qsizetype from = i + 1;
                while (keyOf(rows[from]) != key)
                    ++from;
                beginMoveRows({}, int(from), int(from), {}, int(i));
                rows.move(from, i);
                endMoveRows();
            }
            if (!(rows[i] == next[i])) {
                rows[i] = next[i];
                if (runEnd != i - 1)
                    flush();
                if (runStart < 0)
                    runStart = i;
                runEnd = i;
            }
            ++i;
        }
        flush();
    }

    static constexpr qsizetype maxMoves = 200;

protected:
    [[nodiscard]] virtual QString keyOf(const Row& row) const = 0;
    QList<Row> rows;
};

} // namespace orvelle
