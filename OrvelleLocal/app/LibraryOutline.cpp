/*
 * Turns the library store's scan into nested maps and lists that QML can show without knowing the
 * lesson types. Every scanChanged rebuilds the whole outline, and one signal then announces both
 * the sections and the lesson count.
 */
#include "LibraryOutline.h"

#include "library/LibraryStore.h"
#include "platform/ByteCount.h"

#include <QVariantMap>

namespace orvelle {

namespace {

QVariantMap row(const Lesson& lesson)
{
    // Absent parts are left out, so no stray separator appears: role "Endgames", quality "1080p"
    // and needsDownload set give "Endgames · 1080p · in the cloud". The size takes the last place
    // only when needsDownload is false.
    QStringList detail;
    if (!lesson.role.isEmpty())
        detail << lesson.role;
    if (lesson.quality)
        detail << *lesson.quality;
    detail << (lesson.needsDownload ? QStringLiteral("in the cloud") : ByteCount::format(lesson.bytes));
    return {{QStringLiteral("number"), lesson.number ? QString::number(*lesson.number) : QString()},
            {QStringLiteral("title"), lesson.title},
            {QStringLiteral("detail"), detail.join(QStringLiteral(" · "))}};
}

QVariantMap section(const QString& title, const QString& subtitle, const QList<Lesson>& lessons)
{
    QVariantList rows;
    for (const Lesson& lesson : lessons)
        rows.append(row(lesson));
    return {{QStringLiteral("title"), title}, {QStringLiteral("subtitle"), subtitle}, {QStringLiteral("lessons"), rows}};
}

} // namespace

LibraryOutline::LibraryOutline(LibraryStore* store, QObject* parent) : QObject(parent), store(store)
{
    connect(store, &LibraryStore::scanChanged, this, &LibraryOutline::rebuild);
    // The store may hold a scan already, for which no further signal would come.
    rebuild();
}

void LibraryOutline::rebuild()
{
    // Emptied before the store is looked at, so a store that is gone or has no scan leaves an
    // empty outline, not the previous one.
    list.clear();
    lessons = 0;
    if (store && store->scan()) {
        const LibraryScan& scan = *store->scan();
        lessons = int(scan.lessonCount());
        for (const Course& course : scan.courses)
            list.append(section(course.title, course.role.isEmpty() ? QStringLiteral("Course") : QStringLiteral("Course · ") + course.role,
                                course.lessons));
        // A course is listed even without lessons; these two sections appear only when they hold
        // something.
        if (!scan.videos.isEmpty())
            list.append(section(QStringLiteral("Videos"), QString(), scan.videos));
        if (!scan.commentaries.isEmpty())
            list.append(section(QStringLiteral("Commentaries"), QString(), scan.commentaries));
    }
    emit sectionsChanged();
}

} // namespace orvelle
