#include "PlayerCoordinator.h"

namespace orvelle {

void PlayerCoordinator::play(const Lesson& lesson, const QList<Lesson>& lessons)
{
    setQueue(lessons);
    setLesson(lesson);
}

void PlayerCoordinator::setQueue(const QList<Lesson>& lessons)
{
    if (list == lessons)
        return;
    list = lessons;
    emit queueChanged();
}

void PlayerCoordinator::setLesson(const std::optional<Lesson>& lesson)
{
    if (current == lesson)
        return;
    current = lesson;
    emit lessonChanged();
}

} // namespace orvelle
