#pragma once

#include "RowsModel.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <vector>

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
        // A rescan mostly keeps the order: only the stretch between the rows whose keys stay in
        // place at both ends needs matching, which keeps a list of thousands at a few comparisons
        // a row when one lesson comes or goes.
        const qsizetype common = std::min(rows.size(), next.size());
        qsizetype head = 0;
        while (head < common && keyOf(rows[head]) == keyOf(next[head]))
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && keyOf(rows[rows.size() - 1 - tail]) == keyOf(next[next.size() - 1 - tail]))
            ++tail;
        if (!reshape(next, head, tail)) {
            beginResetModel();
            rows = next;
            endResetModel();
            return;
        }
        // The keys now stand where the new list has them; rows changed in place are announced in
        // contiguous runs, one signal per run.
        qsizetype runStart = -1;
        for (qsizetype i = 0; i <= rows.size(); ++i) {
            const bool differs = i < rows.size() && !(rows[i] == next[i]);
            if (differs) {
                rows[i] = next[i];
                if (runStart < 0)
                    runStart = i;
            } else if (runStart >= 0) {
                emit this->dataChanged(this->index(int(runStart)), this->index(int(i - 1)));
                runStart = -1;
            }
        }
    }

    // A new list that has little to do with the last (a new search): views start over at once
    // instead of replaying thousands of changes.
    void reset(const QList<Row>& next)
    {
        beginResetModel();
        rows = next;
        endResetModel();
    }

    // One row changed in place (its key stays).
    void update(int row, const Row& value)
    {
        if (row < 0 || row >= rows.size())
            return;
        rows[row] = value;
        emit this->dataChanged(this->index(row), this->index(row));
    }

    static constexpr qsizetype maxMoves = 200;

private:
    // Brings the rows between `head` and the last `tail` rows to the new list's keys with removals,
    // moves and insertions (inserted rows take the new values). False when that cannot be said row
    // by row: duplicate keys, or more moves than a view should replay.
    bool reshape(const QList<Row>& next, qsizetype head, qsizetype tail)
    {
        const qsizetype nextEnd = next.size() - tail;
        QSet<QString> nextKeys;
        nextKeys.reserve(nextEnd - head);
        for (qsizetype i = head; i < nextEnd; ++i)
            nextKeys.insert(keyOf(next[i]));
        if (nextKeys.size() != nextEnd - head)
            return false;
        // Rows that went, in contiguous blocks from the end; scattered over thousands of
        // blocks (a list filtered anew) they are not worth announcing one block at a time.
        qsizetype blocks = 0;
        for (qsizetype i = head, last = rows.size() - tail; i < last; ++i) {
            if (!nextKeys.contains(keyOf(rows[i])) && (i == head || nextKeys.contains(keyOf(rows[i - 1]))) && ++blocks > maxMoves)
                return false;
        }
        for (qsizetype end = rows.size() - tail - 1; end >= head;) {
            if (nextKeys.contains(keyOf(rows[end]))) {
                --end;
                continue;
            }
            qsizetype start = end;
            while (start > head && !nextKeys.contains(keyOf(rows[start - 1])))
                --start;
            beginRemoveRows({}, int(start), int(end));
            rows.remove(start, end - start + 1);
            endRemoveRows();
            end = start - 1;
        }
        const qsizetype rowsEnd = rows.size() - tail;
        QSet<QString> present;
        present.reserve(rowsEnd - head);
        for (qsizetype i = head; i < rowsEnd; ++i)
            present.insert(keyOf(rows[i]));
        if (present.size() != rowsEnd - head)
            return false;
        // Rows that stay but change places move one at a time, as few as can be: the longest run
        // of rows already in the new order stays, every other row moves to just after the row
        // that precedes it in the new list. A list sorted anew (titles from a new catalogue)
        // would be a move per row: then the views start over instead.
        QList<QString> kept; // the staying keys, in new order
        kept.reserve(present.size());
        for (qsizetype i = head; i < nextEnd; ++i) {
            if (QString key = keyOf(next[i]); present.contains(key))
                kept << std::move(key);
        }
        const std::vector<bool> stays = longestInOrder(kept, head, rowsEnd);
        if (std::count(stays.begin(), stays.end(), false) > maxMoves)
            return false;
        auto find = [&](const QString& key) {
            qsizetype at = head;
            while (keyOf(rows[at]) != key)
                ++at;
            return at;
        };
        for (qsizetype k = 0; k < kept.size(); ++k) {
            if (stays[k])
                continue;
            const qsizetype from = find(kept[k]);
            const qsizetype to = k == 0 ? head : find(kept[k - 1]) + 1; // before the row now there
            if (from == to)
                continue;
            beginMoveRows({}, int(from), int(from), {}, int(to));
            rows.move(from, to > from ? to - 1 : to);
            endMoveRows();
        }
        // New rows go in, a block with one insertion.
        for (qsizetype i = head; i < nextEnd;) {
            if (present.contains(keyOf(next[i]))) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end + 1 < nextEnd && !present.contains(keyOf(next[end + 1])))
                ++end;
            beginInsertRows({}, int(i), int(end));
            // One shift of the rows after the block, not one per row: a list of thousands
            // refilled after a search would otherwise move its tail once per new row.
            rows.insert(i, end - i + 1, Row{});
            std::copy(next.begin() + i, next.begin() + end + 1, rows.begin() + i);
            endInsertRows();
            i = end + 1;
        }
        return true;
    }

    // Which of `keys` (all in rows[from, to)) can stay: the longest subsequence whose rows
    // already stand in that order.
    std::vector<bool> longestInOrder(const QList<QString>& keys, qsizetype from, qsizetype to) const
    {
        QHash<QString, qsizetype> at;
        at.reserve(to - from);
        for (qsizetype i = from; i < to; ++i)
            at.insert(keyOf(rows[i]), i);
        QList<qsizetype> places;
        places.reserve(keys.size());
        for (const QString& key : keys)
            places << at.value(key);
        // Patience sorting: ends[l] is the element ending the best run of length l + 1.
        QList<qsizetype> ends;
        std::vector<qsizetype> before(places.size(), -1);
        for (qsizetype i = 0; i < places.size(); ++i) {
            const auto slot =
                std::lower_bound(ends.begin(), ends.end(), places[i], [&](qsizetype e, qsizetype place) { return places[e] < place; });
            if (slot != ends.begin())
                before[i] = *(slot - 1);
            if (slot == ends.end())
                ends << i;
            else
                *slot = i;
        }
        std::vector<bool> stays(places.size(), false);
        for (qsizetype i = ends.isEmpty() ? -1 : ends.last(); i >= 0; i = before[i])
            stays[i] = true;
        return stays;
    }

protected:
    [[nodiscard]] virtual QString keyOf(const Row& row) const = 0;
    QList<Row> rows;
};

} // namespace orvelle
