#include "ContinuedRun.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace orvelle {

qint64 ContinuedRun::total() const
{
    qint64 sum = 0;
    for (const qint64 n : planned)
        sum += n;
    return sum;
}

qint64 ContinuedRun::completed() const
{
    qint64 sum = 0;
    // Capped at the plan because a planned size can be an estimate: 14 parts done of 12 planned
    // count as 12, so the sum cannot exceed total().
    for (auto it = planned.cbegin(); it != planned.cend(); ++it)
        sum += std::min(it.value(), done.value(it.key(), 0));
    return sum;
}

std::optional<double> ContinuedRun::secondsLeft() const
{
    const qint64 left = total() - completed();
    // No estimate without work left, a known part size and a speed above 1, which also rules out
    // dividing by zero. For example, 10 parts of 2,000,000 bytes at 4,000,000 bytes per second
    // give 5 seconds.
    if (left > 0 && bytesPerPart > 0 && bytesPerSecond > 1)
        return double(left) * double(bytesPerPart) / bytesPerSecond;
    return std::nullopt;
}

QString ContinuedRun::title() const
{
    if (!currentTitle.isEmpty())
        return QStringLiteral("Downloading ") + currentTitle;
    if (currentCourse && !currentCourse->isEmpty())
        return QStringLiteral("Downloading ") + *currentCourse;
    return QCoreApplication::translate("orvelle::ContinuedRun", "Downloading lessons");
}

QString ContinuedRun::whatIsLeft() const
{
    const qint64 left = planned.size() - landed.size();
    if (left < 1)
        return QCoreApplication::translate("orvelle::ContinuedRun", "Nothing left");
    if (left == 1)
        return QCoreApplication::translate("orvelle::ContinuedRun", "Last lesson");
    return QCoreApplication::translate("orvelle::ContinuedRun", "%1 lessons left").arg(left);
}

QString ContinuedRun::subtitle() const
{
    QStringList pieces{whatIsLeft()};
    if (const auto seconds = secondsLeft())
        pieces << timeLeft(*seconds);
    if (!currentTitle.isEmpty() && currentCourse && !currentCourse->isEmpty())
        pieces << *currentCourse;
    return pieces.join(QStringLiteral(" \u00b7 "));
}

void ContinuedRun::observe(const QList<Lesson>& lessons, double speed)
{
    QSet<QString> seen;
    for (const Lesson& lesson : lessons) {
        if (!planned.contains(lesson.uuid)) {
            // A lesson first seen when already over is not part of this run and must not inflate
            // its totals.
            if (lesson.stage == Lesson::Stage::Landed || lesson.stage == Lesson::Stage::Ended)
                continue;
            // The size is fixed at first sight, so the total does not shift later. Without a
            // segment count it is estimated from the duration, rounded up: 100 seconds give 12
            // parts, and an unknown duration of 0 gives 1.
            planned[lesson.uuid] =
                lesson.segmentsTotal >= 1 ? lesson.segmentsTotal : std::max<qint64>(1, qint64(std::ceil(double(lesson.durationSec) / 9.0)));
        }
        seen.insert(lesson.uuid);
        if (lesson.stage == Lesson::Stage::Landed) {
            landed.insert(lesson.uuid);
            done[lesson.uuid] = planned[lesson.uuid];
        } else {
            done[lesson.uuid] = lesson.segmentsDone;
        }
    }
    // keys() returns a separate list, so removing from planned inside the loop does not disturb
    // the iteration.
    for (const QString& uuid : planned.keys()) {
        if (!seen.contains(uuid)) {
            planned.remove(uuid);
            done.remove(uuid);
            landed.remove(uuid);
        }
    }
    QList<const Lesson*> active;
    for (const Lesson& lesson : lessons) {
        if (lesson.active())
            active << &lesson;
    }
    // Oldest first; the first running lesson is the current one, and if none is running the oldest
    // waiting or paused one stands in.
    std::stable_sort(active.begin(), active.end(), [](const Lesson* a, const Lesson* b) { return a->createdAt < b->createdAt; });
    const Lesson* current = nullptr;
    for (const Lesson* lesson : active) {
        if (lesson->stage == Lesson::Stage::Running) {
            current = lesson;
            break;
        }
    }
    if (!current && !active.isEmpty())
        current = active.first();
    currentTitle = current ? current->title : QString();
    currentCourse = current ? current->course : std::nullopt;
    bytesPerSecond = std::max(0.0, speed);
    // Until the current lesson has a finished part, the previous average stays in use, so the
    // estimate survives the change from one lesson to the next.
    if (current && current->segmentsDone >= 1 && current->bytes > 0)
        bytesPerPart = std::max<qint64>(1, current->bytes / current->segmentsDone);
}

QString ContinuedRun::duration(double seconds)
{
    if (std::isnan(seconds) || seconds < 45)
        return QCoreApplication::translate("orvelle::ContinuedRun", "under a minute");
    const qint64 minutes = qint64(std::llround(seconds / 60.0));
    if (minutes < 60)
        return QCoreApplication::translate("orvelle::ContinuedRun", "~%1 min").arg(minutes);
    const qint64 hours = minutes / 60, rest = minutes % 60;
    return rest == 0 ? QCoreApplication::translate("orvelle::ContinuedRun", "~%1 hr").arg(hours)
                     : QCoreApplication::translate("orvelle::ContinuedRun", "~%1 hr %2 min").arg(hours).arg(rest);
}

QString ContinuedRun::timeLeft(double seconds)
{
    return QCoreApplication::translate("orvelle::ContinuedRun", "%1 left").arg(duration(seconds));
}

} // namespace orvelle
