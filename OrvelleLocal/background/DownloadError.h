#pragma once

#include <QString>

namespace orvelle {

// Why a lesson fetch failed, in the words shown on the failed task.
struct DownloadError
{
    enum class Kind
    {
        Segment,
        EmptySegment,
        Cancelled,
        QualityUnavailable,
        NoSegments,
        Storage
    };
    Kind kind = Kind::Storage;
    qint64 index = 0;  // Segment, EmptySegment
    qint64 status = 0; // Segment: the HTTP status, 0 for a part that cannot be opened, -1 without an answer

    friend bool operator==(const DownloadError&, const DownloadError&) = default;

    [[nodiscard]] QString description() const
    {
        switch (kind) {
        case Kind::Segment:
            return QStringLiteral("Part %1 failed (HTTP %2).").arg(index).arg(status);
        case Kind::EmptySegment:
            return QStringLiteral("Part %1 came back empty.").arg(index);
        case Kind::Cancelled:
            return QStringLiteral("Cancelled.");
        case Kind::QualityUnavailable:
            return QStringLiteral("This lesson is no longer published on the CDN.");
        case Kind::NoSegments:
            return QStringLiteral("The CDN answered but held no video parts.");
        case Kind::Storage:
            return QStringLiteral("Not enough space to save this lesson.");
        }
        return {};
    }
};

} // namespace orvelle
