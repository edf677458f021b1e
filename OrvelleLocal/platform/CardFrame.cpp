#include "CardFrame.h"

#include "JsonValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <cmath>

namespace orvelle {

QByteArray CardFrame::encode(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

CardFrame::Status CardFrame::take(QByteArray& buffer, QJsonObject& message)
{
    if (buffer.size() < 4)
        return Status::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > maximum)
        return Status::Malformed;
    if (buffer.size() < qsizetype(4 + length))
        return Status::NeedMore;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(buffer.mid(4, length), &error);
    buffer.remove(0, 4 + length);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Status::Malformed;
    message = document.object();
    return Status::Message;
}

namespace {

const char* opName(CardRequest::Op op)
{
    switch (op) {
    case CardRequest::Op::Request:
        return "request";
    case CardRequest::Op::Update:
        return "update";
    case CardRequest::Op::End:
        return "end";
    case CardRequest::Op::List:
        return "list";
    case CardRequest::Op::Hello:
        return "hello";
    case CardRequest::Op::Front:
        return "front";
    }
    return "";
}

std::optional<QDateTime> dateFrom(const QJsonValue& value, bool* ok)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const auto ms = jsonInteger(value);
    if (!ms) {
        *ok = false;
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

QJsonValue dateValue(const std::optional<QDateTime>& date)
{
    return date ? QJsonValue(date->toMSecsSinceEpoch()) : QJsonValue();
}

} // namespace

QJsonObject CardRequest::encoded() const
{
    QJsonObject o{{QStringLiteral("op"), QString::fromLatin1(opName(op))}};
    if (op == Op::Update || op == Op::End)
        o.insert(QStringLiteral("id"), qint64(id));
    if (op == Op::Request)
        o.insert(QStringLiteral("attributes"), QString::fromLatin1(attributes.toBase64()));
    if (content)
        o.insert(QStringLiteral("content"), QJsonObject{{QStringLiteral("state"), QString::fromLatin1(content->state.toBase64())},
                                                        {QStringLiteral("staleDate"), dateValue(content->staleDate)},
                                                        {QStringLiteral("relevance"), content->relevance}});
    if (op == Op::End)
        o.insert(QStringLiteral("dismissAfter"), dateValue(dismissal.after));
    if (front && (op == Op::Front || op == Op::Request))
        o.insert(QStringLiteral("front"), *front);
    return o;
}

std::optional<CardRequest> CardRequest::decode(const QJsonObject& message)
{
    CardRequest r;
    const QString op = message.value(QLatin1String("op")).toString();
    if (op == QLatin1String("request"))
        r.op = Op::Request;
    else if (op == QLatin1String("update"))
        r.op = Op::Update;
    else if (op == QLatin1String("end"))
        r.op = Op::End;
    else if (op == QLatin1String("list"))
        r.op = Op::List;
    else if (op == QLatin1String("hello"))
        r.op = Op::Hello;
    else if (op == QLatin1String("front"))
        r.op = Op::Front;
    else
        return std::nullopt;
    auto base64 = [](const QJsonValue& v) -> std::optional<QByteArray> {
        if (!v.isString())
            return std::nullopt;
        auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    };
    if (r.op == Op::Update || r.op == Op::End) {
        const auto id = jsonInteger(message.value(QLatin1String("id")));
        if (!id || *id < 1)
            return std::nullopt;
        r.id = ActivityService::Id(*id);
    }
    if (r.op == Op::Request) {
        const auto attributes = base64(message.value(QLatin1String("attributes")));
        if (!attributes)
            return std::nullopt;
        r.attributes = *attributes;
    }
    const QJsonValue content = message.value(QLatin1String("content"));
    if (content.isObject()) {
        const QJsonObject c = content.toObject();
        const auto state = base64(c.value(QLatin1String("state")));
        const QJsonValue relevance = c.value(QLatin1String("relevance"));
        bool ok = true;
        const auto stale = dateFrom(c.value(QLatin1String("staleDate")), &ok);
        if (!state || !ok || (!relevance.isUndefined() && (!relevance.isDouble() || !std::isfinite(relevance.toDouble()))))
            return std::nullopt;
        r.content = ActivityService::Content{*state, stale, relevance.toDouble()};
    } else if (!content.isUndefined() && !content.isNull()) {
        return std::nullopt;
    }
    // A new card and an update carry what to show.
    if ((r.op == Op::Request || r.op == Op::Update) && !r.content)
        return std::nullopt;
    if (r.op == Op::End) {
        bool ok = true;
        r.dismissal.after = dateFrom(message.value(QLatin1String("dismissAfter")), &ok);
        if (!ok)
            return std::nullopt;
    }
    const QJsonValue front = message.value(QLatin1String("front"));
    if (front.isBool() && (r.op == Op::Front || r.op == Op::Request))
        r.front = front.toBool();
    else if (!front.isUndefined() || r.op == Op::Front)
        return std::nullopt;
    return r;
}

QString activityStateName(ActivityService::State state)
{
    switch (state) {
    case ActivityService::State::Active:
        return QStringLiteral("active");
    case ActivityService::State::Stale:
        return QStringLiteral("stale");
    case ActivityService::State::Ended:
        return QStringLiteral("ended");
    case ActivityService::State::Dismissed:
        return QStringLiteral("dismissed");
    case ActivityService::State::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

ActivityService::State activityStateNamed(const QString& name)
{
    for (const auto state :
         {ActivityService::State::Active, ActivityService::State::Stale, ActivityService::State::Ended, ActivityService::State::Dismissed})
        if (activityStateName(state) == name)
            return state;
    return ActivityService::State::Unknown;
}

} // namespace orvelle
