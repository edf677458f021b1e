#pragma once

#include "background/ContinuedRun.h"
#include "catalogue/CatalogIndex.h"
#include "catalogue/CatalogItem.h"
#include "planning/FileNumber.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace orvelle {

// The seven states of a queued lesson, in order; the first four are the active ones.
enum class DownloadState
{
    Queued,
    Paused,
    Downloading,
    Remuxing,
    Ready,
    Failed,
    Cancelled
};

[[nodiscard]] QString toString(DownloadState state);
[[nodiscard]] std::optional<DownloadState> downloadStateFrom(const QString& name);
[[nodiscard]] inline bool isActive(DownloadState state)
{
    return state <= DownloadState::Remuxing;
}

// What a screen hands over to ask for one lesson.
struct DownloadRequest
{
    QString uuid;
    QString title;
    QString kind;
    QString role;
    QString category;
    std::optional<QString> courseTitle;
    qint64 durationSec = 0;
    std::optional<FileNumber> number;

    friend bool operator==(const DownloadRequest&, const DownloadRequest&) = default;

    // For a catalogue entry: its own course title, else `courseTitle`; its number from `catalog`.
    [[nodiscard]] static DownloadRequest of(const CatalogItem& item, const std::optional<QString>& courseTitle,
                                            const CatalogIndex& catalog);
    // Whether asking for a course queues this lesson of it: the library does not have it, and
    // the queue does not hold it (queued, running, paused or placed); one that failed or was
    // cancelled is asked for again.
    [[nodiscard]] static bool wanted(bool onDisk, std::optional<DownloadState> task);
    // A course's lessons that asking for it queues, in course order: looked up in `catalogue`,
    // numbered as `numbering` numbers them (the catalogue the library's files follow), each kept
    // when `keep` says so.
    [[nodiscard]] static QList<DownloadRequest> missingOf(const CatalogItem& course, const CatalogIndex& catalogue,
                                                          const CatalogIndex& numbering,
                                                          const std::function<bool(const QString& lessonId)>& keep);
};

// One lesson of the download queue, as "downloads.json" keeps it.
struct DownloadTask
{
    QString uuid;
    QString title;
    QString kind;
    QString role;
    QString category;
    std::optional<QString> courseTitle;
    qint64 durationSec = 0;
    std::optional<FileNumber> number;
    std::optional<QString> quality;
    std::optional<QString> actualQuality;
    DownloadState state = DownloadState::Queued;
    qint64 segmentsDone = 0;
    qint64 segmentsTotal = 0;
    qint64 bytes = 0;
    std::optional<QString> error;
    QDateTime createdAt;
    std::optional<QDateTime> finishedAt;
    std::optional<QString> path;

    friend bool operator==(const DownloadTask&, const DownloadTask&) = default;

    [[nodiscard]] double fraction() const;
    // A new queued task for `request`, and the request a task was made from.
    [[nodiscard]] static DownloadTask queued(const DownloadRequest& request, const std::optional<QString>& quality, const QDateTime& at);
    [[nodiscard]] DownloadRequest request() const;

    // The queue file: a JSON array of tasks, keys in field order, absent optionals left out, dates
    // as seconds since 1970. Reading is strict: anything that does not decode means no queue.
    [[nodiscard]] static QByteArray encode(const QList<DownloadTask>& tasks);
    [[nodiscard]] static std::optional<QList<DownloadTask>> decode(const QByteArray& bytes);
    // A library move that a process began and did not finish: its folders.
    struct UnfinishedMove
    {
        QString from, to;
    };
    // The queue as the manager starts with it: running tasks queued again, finished tasks whose
    // file is gone dropped (unless an unfinished move has carried the file into its new folder).
    [[nodiscard]] static QList<DownloadTask> readQueue(const QString& path, const std::optional<UnfinishedMove>& move = std::nullopt);
    // The queue as the continued-processing run follows it.
    [[nodiscard]] static QList<ContinuedRun::Lesson> forContinuedRun(const QList<DownloadTask>& tasks);
};

// The active queue condensed for the download card.
struct QueueSummary
{
    qint64 lessonsLeft = 0;
    qint64 segmentsDone = 0;
    qint64 segmentsTotal = 0;
    qint64 bytesDone = 0;
    QString currentTitle;
    std::optional<QString> currentCourse;
    bool paused = false;
    std::optional<QString> timeLeft;

    friend bool operator==(const QueueSummary&, const QueueSummary&) = default;

    [[nodiscard]] static std::optional<QueueSummary> of(const QList<DownloadTask>& tasks);
};

// A catalogue lesson's download state as its row shows it.
struct RowState
{
    enum class Case
    {
        Downloading,
        Failed,
        Remote,
        Queued,
        Remuxing,
        OnDisk
    };
    Case kind = Case::Remote;
    double fraction = 0; // Downloading
    QString message;     // Failed

    friend bool operator==(const RowState&, const RowState&) = default;
    [[nodiscard]] QString label() const;
};

struct CatalogState
{
    // `taskFor` answers the queue's task for a lesson, if any; `onDisk` holds the library's lessons.
    [[nodiscard]] static RowState of(const QString& uuid, const std::function<std::optional<DownloadTask>(const QString&)>& taskFor,
                                     const QSet<QString>& onDisk);
};

} // namespace orvelle
