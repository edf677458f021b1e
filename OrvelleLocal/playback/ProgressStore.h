#pragma once

#include "library/Lesson.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "WatchProgress.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace orvelle {

// Per-lesson resume points, saved to "progress.json" 0.4 s after the last change.
class ProgressStore : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{400};

    ProgressStore(const QString& path, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    // A save still waiting is written at once: the last position of a lesson closed just before
    // the app ends is kept.
    ~ProgressStore() override;
    void flush();
    [[nodiscard]] static QString defaultPath();

    [[nodiscard]] const QHash<QString, WatchProgress>& entries() const { return map; }
    void record(const QString& key, double position, double duration);
    void markCompleted(const QString& key, double duration);
    [[nodiscard]] std::optional<double> fraction(const QString& key) const { return fraction(map, key); }
    // The same from a copy of the entries (for work off the main thread).
    [[nodiscard]] static std::optional<double> fraction(const QHash<QString, WatchProgress>& entries, const QString& key);
    [[nodiscard]] QStringList recentKeys(qsizetype limit) const;
    // Drops a lesson's entry (its file was deleted).
    void remove(const QString& key);
    // Puts an entry back as it was (a delete undone).
    void restore(const QString& key, const WatchProgress& entry);
    // "Mark as watched": the lesson counts as seen to its end; "Mark as unwatched": it has no
    // progress at all, as if never played. Only for a file on this computer.
    [[nodiscard]] bool watched(const Lesson& lesson) const;
    void setWatched(const Lesson& lesson, bool watched);

    [[nodiscard]] static std::optional<QHash<QString, WatchProgress>> decode(const QByteArray& data);
    [[nodiscard]] static QByteArray encode(const QHash<QString, WatchProgress>& entries);

signals:
    void entriesChanged();

private:
    void scheduleSave();
    QString file;
    const Clock& clock;
    Scheduler& scheduler;
    QHash<QString, WatchProgress> map;
    std::optional<Scheduler::TaskId> pendingSave;
};

} // namespace orvelle
