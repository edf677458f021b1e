#pragma once

#include "ActivityService.h"
#include "Clock.h"

#include <QList>

#include <chrono>
#include <map>
#include <optional>

namespace orvelle {

// The card host's records: each card's attributes and latest content, its stale date and how it
// ended. A card is stale once its stale date has passed without a new content; an ended card
// stays (drawn with its final content) until its dismissal time, then is removed — at once for an
// immediate dismissal. A running card whose app went away (its owner disowned it) is removed at
// once: the downloads it showed stopped with that app. Pure bookkeeping against a clock; the host
// sweeps when a removal falls due.
class ActivityRecords
{
public:
    using Id = ActivityService::Id;
    struct Record
    {
        QByteArray attributes;
        ActivityService::Content content;
        bool ended = false;
        std::optional<QDateTime> removeAt; // with `ended`
        quint64 owner = 0;                 // the connection that requested it, the only one that may change it
    };

    explicit ActivityRecords(const Clock& clock, Id firstId = 1);

    Id request(const QByteArray& attributes, const ActivityService::Content& content, quint64 owner = 0);
    // False for a card that is not kept (never was, or removed) or that another connection
    // requested: nothing changes.
    bool update(Id id, const ActivityService::Content& content, quint64 owner = 0);
    bool end(Id id, const std::optional<ActivityService::Content>& content, const ActivityService::Dismissal& dismissal, quint64 owner = 0);

    [[nodiscard]] QList<Id> ids() const;
    [[nodiscard]] ActivityService::State state(Id id) const;
    [[nodiscard]] const Record* record(Id id) const;
    [[nodiscard]] bool empty() const { return cards.empty(); }
    // The owner went away: its running cards go (an ended one stays until its dismissal). False
    // when nothing changed.
    bool disown(quint64 owner);
    // Removes the ended cards whose time has come; how long until the next removal, if any.
    std::optional<std::chrono::milliseconds> sweep();

private:
    const Clock& clock;
    std::map<Id, Record> cards;
    Id next;
};

} // namespace orvelle
