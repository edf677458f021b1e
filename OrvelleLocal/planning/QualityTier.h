#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvelle {

// One rendition the network publishes a lesson in.
struct QualityTier
{
    qint64 id = 0;
    QString label;
    QString shortLabel; // "short"
    qint64 height = 0;

    friend bool operator==(const QualityTier&, const QualityTier&) = default;

    [[nodiscard]] static const QList<QualityTier>& standard();
    // The standard tier whose label or short label equals `label`, ignoring case.
    [[nodiscard]] static std::optional<QualityTier> byLabel(const QString& label);
    // The tier's height, else the label's leading digits ("1440p" → 1440), else 0.
    [[nodiscard]] static qint64 heightOf(const QString& label);
};

} // namespace orvelle
