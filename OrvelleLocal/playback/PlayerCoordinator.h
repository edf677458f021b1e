#pragma once

#include "library/Lesson.h"

#include <QList>
#include <QObject>

#include <optional>

namespace orvelle {

// What is being watched: the current lesson and the queue it was chosen from. The root shows the
// player while a lesson is set.
class PlayerCoordinator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY lessonChanged)
    Q_PROPERTY(QString lessonTitle READ lessonTitle NOTIFY lessonChanged)
public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<Lesson>& lesson() const { return current; }
    [[nodiscard]] const QList<Lesson>& queue() const { return list; }
    // Counts play(): a player that opened this request does not open it again.
    [[nodiscard]] quint64 request() const { return requests; }
    [[nodiscard]] bool active() const { return current.has_value(); }
    [[nodiscard]] QString lessonTitle() const { return current ? current->title : QString(); }

    // Plays `lesson` with `list` as the queue it steps through (or alone, when the list does not
    // hold it).
    void play(const Lesson& lesson, const QList<Lesson>& list);
    // The lesson after (or before) `lesson` in the queue; none at either end, none in a queue of
    // fewer than two or one without it.
    [[nodiscard]] std::optional<Lesson> neighbour(const Lesson& lesson, bool forward) const;
    void setQueue(const QList<Lesson>& lessons);
    void setLesson(const std::optional<Lesson>& lesson);
    Q_INVOKABLE void close() { setLesson(std::nullopt); }

signals:
    void lessonChanged();
    void queueChanged();
    // play() was asked: a player already open starts the lesson.
    void playRequested();

private:
    std::optional<Lesson> current;
    QList<Lesson> list;
    quint64 requests = 0;
};

} // namespace orvelle
