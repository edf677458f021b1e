/*
 * Holds the fixed table of tiers and turns a label into a height, by table match first and by
 * leading digits otherwise.
 */
#include "QualityTier.h"

namespace orvelle {

const QList<QualityTier>& QualityTier::standard()
{
    static const QList<QualityTier> tiers{
        {1500, QStringLiteral("720p"), QStringLiteral("720"), 720},
        {2500, QStringLiteral("1080p"), QStringLiteral("1080"), 1080},
        {4500, QStringLiteral("2160p"), QStringLiteral("4K"), 2160},
    };
    return tiers;
}

std::optional<QualityTier> QualityTier::byLabel(const QString& label)
{
    for (const QualityTier& tier : standard()) {
        if (tier.label.compare(label, Qt::CaseInsensitive) == 0 || tier.shortLabel.compare(label, Qt::CaseInsensitive) == 0)
            return tier;
    }
    return std::nullopt;
}

qint64 QualityTier::heightOf(const QString& label)
{
    // The table must come first: the leading digits of "4K" would give 4, where its tier gives
    // 2160.
    if (const auto tier = byLabel(label))
        return tier->height;
    qsizetype digits = 0;
    while (digits < label.size() && label[digits] >= QLatin1Char('0') && label[digits] <= QLatin1Char('9'))
        ++digits;
    if (digits == 0)
        return 0;
    bool ok = false;
    const qint64 value = QStringView(label).first(digits).toLongLong(&ok);
    // A run of digits too long for 64 bits fails to convert and counts as 0.
    return ok ? value : 0;
}

} // namespace orvelle
