#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// A rendition's media playlist on the CDN: where it is, and how many parts it lists. Only the
// shape the CDN publishes is accepted; anything else gives nothing, and the part fetcher finds the
// parts another way.
struct HlsManifest
{
    struct Listing
    {
        qint64 parts = 0;
        double seconds = 0;
        friend bool operator==(const Listing&, const Listing&) = default;
    };

    // `base` is the CDN base with its trailing "/".
    [[nodiscard]] static std::optional<QString> url(const QString& base, const QString& uuid, qint64 qualityId);
    [[nodiscard]] static std::optional<Listing> listing(const QString& text);
    [[nodiscard]] static std::optional<double> duration(QStringView value);
    [[nodiscard]] static std::optional<qint64> partNumber(QStringView uri);
};

} // namespace orvelle
