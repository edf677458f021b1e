#include "FileNumber.h"

#include "platform/JsonWriter.h"

#include <QJsonObject>

#include <cmath>

namespace orvelle {

void FileNumber::write(JsonWriter& json) const
{
    json.beginObject().field("index", index).field("total", total).endObject();
}

std::optional<FileNumber> FileNumber::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue i = o.value(QLatin1String("index"));
    const QJsonValue t = o.value(QLatin1String("total"));
    auto integral = [](const QJsonValue& v) {
        return v.isDouble() && std::trunc(v.toDouble()) == v.toDouble() && std::fabs(v.toDouble()) < 9.2e18;
    };
    if (!integral(i) || !integral(t))
        return std::nullopt;
    return FileNumber{i.toInteger(), t.toInteger()};
}

} // namespace orvelle
