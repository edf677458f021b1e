#pragma once

#include <QStringList>

#include <optional>

namespace orvelle {

// Which rendition a download asks for: the first of the user's order that the network publishes.
// Labels compare without regard to case; of equal labels the first met stays.
struct QualityPlan
{
    [[nodiscard]] static const QStringList& defaultPriority();
    [[nodiscard]] static QStringList knownLabels(const QStringList& extra = {});
    // Highest first; equal heights keep their order.
    [[nodiscard]] static QStringList sorted(const QStringList& labels);
    [[nodiscard]] static QStringList ladder(const std::optional<QString>& requested, const QStringList& priority,
                                            const QStringList& available);
    [[nodiscard]] static QString canonical(const QString& label, const QStringList& available);
    [[nodiscard]] static std::optional<QString> pick(const std::optional<QString>& requested, const QStringList& priority,
                                                     const QStringList& available);
};

} // namespace orvelle
