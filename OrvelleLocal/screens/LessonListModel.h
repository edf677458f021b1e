#pragma once

#include "CoursePageModel.h"
#include "KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace orvelle {

// Lesson rows as the library lists and the course page draw them.
class LessonListModel : public KeyedListModel<CourseLesson>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view models")
public:
    enum Role
    {
        LessonIdRole = Qt::UserRole + 1,
        TitleRole,
        IndexTextRole,
        DetailRole,
        CloudRole,
        ProgressRole,
        PlayableRole,
        BusyRole,
        StateIconRole,
        StateLabelRole,
        StillRole,
        RemoteRole,
        SeedRole,
        ActionsRole,
    };
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    // A lesson's roles, for the lists that hold their rows otherwise.
    [[nodiscard]] static QVariant roleData(const CourseLesson& row, int role);
    [[nodiscard]] static QHash<int, QByteArray> roles();
    // The row's detail line: clock and size.
    [[nodiscard]] static QString detail(const CourseLesson& row);
    // The icon name of the trailing accessory.
    [[nodiscard]] static QString stateIcon(const CourseLesson& row);
    // The lesson actions (export, delete) are offered for library files that are on this computer.
    [[nodiscard]] static bool hasActions(const CourseLesson& row) { return row.local && !row.local->needsDownload; }

protected:
    [[nodiscard]] QString keyOf(const CourseLesson& row) const override { return row.id; }
};

// The course cards of the library grid.
class CourseListModel : public KeyedListModel<Course>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view models")
public:
    enum Role
    {
        CourseIdRole = Qt::UserRole + 1,
        TitleRole,
        RoleLabelRole,
        LessonsLineRole,
        ArtRole,
        RemoteRole,
        SeedRole,
        ExportLabelRole,
        DeleteLabelRole,
    };
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    // The card's role names, which the catalogue's course cards share.
    [[nodiscard]] static QHash<int, QByteArray> roles();
    // "{n} lessons · size".
    [[nodiscard]] static QString lessonsLine(const Course& course);
    // The course actions' labels, "Export all {n} videos" and "Delete all {n} videos"; empty when
    // none of the course's lessons is on this computer.
    [[nodiscard]] static std::pair<QString, QString> actionLabels(const Course& course);

protected:
    [[nodiscard]] QString keyOf(const Course& row) const override { return row.id; }
};

} // namespace orvelle
