/*
 * Counts, indexes and serialises the result of a library scan. The JSON is built top down:
 * toJson() owns the writer, write() lays out the scan, and writeCourse() and writeLesson() append
 * one object each to that same writer, so begin and end calls must balance across them.
 */
#include "LibraryScan.h"

#include "platform/JsonWriter.h"

namespace orvelle {

qint64 LibraryScan::lessonCount() const
{
    // Loose videos and commentaries count alongside course lessons: 2 videos, 1 commentary and
    // courses of 5 and 3 lessons make 11.
    qint64 n = videos.size() + commentaries.size();
    for (const Course& course : courses)
        n += course.lessons.size();
    return n;
}

QHash<QString, Lesson> LibraryScan::lessonsByItemId() const
{
    QHash<QString, Lesson> map;
    auto add = [&map](const Lesson& lesson) {
        // Lessons without a catalogue identifier cannot be looked up and are left out, so the map
        // may be smaller than lessonCount().
        if (lesson.itemId)
            map.insert(*lesson.itemId, lesson);
    };
    // The order decides duplicates, because insert() replaces: a commentary wins over a video, and
    // a video over a course lesson.
    for (const Course& course : courses) {
        for (const Lesson& lesson : course.lessons)
            add(lesson);
    }
    for (const Lesson& lesson : videos)
        add(lesson);
    for (const Lesson& lesson : commentaries)
        add(lesson);
    return map;
}

void LibraryScan::writeLesson(JsonWriter& json, const Lesson& lesson)
{
    json.beginObject()
        .field("id", lesson.id)
        .field("url", lesson.url)
        .field("title", lesson.title)
        .field("role", lesson.role)
        .optionalField("quality", lesson.quality)
        .field("seconds", lesson.seconds)
        .field("bytes", lesson.bytes);
    // Without a date the key is left out altogether. The writer is given milliseconds since the
    // epoch here, as for the other dates in this output.
    if (lesson.modified)
        json.key("modified").seconds(lesson.modified->toMSecsSinceEpoch());
    json.optionalField("itemId", lesson.itemId)
        .optionalField("number", lesson.number)
        .field("needsDownload", lesson.needsDownload)
        .field("thumb", lesson.thumb)
        .endObject();
}

void LibraryScan::writeCourse(JsonWriter& json, const Course& course)
{
    json.beginObject().field("id", course.id).field("title", course.title).field("role", course.role).field("category", course.category);
    if (course.date)
        json.key("date").seconds(course.date->toMSecsSinceEpoch());
    // The key has to come directly before the array it names, and the lessons keep the order they
    // have in the course.
    json.key("lessons").beginArray();
    for (const Lesson& lesson : course.lessons)
        writeLesson(json, lesson);
    json.endArray().field("thumb", course.thumb).endObject();
}

void LibraryScan::write(JsonWriter& json) const
{
    json.beginObject().field("rootName", rootName).field("rootPath", rootPath);
    json.key("courses").beginArray();
    for (const Course& course : courses)
        writeCourse(json, course);
    json.endArray();
    json.key("videos").beginArray();
    for (const Lesson& lesson : videos)
        writeLesson(json, lesson);
    json.endArray();
    json.key("commentaries").beginArray();
    for (const Lesson& lesson : commentaries)
        writeLesson(json, lesson);
    json.endArray();
    json.field("totalBytes", totalBytes);
    if (catalogDate)
        json.key("catalogDate").seconds(catalogDate->toMSecsSinceEpoch());
    json.key("scannedAt").seconds(scannedAt.toMSecsSinceEpoch());
    // Worked out at the time of writing from the lists above, so it cannot disagree with them.
    json.field("lessonCount", lessonCount()).endObject();
}

QByteArray LibraryScan::toJson() const
{
    JsonWriter json;
    write(json);
    return json.take();
}

} // namespace orvelle
