#include "ActivityRecords.h"

namespace orvelle {

ActivityRecords::ActivityRecords(const Clock& clock, Id firstId) : clock(clock), next(firstId) {}

ActivityRecords::Id ActivityRecords::request(const QByteArray& attributes, const ActivityService::Content& content, quint64 owner)
{
    const Id id = next++;
    cards.emplace(id, Record{attributes, content, false, std::nullopt, owner});
    return id;
}

bool ActivityRecords::update(Id id, const ActivityService::Content& content, quint64 owner)
{
    const auto it = cards.find(id);
    // An ended card keeps its final content; another connection's card is not this one's to change.
    if (it == cards.end() || it->second.ended || it->second.owner != owner)
        return false;
    it->second.content = content;
    return true;
}

bool ActivityRecords::disown(quint64 owner)
{
    if (owner == 0)
        return false;
    return std::erase_if(cards, [owner](const auto& entry) { return entry.second.owner == owner && !entry.second.ended; }) > 0;
}

bool ActivityRecords::end(Id id, const std::optional<ActivityService::Content>& content, const ActivityService::Dismissal& dismissal,
                          quint64 owner)
{
    const auto it = cards.find(id);
    if (it == cards.end() || it->second.owner != owner)
        return false;
    Record& card = it->second;
    if (content)
        card.content = *content;
    card.ended = true;
    const QDateTime now = clock.now();
    card.removeAt = dismissal.after && *dismissal.after > now ? *dismissal.after : now;
    sweep();
    return true;
}

QList<ActivityRecords::Id> ActivityRecords::ids() const
{
    QList<Id> out;
    for (const auto& [id, card] : cards)
        out << id;
    return out;
}

ActivityService::State ActivityRecords::state(Id id) const
{
    const auto it = cards.find(id);
    if (it == cards.end())
        return ActivityService::State::Dismissed;
    const Record& card = it->second;
    if (card.ended)
        return *card.removeAt <= clock.now() ? ActivityService::State::Dismissed : ActivityService::State::Ended;
    if (card.content.staleDate && *card.content.staleDate <= clock.now())
        return ActivityService::State::Stale;
    return ActivityService::State::Active;
}

const ActivityRecords::Record* ActivityRecords::record(Id id) const
{
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : &it->second;
}

std::optional<std::chrono::milliseconds> ActivityRecords::sweep()
{
    const QDateTime now = clock.now();
    std::optional<std::chrono::milliseconds> nextRemoval;
    for (auto it = cards.begin(); it != cards.end();) {
        if (it->second.ended && *it->second.removeAt <= now) {
            it = cards.erase(it);
            continue;
        }
        if (it->second.ended) {
            const std::chrono::milliseconds in(now.msecsTo(*it->second.removeAt));
            nextRemoval = nextRemoval ? std::min(*nextRemoval, in) : in;
        }
        ++it;
    }
    return nextRemoval;
}

} // namespace orvelle
