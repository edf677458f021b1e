#pragma once

#include "KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace orvelle {

// The library browser as one virtualised column: block headers, rows of course cards (as many
// cards per row as the width holds) and one row per video or commentary, so a library of
// thousands of lessons makes only the delegates on screen.
struct BrowseRow
{
    enum class Kind
    {
        Summary,
        Shelf,
        Chips,
        CoursesHeader,
        Courses,
        VideosHeader,
        Video,
        CommentariesHeader,
        Commentary,
        NothingMatches
    };
    QString key;
    Kind kind = Kind::Summary;
    // Courses: the first card and the number of cards; Video/Commentary: the row in its list.
    int first = 0;
    int count = 0;
    friend bool operator==(const BrowseRow&, const BrowseRow&) = default;
};

class BrowseRowsModel : public KeyedListModel<BrowseRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser's model")
public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        FirstRole,
        CountRole
    };
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    struct Counts
    {
        bool shelf = false;
        bool chips = false;
        int courses = 0;
        int videos = 0;
        int commentaries = 0;
        bool nothingMatches = false;
    };
    // The rows for these counts with `columns` cards per course row; lesson rows are keyed by the
    // lesson, so a rescan that keeps a lesson keeps its row.
    // The rows of `count` course cards, `columns` to a row.
    [[nodiscard]] static QList<BrowseRow> courseRows(int count, int columns);
    [[nodiscard]] static QList<BrowseRow> layout(const Counts& counts, int columns, const QStringList& videoIds,
                                                 const QStringList& commentaryIds);

protected:
    [[nodiscard]] QString keyOf(const BrowseRow& row) const override { return row.key; }
};

} // namespace orvelle
