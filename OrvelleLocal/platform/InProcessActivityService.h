#pragma once

#include "ActivityService.h"
#include "Clock.h"

#include <map>

namespace orvelle {

// An activity service that keeps its records in the process: what was requested, every content
// sent, and how each card ended. Stands in where no card host runs (the command line, tests).
class InProcessActivityService final : public ActivityService
{
public:
    struct Record
    {
        QByteArray attributes;
        QList<Content> contents; // every content the card was given, the first one included
        bool ended = false;
        std::optional<QDateTime> dismissAt; // with `ended`: gone from that moment (absent: at once)
    };

    explicit InProcessActivityService(const Clock& clock);

    bool enabled = true;
    std::optional<QString> refusal;        // a request fails with this when set
    std::optional<QString> drawingTrouble; // what trouble() says

    [[nodiscard]] bool areActivitiesEnabled() const override { return enabled; }
    std::variant<Id, QString> request(const QByteArray& attributes, const Content& content) override;
    [[nodiscard]] QList<Id> activities() const override;
    [[nodiscard]] State state(Id id) const override;
    void update(Id id, const Content& content) override;
    void end(Id id, const std::optional<Content>& content, const Dismissal& dismissal) override;
    [[nodiscard]] std::optional<QString> trouble() const override { return drawingTrouble; }

    [[nodiscard]] const std::map<Id, Record>& records() const { return cards; }
    // A card the user swiped away.
    void dismissByUser(Id id);

private:
    const Clock& clock;
    std::map<Id, Record> cards;
    Id next = 1;
};

} // namespace orvelle
