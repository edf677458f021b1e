#pragma once

#include "Course.h"

#include <QByteArray>
#include <QHash>
#include <QList>

namespace orvelle {

class JsonWriter;

// What one scan of a library folder found.
struct LibraryScan
{
    QString rootName;
    QString rootPath;
    QList<Course> courses;
    QList<Lesson> videos;
    QList<Lesson> commentaries;
    qint64 totalBytes = 0;
    std::optional<QDateTime> catalogDate;
    QDateTime scannedAt;

    friend bool operator==(const LibraryScan&, const LibraryScan&) = default;

    [[nodiscard]] qint64 lessonCount() const;
    [[nodiscard]] bool isEmpty() const { return courses.isEmpty() && videos.isEmpty() && commentaries.isEmpty(); }
    // Catalogue identifier → lesson; a later lesson with the same identifier wins.
    [[nodiscard]] QHash<QString, Lesson> lessonsByItemId() const;

    void write(JsonWriter& json) const;
    [[nodiscard]] QByteArray toJson() const;
    static void writeLesson(JsonWriter& json, const Lesson& lesson);
    static void writeCourse(JsonWriter& json, const Course& course);
};

} // namespace orvelle
