#include "CoursePageModel.h"

#include "Format.h"

#include <QCoreApplication>
#include <QStringList>

namespace orvelle {

std::optional<QUrl> WebLink::url(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Strict parsing lets isValid() refuse malformed text that the default tolerant mode would
    // repair. An address without a scheme can still be valid, so the scheme test below is what
    // drops it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    return url;
}

CourseLesson CourseLesson::library(const Lesson& lesson, std::optional<qint64> index, std::optional<double> progress)
{
    return CourseLesson{.id = lesson.id,
                        .title = lesson.title,
                        .index = index,
                        .local = lesson,
                        .still = QUrl::fromLocalFile(lesson.url),
                        .remote = WebLink::url(lesson.thumb),
                        .seconds = lesson.seconds,
                        .bytes = lesson.bytes,
                        .quality = lesson.quality,
                        .state = rowState(RowState::Case::OnDisk),
                        .progress = progress,
                        .item = std::nullopt,
                        .note = std::nullopt};
}

bool CourseLesson::busy() const
{
    return state.kind == RowState::Case::Downloading || state.kind == RowState::Case::Queued || state.kind == RowState::Case::Remuxing;
}

QString CourseLesson::courseMeta(const QList<CourseLesson>& rows)
{
    if (rows.isEmpty())
        return QCoreApplication::translate("CoursePageModel", "No published lessons");
    qint64 bytes = 0;
    qint64 seconds = 0;
    for (const CourseLesson& row : rows) {
        // Only rows with a library lesson add to the size, while the length covers every row. Two
        // rows of 600 s, one of them local, give the size of one file and the clock for 1200 s.
        if (row.local)
            bytes += row.local->bytes;
        seconds += std::max<qint64>(row.seconds, 0);
    }
    QStringList parts{Format::count(rows.size(), QCoreApplication::translate("CoursePageModel", "%1 lesson"),
                                    QCoreApplication::translate("CoursePageModel", "%1 lessons"))};
    if (bytes >= 1)
        parts << Format::size(bytes);
    if (seconds > 0)
        parts << Format::clock(seconds);
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QUrl> CoursePageModel::artOf(const Course& course)
{
    if (auto web = WebLink::url(course.thumb))
        return web;
    // first() must not be called on an empty list, so a course with neither web art nor lessons
    // has no art.
    if (course.lessons.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(course.lessons.first().url);
}

CoursePageModel CoursePageModel::library(const Course& course, const Fraction& fraction)
{
    CoursePageModel page{.role = course.role, .title = course.title, .art = artOf(course), .seed = course.title, .lessons = {}};
    qint64 position = 0;
    for (const Lesson& lesson : course.lessons) {
        // The position is raised before use, so the first lesson is number 1. Progress is looked
        // up by progressKey(), not by the lesson id.
        page.lessons << CourseLesson::library(lesson, ++position, fraction(lesson.progressKey()));
    }
    return page;
}

CoursePageModel CoursePageModel::catalogue(const CatalogItem& course, const QList<CatalogItem>& lessons,
                                           const std::optional<LibraryScan>& scan, const std::function<RowState(const QString&)>& state,
                                           const Fraction& progress)
{
    CoursePageModel page{
        .role = course.role, .title = course.title, .art = WebLink::url(course.thumb), .seed = course.title, .lessons = {}};
    const QHash<QString, Lesson> byId = scan ? scan->lessonsByItemId() : QHash<QString, Lesson>();
    qint64 position = 0;
    for (const CatalogItem& item : lessons) {
        const auto found = byId.constFind(item.id);
        std::optional<Lesson> local;
        if (found != byId.constEnd())
            local = *found;
        // The scanned lesson's image is tried first; a missing or refused address falls back to
        // the catalogue's.
        std::optional<QUrl> remote = local ? WebLink::url(local->thumb) : std::nullopt;
        if (!remote)
            remote = WebLink::url(item.thumb);
        // Where a scanned lesson exists it wins over the catalogue entry, except that a length
        // under one second gives way: 0 s on disk and 640 s in the catalogue show as 640. The
        // state callback is asked only about rows without a local lesson.
        page.lessons << CourseLesson{
            .id = item.id,
            .title = local ? local->title : item.title,
            .index = ++position,
            .local = local,
            .still = local ? std::optional<QUrl>(QUrl::fromLocalFile(local->url)) : std::nullopt,
            .remote = remote,
            .seconds = local && local->seconds >= 1 ? local->seconds : item.durationSec,
            .bytes = local ? std::optional<qint64>(local->bytes) : std::nullopt,
            .quality = local ? local->quality : std::nullopt,
            .state = local ? rowState(RowState::Case::OnDisk) : state(item.id),
            .progress = local ? progress(local->progressKey()) : std::nullopt,
            .item = item,
            .note = std::nullopt,
        };
    }
    return page;
}

} // namespace orvelle
