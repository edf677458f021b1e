#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvelle {

// The download card's record, shared field for field with the widget that draws it.
struct DownloadActivityAttributes
{
    QDateTime startedAt;

    // The changing part. Serialised with its keys in field order, empty optionals left out.
    struct ContentState
    {
        qint64 lessonsLeft = 0;
        qint64 segmentsDone = 0;
        qint64 segmentsTotal = 0;
        qint64 bytesDone = 0;
        QString currentTitle;
        std::optional<QString> currentCourse;
        bool paused = false;
        std::optional<QString> timeLeft;
        friend bool operator==(const ContentState&, const ContentState&) = default;

        [[nodiscard]] double fraction() const;
        [[nodiscard]] QByteArray encode() const;
        [[nodiscard]] static std::optional<ContentState> decode(const QByteArray& json);
    };

    [[nodiscard]] QByteArray encode() const;
    [[nodiscard]] static std::optional<DownloadActivityAttributes> decode(const QByteArray& json);
};

} // namespace orvelle
