#pragma once

#include <QDateTime>
#include <QList>

#include <functional>

namespace orvelle::widget {

// One entry of the extension check's timeline.
struct ExtensionCheckEntry
{
    QDateTime date;
};

struct ExtensionCheckTimeline
{
    enum class Reload
    {
        Never
    };
    QList<ExtensionCheckEntry> entries;
    Reload policy = Reload::Never;
};

// The extension check's provider: one entry dated now, never reloaded — the check shows the same
// card until it is drawn anew.
class ExtensionCheckProvider
{
public:
    explicit ExtensionCheckProvider(std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc);

    [[nodiscard]] ExtensionCheckEntry placeholder() const;
    void snapshot(const std::function<void(ExtensionCheckEntry)>& completion) const;
    void timeline(const std::function<void(ExtensionCheckTimeline)>& completion) const;

private:
    std::function<QDateTime()> now;
};

} // namespace orvelle::widget
