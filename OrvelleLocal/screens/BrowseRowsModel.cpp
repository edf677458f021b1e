/*
 * Lays the library browser out as one flat list of rows and hands them to QML. layout() turns the
 * block counts into rows in a fixed order, and data() exposes each row's kind, first index and
 * count. A row holds no lesson or course itself, only where to find it in its own list.
 */
#include "BrowseRowsModel.h"

namespace orvelle {

QVariant BrowseRowsModel::data(const QModelIndex& index, int role) const
{
    const BrowseRow* row = at(index.row());
    if (!row)
        return {};
    switch (role) {
    case KindRole: {
        // Indexed by the value of BrowseRow::Kind, so the names must stay in the order of that
        // enum, with one for each kind.
        static const char* const names[] = {"summary",    "shelf",         "chips", "coursesHeader",
                                            "courses",    "videosHeader",  "video", "commentariesHeader",
                                            "commentary", "nothingMatches"};
        return QString::fromLatin1(names[int(row->kind)]);
    }
    case FirstRole:
        return row->first;
    case CountRole:
        return row->count;
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowseRowsModel::roleNames() const
{
    return {{KindRole, "kind"}, {FirstRole, "first"}, {CountRole, "count"}};
}

QList<BrowseRow> BrowseRowsModel::courseRows(int count, int columns)
{
    QList<BrowseRow> rows;
    // Keeps the step of the loop at 1 or more; with 0 columns it would never end.
    const int perRow = std::max(1, columns);
    // Seven cards in three columns give rows starting at 0, 3 and 6 with 3, 3 and 1 cards, keyed
    // courses:0 to courses:2.
    for (int first = 0; first < count; first += perRow)
        rows.append({QStringLiteral("courses:%1").arg(first / perRow), BrowseRow::Kind::Courses, first, std::min(perRow, count - first)});
    return rows;
}

QList<BrowseRow> BrowseRowsModel::layout(const Counts& counts, int columns, const QStringList& videoIds, const QStringList& commentaryIds)
{
    using Kind = BrowseRow::Kind;
    // The summary row is there even when every count is zero.
    QList<BrowseRow> rows{{QStringLiteral("summary"), Kind::Summary, 0, 0}};
    if (counts.shelf)
        rows.append({QStringLiteral("shelf"), Kind::Shelf, 0, 0});
    if (counts.chips)
        rows.append({QStringLiteral("chips"), Kind::Chips, 0, 0});
    if (counts.courses > 0) {
        rows.append({QStringLiteral("courses"), Kind::CoursesHeader, 0, 0});
        rows.append(courseRows(counts.courses, columns));
    }
    if (counts.videos > 0) {
        rows.append({QStringLiteral("videos"), Kind::VideosHeader, 0, 0});
        // The ids run parallel to the list, one for each counted video; value() gives an empty
        // string past the end instead of failing.
        for (int i = 0; i < counts.videos; ++i)
            rows.append({QStringLiteral("video:") + videoIds.value(i), Kind::Video, i, 1});
    }
    if (counts.commentaries > 0) {
        rows.append({QStringLiteral("commentaries"), Kind::CommentariesHeader, 0, 0});
        for (int i = 0; i < counts.commentaries; ++i)
            rows.append({QStringLiteral("commentary:") + commentaryIds.value(i), Kind::Commentary, i, 1});
    }
    if (counts.nothingMatches)
        rows.append({QStringLiteral("nothing"), Kind::NothingMatches, 0, 0});
    return rows;
}

} // namespace orvelle
