/*
 * Decides from position and duration alone whether a lesson resumes or counts as completed.
 */
#include "WatchProgress.h"

namespace orvelle {

bool WatchProgressMath::shouldResume(double position, double duration)
{
    if (position < minimumResume)
        return false;
    if (duration <= 0)
        return true;
    // At duration 200 the margin decides (185, before 190); at 600 the fraction does (570, before
    // 585).
    if (position >= duration - endMargin)
        return false;
    return position / duration < completedFraction;
}

bool WatchProgressMath::isCompleted(double position, double duration)
{
    return duration > 0 && (position >= duration - endMargin || position / duration >= completedFraction);
}

} // namespace orvelle
