#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvelle::widget {

// The widget's own copy of the download card's record: the same fields and serialised keys as the
// app's, compiled here so the plug-in never links the app. The widget never reads `startedAt`.
struct DownloadActivityAttributes
{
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

        // 0 without parts, else done / total, at most 1.
        [[nodiscard]] double fraction() const;
        // Keys in field order, empty optionals left out.
        [[nodiscard]] QByteArray encode() const;
        [[nodiscard]] static std::optional<ContentState> decode(const QByteArray& json);
    };
};

} // namespace orvelle::widget
