#pragma once

#include "library/Lesson.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace orvelle {

// Which lessons can be shared and which need converting, and what converted files are called.
struct LessonExportPlan
{
    struct Batch
    {
        QList<Lesson> lessons;  // on this computer, in the given order
        QList<Lesson> converts; // those of them that are ".ts" files
    };
    [[nodiscard]] static Batch batch(const QList<Lesson>& lessons);
    [[nodiscard]] static QString fileName(const QString& title, const std::optional<QString>& quality);
    // `path` itself when not in `taken`, else "{base} {k}.{ext}" for the first free k from 2.
    [[nodiscard]] static QString unique(const QString& path, const QStringList& taken);
    [[nodiscard]] static QString stage(qsizetype done, qsizetype count);
};

} // namespace orvelle
