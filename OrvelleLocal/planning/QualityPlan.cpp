/*
 * Builds an ordered list of labels to try, without repeats, and matches it against what is
 * published. The ladder takes the requested label, then the user's order, then the published
 * labels and the standard ones, the last two groups highest first. Picking walks the ladder and
 * returns the first published match.
 */
#include "QualityPlan.h"

#include "QualityTier.h"

#include <algorithm>

namespace orvelle {

namespace {

void add(QStringList& list, const QString& label)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return;
    for (const QString& existing : std::as_const(list)) {
        if (existing.compare(trimmed, Qt::CaseInsensitive) == 0)
            return;
    }
    list << trimmed;
}

} // namespace

const QStringList& QualityPlan::defaultPriority()
{
    static const QStringList labels{QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("4K")};
    return labels;
}

QStringList QualityPlan::sorted(const QStringList& labels)
{
    QStringList out = labels;
    // A label with no tier and no leading digits has height 0 and so ends up last.
    std::stable_sort(out.begin(), out.end(),
                     [](const QString& a, const QString& b) { return QualityTier::heightOf(a) > QualityTier::heightOf(b); });
    return out;
}

QStringList QualityPlan::knownLabels(const QStringList& extra)
{
    QStringList standard;
    for (const QualityTier& tier : QualityTier::standard())
        standard << tier.label;
    QStringList out = sorted(standard);
    for (const QString& label : extra) {
        if (!out.contains(label))
            out << label;
    }
    return out;
}

QStringList QualityPlan::ladder(const std::optional<QString>& requested, const QStringList& priority, const QStringList& available)
{
    // With the order 720p and the published labels 480p and 1080p, the result is 720p, 1080p,
    // 480p, 2160p.
    QStringList out;
    if (requested)
        add(out, *requested);
    for (const QString& label : priority)
        add(out, label);
    for (const QString& label : sorted(available))
        add(out, label);
    for (const QString& label : knownLabels())
        add(out, label);
    return out;
}

QString QualityPlan::canonical(const QString& label, const QStringList& available)
{
    for (const QString& published : available) {
        if (published.compare(label, Qt::CaseInsensitive) == 0)
            return published;
    }
    return label;
}

std::optional<QString> QualityPlan::pick(const std::optional<QString>& requested, const QStringList& priority, const QStringList& available)
{
    if (available.isEmpty())
        return std::nullopt;
    for (const QString& label : ladder(requested, priority, available)) {
        for (const QString& published : available) {
            // The published spelling is returned: a ladder entry "1080P" yields "1080p" if that is
            // what is published.
            if (published.toLower() == label.toLower())
                return canonical(label, available);
        }
    }
    // Reached only when each published label is blank or has outer spaces: the ladder holds
    // trimmed text, which such labels do not equal.
    return sorted(available).first();
}

} // namespace orvelle
