/*
 * Keeps cards in a map and derives each state from the record and the clock when asked, so no
 * timer is needed for a card to go stale or disappear. Records are never erased, which leaves
 * dismissed cards visible through records().
 */
#include "InProcessActivityService.h"

namespace orvelle {

InProcessActivityService::InProcessActivityService(const Clock& clock) : clock(clock) {}

std::variant<ActivityService::Id, QString> InProcessActivityService::request(const QByteArray& attributes, const Content& content)
{
    if (refusal)
        return *refusal;
    const Id id = next++;
    cards[id] = Record{attributes, {content}, false, std::nullopt};
    return id;
}

QList<ActivityService::Id> InProcessActivityService::activities() const
{
    QList<Id> ids;
    for (const auto& [id, record] : cards) {
        if (state(id) != State::Dismissed)
            ids << id;
    }
    return ids;
}

ActivityService::State InProcessActivityService::state(Id id) const
{
    const auto it = cards.find(id);
    if (it == cards.end())
        return State::Unknown;
    const Record& r = it->second;
    // With dismissAt at 12:05 an ended card is Ended until 12:05 and Dismissed from then on; with
    // none it is Dismissed at once.
    if (r.ended)
        return !r.dismissAt || clock.now() >= *r.dismissAt ? State::Dismissed : State::Ended;
    // last() needs a non-empty list, which holds because request stores the first content.
    const auto& stale = r.contents.last().staleDate;
    return stale && clock.now() >= *stale ? State::Stale : State::Active;
}

void InProcessActivityService::update(Id id, const Content& content)
{
    if (const auto it = cards.find(id); it != cards.end() && !it->second.ended)
        it->second.contents << content;
}

// The first end fixes the final content; a later call may move dismissAt from 12:05 to 12:02 but
// not to 12:10, and its content is dropped.
void InProcessActivityService::end(Id id, const std::optional<Content>& content, const Dismissal& dismissal)
{
    const auto it = cards.find(id);
    if (it == cards.end())
        return;
    if (it->second.ended) {
        // Ending an ended card again can only bring its removal forward.
        if (!dismissal.after || (it->second.dismissAt && *dismissal.after < *it->second.dismissAt))
            it->second.dismissAt = dismissal.after;
        return;
    }
    if (content)
        it->second.contents << *content;
    it->second.ended = true;
    it->second.dismissAt = dismissal.after;
}

void InProcessActivityService::dismissByUser(Id id)
{
    if (const auto it = cards.find(id); it != cards.end()) {
        it->second.ended = true;
        it->second.dismissAt.reset();
    }
}

} // namespace orvelle
