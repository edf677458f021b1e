/*
 * Answers each request with the time of its injected clock: placeholder returns the entry, while
 * snapshot and timeline hand theirs to the callback before they return.
 */
#include "ExtensionCheckProvider.h"

namespace orvelle::widget {

ExtensionCheckProvider::ExtensionCheckProvider(std::function<QDateTime()> now) : now(std::move(now)) {}

ExtensionCheckEntry ExtensionCheckProvider::placeholder() const
{
    return {now()};
}

void ExtensionCheckProvider::snapshot(const std::function<void(ExtensionCheckEntry)>& completion) const
{
    completion({now()});
}

void ExtensionCheckProvider::timeline(const std::function<void(ExtensionCheckTimeline)>& completion) const
{
    completion({{{now()}}, ExtensionCheckTimeline::Reload::Never});
}

} // namespace orvelle::widget
