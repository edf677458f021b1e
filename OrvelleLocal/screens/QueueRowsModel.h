#pragma once

#include "KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvelle {

// One lesson of the player's queue drawer.
struct QueueRow
{
    QString lessonId;
    QString title;
    QString detail; // its length and how much of it was watched
    double watched; // 0–1, or -1 when never played
    QString file;   // the file's URL, for its poster frame
    QString remote; // the catalogue's artwork, when it has a web address
    bool current;   // the lesson on screen

    friend bool operator==(const QueueRow&, const QueueRow&) = default;
};

// The queue drawer's rows, keyed by lesson: a progress record changes one row, and the list keeps
// its place under the pointer.
class QueueRowsModel : public KeyedListModel<QueueRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's model")
public:
    enum Role
    {
        LessonIdRole = Qt::UserRole + 1,
        TitleRole,
        DetailRole,
        WatchedRole,
        FileRole,
        RemoteRole,
        CurrentRole,
    };
    using KeyedListModel::KeyedListModel;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] QString keyOf(const QueueRow& row) const override { return row.lessonId; }
};

} // namespace orvelle
