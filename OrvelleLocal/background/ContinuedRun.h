#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace orvelle {

// Progress of the lessons downloaded since the queue last became empty, in the words and numbers a
// continued-processing task shows.
struct ContinuedRun
{
    // What the run needs to know of one lesson of the queue.
    struct Lesson
    {
        enum class Stage
        {
            Waiting,
            Running,
            Paused,
            Landed,
            Ended
        }; // Ended: failed or cancelled
        QString uuid;
        Stage stage = Stage::Waiting;
        qint64 segmentsDone = 0;
        qint64 segmentsTotal = 0;
        qint64 bytes = 0;
        qint64 durationSec = 0;
        QDateTime createdAt;
        QString title;
        std::optional<QString> course;
        [[nodiscard]] bool active() const { return stage == Stage::Waiting || stage == Stage::Running || stage == Stage::Paused; }
    };

    QHash<QString, qint64> planned;
    QHash<QString, qint64> done;
    QSet<QString> landed;
    QString currentTitle;
    std::optional<QString> currentCourse;
    qint64 bytesPerPart = 0;
    double bytesPerSecond = 0;

    [[nodiscard]] qint64 total() const;
    [[nodiscard]] qint64 completed() const;
    [[nodiscard]] std::optional<double> secondsLeft() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString whatIsLeft() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] qint64 lessonsLeft() const { return std::max<qint64>(0, planned.size() - landed.size()); }
    // Folds the queue in: new lessons planned at first sight, parts done, finished ones landed,
    // lessons no longer listed dropped, the current lesson and the speed.
    void observe(const QList<Lesson>& lessons, double bytesPerSecond);
    // "under a minute", "~12 min", "~1 hr 5 min", "~2 hr".
    [[nodiscard]] static QString duration(double seconds);
    // "~5 min left", in the user's words.
    [[nodiscard]] static QString timeLeft(double seconds);
};

} // namespace orvelle
