#pragma once

#include "library/Lesson.h"

#include <optional>

namespace orvelle {

class DownloadManager;
class ProgressStore;

// Deleting a library lesson from the screens: its file to the Trash, then the download records that
// led to it and its watch progress. A file that cannot be moved keeps both.
struct LessonRemoval
{
    // The error's description when the file could not be removed.
    [[nodiscard]] static std::optional<QString> remove(const Lesson& lesson, DownloadManager* downloads, ProgressStore* progress);
};

} // namespace orvelle
