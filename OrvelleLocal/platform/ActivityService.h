#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvelle {

// The live-activity service the download card runs on: activity records (attributes and a changing
// content state, both opaque serialised records here), each with a stale date, a relevance, a
// state and a dismissal. The card host process draws what it keeps.
class ActivityService
{
public:
    using Id = quint64;
    enum class State
    {
        Active,
        Stale,
        Ended,
        Dismissed,
        Unknown
    };
    struct Content
    {
        QByteArray state;
        std::optional<QDateTime> staleDate;
        double relevance = 0;
        friend bool operator==(const Content&, const Content&) = default;
    };
    // Immediate when `after` is absent.
    struct Dismissal
    {
        std::optional<QDateTime> after;
    };

    virtual ~ActivityService() = default;
    [[nodiscard]] virtual bool areActivitiesEnabled() const = 0;
    // The new card, or why it could not start.
    virtual std::variant<Id, QString> request(const QByteArray& attributes, const Content& content) = 0;
    // Every card of this app, oldest first, those of earlier runs included.
    [[nodiscard]] virtual QList<Id> activities() const = 0;
    [[nodiscard]] virtual State state(Id id) const = 0;
    virtual void update(Id id, const Content& content) = 0;
    virtual void end(Id id, const std::optional<Content>& content, const Dismissal& dismissal) = 0;
    // Why the cards this service keeps are not drawn (its drawing could not start), or absent.
    [[nodiscard]] virtual std::optional<QString> trouble() const { return std::nullopt; }
};

} // namespace orvelle
