#include "LessonExportPlan.h"

#include "planning/DownloadPlan.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvelle {

LessonExportPlan::Batch LessonExportPlan::batch(const QList<Lesson>& lessons)
{
    Batch batch;
    for (const Lesson& lesson : lessons) {
        if (lesson.needsDownload)
            continue;
        batch.lessons << lesson;
        if (QFileInfo(lesson.url).suffix().toLower() == QLatin1String("ts"))
            batch.converts << lesson;
    }
    return batch;
}

QString LessonExportPlan::fileName(const QString& title, const std::optional<QString>& quality)
{
    QString name = DownloadPlan::sanitize(title, DownloadPlan::nameLimit);
    if (quality) {
        // Only space separators and tabs count as blank here.
        qsizetype start = 0, end = quality->size();
        auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
        while (start < end && blank(quality->at(start)))
            ++start;
        while (end > start && blank(quality->at(end - 1)))
            --end;
        // A quality of blanks alone adds nothing. "Algebra" with "720p" becomes "Algebra
        // 720p.mp4", provided sanitizing changes neither part.
        if (end > start)
            name += QLatin1Char(' ') + DownloadPlan::sanitize(*quality, 12);
    }
    return name + QStringLiteral(".mp4");
}

QString LessonExportPlan::unique(const QString& path, const QStringList& taken)
{
    if (!taken.contains(path))
        return path;
    const QFileInfo info(path);
    const QString folder = info.path();
    // Splits at the last dot only, so "Unit 1.2.mp4" keeps "Unit 1.2" as its base and its second
    // copy is "Unit 1.2 2.mp4".
    const QString base = info.completeBaseName();
    const QString ext = info.suffix();
    for (int k = 2;; ++k) {
        const QString candidate =
            folder + QLatin1Char('/') + base + QLatin1Char(' ') + QString::number(k) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString LessonExportPlan::stage(qsizetype done, qsizetype count)
{
    if (count <= 1)
        return QCoreApplication::translate("orvelle::LessonExportPlan", "Repackaging to MP4");
    return QStringLiteral("Repackaging %1 of %2").arg(std::min(done + 1, count)).arg(count);
}

} // namespace orvelle
