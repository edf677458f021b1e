#pragma once

#include "catalogue/CatalogItem.h"
#include "downloads/DownloadTask.h"
#include "library/Course.h"
#include "library/LibraryScan.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace orvelle {

class CatalogIndex;

// Catalogue image addresses: trimmed, and only http or https.
struct WebLink
{
    [[nodiscard]] static std::optional<QUrl> url(const QString& text);
};

// A row state with no fraction or message.
[[nodiscard]] inline RowState rowState(RowState::Case kind)
{
    RowState state;
    state.kind = kind;
    return state;
}

// One row of a course page: a library lesson, a catalogue lesson, or both.
struct CourseLesson
{
    QString id;
    QString title;
    std::optional<qint64> index;
    std::optional<Lesson> local;
    std::optional<QUrl> still;
    std::optional<QUrl> remote;
    qint64 seconds = 0;
    std::optional<qint64> bytes;
    std::optional<QString> quality;
    RowState state;
    std::optional<double> progress;
    std::optional<CatalogItem> item;
    std::optional<QString> note;

    friend bool operator==(const CourseLesson&, const CourseLesson&) = default;

    // The row of a library lesson, at `index` in its list when it has one.
    [[nodiscard]] static CourseLesson library(const Lesson& lesson, std::optional<qint64> index, std::optional<double> progress);
    // While queued, fetching or converting the row cannot be acted on.
    [[nodiscard]] bool busy() const;
    // "n lessons · size · h:mm:ss", or "No published lessons".
    [[nodiscard]] static QString courseMeta(const QList<CourseLesson>& rows);
};

// What a course page shows, for a library course or a catalogue course.
struct CoursePageModel
{
    QString role;
    QString title;
    std::optional<QUrl> art;
    QString seed;
    QList<CourseLesson> lessons;

    friend bool operator==(const CoursePageModel&, const CoursePageModel&) = default;

    // The course's catalogue image, else its first lesson's file.
    [[nodiscard]] static std::optional<QUrl> artOf(const Course& course);
    using Fraction = std::function<std::optional<double>(const QString&)>;
    [[nodiscard]] static CoursePageModel library(const Course& course, const Fraction& fraction);
    [[nodiscard]] static CoursePageModel catalogue(const CatalogItem& course, const QList<CatalogItem>& lessons,
                                                   const std::optional<LibraryScan>& scan,
                                                   const std::function<RowState(const QString&)>& state, const Fraction& progress);
};

} // namespace orvelle
