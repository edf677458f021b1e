#pragma once

#include "app/DeleteUndo.h"
#include "library/Lesson.h"

#include <optional>

namespace orvelle {

class DownloadManager;
class ProgressStore;

// Deleting a library lesson from the screens: its file to the Trash, then the download records that
// led to it and its watch progress. A file that cannot be moved keeps both.
struct LessonRemoval
{
    struct Outcome
    {
        // The error's description when the file could not be removed.
        std::optional<QString> error;
        // How to bring it back (nothing when it had no Trash and was removed for good).
        std::optional<DeleteUndo::Item> undo;
    };
    [[nodiscard]] static Outcome remove(const Lesson& lesson, DownloadManager* downloads, ProgressStore* progress);
};

} // namespace orvelle
