#pragma once

#include <QRegularExpression>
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

    // What a failed lesson's row says: a part's failure (as description() words it, the way the
    // queue file keeps it) in plain words with what to do, the rest as they are.
    [[nodiscard]] static QString plain(const QString& stored)
    {
        static const QRegularExpression segment(QStringLiteral("^Part (\\d+) failed \\(HTTP (-?\\d+)\\)\\.$"));
        const QRegularExpressionMatch match = segment.match(stored);
        if (!match.hasMatch())
            return stored;
        const QString part = match.captured(1);
        const qint64 code = match.captured(2).toLongLong();
        if (code < 0)
            return QStringLiteral(
                       "The download stopped at part %1: the server did not answer. Check the network connection, then retry it.")
                .arg(part);
        if (code == 0)
            return QStringLiteral("The download stopped at part %1: the part could not be read back from the disk. Retry it.").arg(part);
        if (code < 500)
            return QStringLiteral("The download stopped at part %1: the server turned it down (HTTP %2). Retry it later.")
                .arg(part)
                .arg(code);
        return QStringLiteral("The download stopped at part %1: the server answered with an error (HTTP %2). Retry it later.")
            .arg(part)
            .arg(code);
    }
};

} // namespace orvelle
