#include "PlayerCoordinator.h"

#include <algorithm>

namespace orvelle {

void PlayerCoordinator::play(const Lesson& lesson, const QList<Lesson>& lessons)
{
    ++requests;
    const bool holds = std::any_of(lessons.begin(), lessons.end(), [&](const Lesson& each) { return each.id == lesson.id; });
    setQueue(holds ? lessons : QList<Lesson>{lesson});
    setLesson(lesson);
    emit playRequested();
}

std::optional<Lesson> PlayerCoordinator::neighbour(const Lesson& lesson, bool forward) const
{
    if (list.size() < 2)
        return std::nullopt;
    const auto at = std::find_if(list.begin(), list.end(), [&](const Lesson& each) { return each.id == lesson.id; });
    if (at == list.end())
        return std::nullopt;
    const qsizetype index = (at - list.begin()) + (forward ? 1 : -1);
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list[index];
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

#include "moc_PlayerCoordinator.cpp"
