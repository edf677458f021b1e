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
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Grows with every change, for bindings that read rows through get().
    Q_PROPERTY(int revision MEMBER changes NOTIFY revisionChanged)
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
    explicit LessonListModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] int count() const { return rowCount(); }
    // The row's roles by name, for delegates that are not driven by this model.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row's detail line: clock and size.
    [[nodiscard]] static QString detail(const CourseLesson& row);
    // The icon name of the trailing accessory.
    [[nodiscard]] static QString stateIcon(const CourseLesson& row);
    // The lesson actions (export, delete) are offered for library files that are on this computer.
    [[nodiscard]] static bool hasActions(const CourseLesson& row) { return row.local && !row.local->needsDownload; }

signals:
    void countChanged();
    void revisionChanged();

protected:
    [[nodiscard]] QString keyOf(const CourseLesson& row) const override { return row.id; }

private:
    int changes = 0;
};

// The course cards of the library grid.
class CourseListModel : public KeyedListModel<Course>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Grows with every change, for bindings that read rows through get().
    Q_PROPERTY(int revision MEMBER changes NOTIFY revisionChanged)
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
    };
    explicit CourseListModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] int count() const { return rowCount(); }
    // The row's roles by name, for delegates that are not driven by this model.
    Q_INVOKABLE QVariantMap get(int row) const;
    // "{n} lessons · size".
    [[nodiscard]] static QString lessonsLine(const Course& course);

signals:
    void countChanged();
    void revisionChanged();

protected:
    [[nodiscard]] QString keyOf(const Course& row) const override { return row.id; }

private:
    int changes = 0;
};

} // namespace orvelle
