#include "QueueRowsModel.h"

namespace orvelle {

QVariant QueueRowsModel::data(const QModelIndex& index, int role) const
{
    const QueueRow* row = at(index.row());
    if (!row)
        return {};
    switch (role) {
    case LessonIdRole:
        return row->lessonId;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case WatchedRole:
        return row->watched;
    case FileRole:
        return row->file;
    case RemoteRole:
        return row->remote;
    case CurrentRole:
        return row->current;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueRowsModel::roleNames() const
{
    return {{LessonIdRole, "lessonId"}, {TitleRole, "title"},   {DetailRole, "detail"},  {WatchedRole, "watched"},
            {FileRole, "file"},         {RemoteRole, "remote"}, {CurrentRole, "current"}};
}

} // namespace orvelle
