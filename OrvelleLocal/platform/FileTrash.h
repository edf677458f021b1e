#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// A file the user deletes goes to the desktop's Trash (the freedesktop.org Trash: the home Trash
// for the home volume, the volume's own `.Trash-UID` elsewhere), with the record the file manager
// restores it by.
struct FileTrash
{
    struct Outcome
    {
        // Where it went; nothing when its volume has no Trash to be had and it was removed.
        std::optional<QString> trashed;
        // Why it is still where it was.
        std::optional<QString> error;
    };
    // A volume with no Trash (nor a way to make one) has the file removed, as the user asked.
    [[nodiscard]] static Outcome discard(const QString& path);
    // Puts a file discarded to `trashed` back at `original` and drops its record; why not when it
    // cannot (it left the Trash, or another file has taken its place meanwhile).
    [[nodiscard]] static std::optional<QString> restore(const QString& trashed, const QString& original);
};

} // namespace orvelle
