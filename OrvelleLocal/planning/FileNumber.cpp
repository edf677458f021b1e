/*
 * Writes a FileNumber as a JSON object and reads it back, giving nothing unless both numbers can
 * be read.
 */
#include "FileNumber.h"
#include "platform/JsonValues.h"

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
    // A missing key does not fail here; it reads as an undefined value.
    const QJsonValue i = o.value(QLatin1String("index"));
    const QJsonValue t = o.value(QLatin1String("total"));
    const auto index = jsonInteger(i), total = jsonInteger(t);
    if (!index || !total)
        return std::nullopt;
    return FileNumber{*index, *total};
}

} // namespace orvelle
