#pragma once

#include "library/Lesson.h"

#include <QFileInfo>
#include <QProcess>

namespace orvelle::testing {

// A lesson of `seconds` made with ffmpeg at `file` ("01 - Title 180p.ts"): a test picture at 15
// frames a second with a key frame every 2 s, and a tone, in a transport stream.
inline Lesson makeLesson(const QString& file, int seconds, const QString& id)
{
    QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"),
                                                 QStringLiteral("error"),
                                                 QStringLiteral("-y"),
                                                 QStringLiteral("-f"),
                                                 QStringLiteral("lavfi"),
                                                 QStringLiteral("-i"),
                                                 QStringLiteral("testsrc2=size=320x180:rate=15"),
                                                 QStringLiteral("-f"),
                                                 QStringLiteral("lavfi"),
                                                 QStringLiteral("-i"),
                                                 QStringLiteral("sine=frequency=440:sample_rate=44100"),
                                                 QStringLiteral("-t"),
                                                 QString::number(seconds),
                                                 QStringLiteral("-c:v"),
                                                 QStringLiteral("libx264"),
                                                 QStringLiteral("-preset"),
                                                 QStringLiteral("ultrafast"),
                                                 QStringLiteral("-g"),
                                                 QStringLiteral("30"),
                                                 QStringLiteral("-c:a"),
                                                 QStringLiteral("aac"),
                                                 QStringLiteral("-f"),
                                                 QStringLiteral("mpegts"),
                                                 file});
    const QString name = QFileInfo(file).fileName();
    Lesson lesson;
    lesson.id = id;
    lesson.url = file;
    lesson.title = name.mid(5, name.size() - 13);
    lesson.role = QStringLiteral("Forward");
    lesson.quality = QStringLiteral("180p");
    lesson.seconds = seconds;
    return lesson;
}

} // namespace orvelle::testing
