#pragma once

#include "ActivityService.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvelle {

// One message on the card host's socket: a 4-byte big-endian length, then that many bytes of a
// compact JSON object. A frame longer than `maximum`, or one that is not a JSON object, is refused;
// the host then closes that connection.
struct CardFrame
{
    static constexpr quint32 maximum = 256 * 1024;
    [[nodiscard]] static QByteArray encode(const QJsonObject& message);
    enum class Status
    {
        NeedMore,
        Message,
        Malformed
    };
    // Takes the first whole message off the front of `buffer` into `message`.
    static Status take(QByteArray& buffer, QJsonObject& message);
};

// What the app asks of the card host, decoded and checked.
struct CardRequest
{
    enum class Op
    {
        Request, // a new card: attributes and content
        Update,  // id and content
        End,     // id, content or none, dismissal
        List,    // every card: ids and states
        Hello,   // the host's facts
        Front    // the app came to the front, or left it
    };
    Op op = Op::List;
    ActivityService::Id id = 0;
    QByteArray attributes;
    std::optional<ActivityService::Content> content;
    ActivityService::Dismissal dismissal;
    // Front, and a new card: whether the app is in front (its cards are then not drawn over it).
    std::optional<bool> front;

    [[nodiscard]] QJsonObject encoded() const;
    // Absent for anything that is not a well-formed request.
    [[nodiscard]] static std::optional<CardRequest> decode(const QJsonObject& message);
};

[[nodiscard]] QString activityStateName(ActivityService::State state);
[[nodiscard]] ActivityService::State activityStateNamed(const QString& name);

} // namespace orvelle
