/*
 * Supplies the roles that QML delegates read for lesson rows and course cards. In both models
 * data() finds the row, picks the value for the role and leaves composed texts to helper
 * functions, which lean on Format for wording. Nothing is cached: each request computes its value
 * from the row again. A lesson's local copy takes precedence over its download state in the icon
 * and the label.
 */
#include "LessonListModel.h"

#include "Format.h"
#include "media/LessonExportPlan.h"

#include <QCoreApplication>

namespace orvelle {

namespace {

QString urlText(const std::optional<QUrl>& url)
{
    return url ? url->toString() : QString();
}

} // namespace

// Joins only the parts that are known, so a missing one leaves no stray separator: a note "Intro"
// with 725 seconds and no size reads "Intro · 12:05".
QString LessonListModel::detail(const CourseLesson& row)
{
    QStringList parts;
    if (row.note)
        parts << *row.note;
    // Shorter or unknown lengths are left out here, as Format::clock would print "--:--" for zero.
    if (row.seconds >= 1)
        parts << Format::clock(row.seconds);
    if (row.bytes && *row.bytes > 0)
        parts << Format::size(*row.bytes);
    // Why the lesson could not be fetched, until it is tried again.
    if (!row.local && row.state.kind == RowState::Case::Failed && !row.state.message.isEmpty())
        parts << row.state.message;
    return parts.join(QStringLiteral(" \u00b7 "));
}

// A local lesson shows "play" whatever its state says; the state decides only for the others.
QString LessonListModel::stateIcon(const CourseLesson& row)
{
    if (row.local)
        return QStringLiteral("play");
    switch (row.state.kind) {
    case RowState::Case::Downloading:
    case RowState::Case::Remuxing:
        return QStringLiteral("download-filled");
    case RowState::Case::Failed:
        return QStringLiteral("warning");
    case RowState::Case::Remote:
        return QStringLiteral("download");
    case RowState::Case::Queued:
        return QStringLiteral("clock");
    case RowState::Case::OnDisk:
        return QStringLiteral("check");
    }
    // Reached only by a value outside the listed cases. With no default label, compilers can warn
    // when a new case is left unhandled.
    return {};
}

QVariant LessonListModel::data(const QModelIndex& index, int role) const
{
    // at() gives null for a row out of range, including the -1 of an invalid index, and the view
    // then gets an empty value.
    const CourseLesson* row = at(index.row());
    return row ? roleData(*row, role) : QVariant();
}

// Works on the lesson passed in and touches no model rows, so it also serves a lesson held
// elsewhere.
QVariant LessonListModel::roleData(const CourseLesson& lesson, int role)
{
    const CourseLesson* row = &lesson;
    switch (role) {
    case LessonIdRole:
        return row->id;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case IndexTextRole:
        // Padded to at least two digits: 7 gives "07", 12 stays "12" and 123 is not cut.
        return row->index ? QStringLiteral("%1").arg(*row->index, 2, 10, QLatin1Char('0')) : QString();
    case DetailRole:
        return detail(*row);
    case CloudRole:
        return row->local && row->local->needsDownload;
    case ProgressRole:
        // -1 stands for no recorded progress, which keeps it distinct from a real 0.
        return row->progress.value_or(-1);
    case PlayableRole:
        return row->local.has_value();
    case BusyRole:
        return row->busy();
    case StateIconRole:
        return stateIcon(*row);
    case StateLabelRole:
        return row->local ? QString() : row->state.label();
    case StillRole:
        return urlText(row->still);
    case RemoteRole:
        return urlText(row->remote);
    case SeedRole:
        return row->title;
    case ActionsRole:
        return hasActions(*row);
    default:
        return {};
    }
}

QHash<int, QByteArray> LessonListModel::roleNames() const
{
    return roles();
}

QHash<int, QByteArray> LessonListModel::roles()
{
    // Delegates bind to these names, so renaming one breaks its bindings. A new role needs an
    // entry here as well as a case in roleData.
    return {{LessonIdRole, "lessonId"},   {TitleRole, "title"},           {IndexTextRole, "indexText"}, {DetailRole, "detail"},
            {CloudRole, "cloud"},         {ProgressRole, "progress"},     {PlayableRole, "playable"},   {BusyRole, "busy"},
            {StateIconRole, "stateIcon"}, {StateLabelRole, "stateLabel"}, {StillRole, "still"},         {RemoteRole, "remote"},
            {SeedRole, "seed"},           {ActionsRole, "hasActions"}};
}

QString CourseListModel::lessonsLine(const Course& course)
{
    // Summed in 64 bits, since a few lessons can together pass the 2 GB limit of a 32-bit int.
    qint64 bytes = 0;
    for (const Lesson& lesson : course.lessons)
        bytes += lesson.bytes;
    return Format::count(course.lessons.size(), QCoreApplication::translate("LessonListModel", "%1 lesson"),
                         QCoreApplication::translate("LessonListModel", "%1 lessons")) +
           QStringLiteral(" \u00b7 ") + Format::size(bytes);
}

// Returns the export label first and the delete label second. Both count the lessons in the export
// batch, not the course's whole list, and both are empty when the batch is.
std::pair<QString, QString> CourseListModel::actionLabels(const Course& course)
{
    const auto batch = LessonExportPlan::batch(course.lessons);
    if (batch.lessons.isEmpty())
        return {};
    const QString n = Format::videos(batch.lessons.size());
    // Translations are looked up by context and source text together, so changing
    // "BrowseViewModel" here would lose the existing ones.
    return {QCoreApplication::translate("BrowseViewModel", "Export all %1").arg(n),
            QCoreApplication::translate("BrowseViewModel", "Delete all %1").arg(n)};
}

QVariant CourseListModel::data(const QModelIndex& index, int role) const
{
    const Course* course = at(index.row());
    if (!course)
        return {};
    switch (role) {
    case CourseIdRole:
        return course->id;
    case Qt::DisplayRole:
    case TitleRole:
        return course->title;
    case RoleLabelRole:
        // The empty role is caught first because Format::roleLabel would turn it into "All roles".
        return course->role.isEmpty() ? QString() : Format::roleLabel(course->role);
    case LessonsLineRole:
        return lessonsLine(*course);
    case ArtRole: // the first lesson's frame, or the course image when that gives nothing
        return course->lessons.isEmpty() ? QString() : QUrl::fromLocalFile(course->lessons.first().url).toString();
    case RemoteRole: {
        // A thumb that yields no link becomes an empty string, so the delegate still receives
        // text.
        const auto url = WebLink::url(course->thumb);
        return url ? url->toString() : QString();
    }
    case SeedRole:
        return course->title;
    case ExportLabelRole:
        return actionLabels(*course).first;
    case DeleteLabelRole:
        return actionLabels(*course).second;
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseListModel::roleNames() const
{
    return roles();
}

QHash<int, QByteArray> CourseListModel::roles()
{
    // Qt::DisplayRole is answered by data() but has no name here, so QML delegates reach the title
    // through "title".
    return {{CourseIdRole, "courseId"},
            {TitleRole, "title"},
            {RoleLabelRole, "roleLabel"},
            {LessonsLineRole, "lessonsLine"},
            {ArtRole, "art"},
            {RemoteRole, "remote"},
            {SeedRole, "seed"},
            {ExportLabelRole, "exportLabel"},
            {DeleteLabelRole, "deleteLabel"}};
}

} // namespace orvelle
