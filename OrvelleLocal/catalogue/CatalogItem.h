#pragma once

#include "planning/DownloadShape.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

class JsonWriter;

// One catalogue entry (lesson, video, commentary or course), whatever its source.
struct CatalogItem
{
    QString id;
    QString kind;
    QString title;
    QString role;
    qint64 durationSec = 0;
    std::optional<QDateTime> date;
    QString category;
    QStringList tags;
    QString thumb;
    std::optional<QString> courseTitle;
    QStringList lessonIds;
    qint64 videoCount = 0;
    std::optional<QString> staff;
    std::optional<QString> champions;
    std::optional<QString> kda;

    friend bool operator==(const CatalogItem&, const CatalogItem&) = default;

    [[nodiscard]] DownloadShape shape() const { return {kind, title, role, category, courseTitle}; }
    [[nodiscard]] bool isCourse() const { return kind == QLatin1String("course"); }

    // Lenient: never fails for an object; every key falls back to its default.
    [[nodiscard]] static CatalogItem fromJson(const QJsonObject& object);
    // Keys in field order; absent optional texts omitted, an absent date written as 0.
    void write(JsonWriter& json) const;
    [[nodiscard]] QByteArray toJson() const;
};

} // namespace orvelle
