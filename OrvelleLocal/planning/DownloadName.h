#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace orvelle {

// A lesson file name read back: "07 - Title 1080p.ts" or the older "Title [abcdef12] 720p.mov".
struct DownloadName
{
    QString title;
    std::optional<QString> id;
    std::optional<qint64> number;
    std::optional<QString> quality;

    friend bool operator==(const DownloadName&, const DownloadName&) = default;

    // Takes the last path component, extension included. Never fails.
    [[nodiscard]] static DownloadName parse(QStringView fileName);
    // The same through the regular-expression engine alone (parse takes a faster path for ASCII).
    [[nodiscard]] static DownloadName parseWithPatterns(QStringView fileName);
    // Lower-case extensions of files the library treats as lessons.
    [[nodiscard]] static const QSet<QString>& playableExtensions();
    [[nodiscard]] static bool isPlayable(QStringView fileName);
    // The part after the last dot, or empty (a leading dot starts a name, not an extension).
    [[nodiscard]] static QStringView extension(QStringView fileName);
    [[nodiscard]] static QStringView baseName(QStringView fileName);
};

} // namespace orvelle
