#pragma once

#include "DownloadTask.h"

#include <QString>

#include <optional>

namespace orvelle {

// What can be done to a lesson of the queue, from the Downloads screen and the command line.
enum class QueueAction
{
    Pause,
    Resume,
    Retry,
    Cancel, // the record goes (and what was fetched); a placed file stays
    Remove, // the record goes, and a placed file to the Trash
    Play    // a placed lesson: the screens' own
};

// One table of which actions each state allows and which two buttons a row in that state shows.
struct QueueActions
{
    [[nodiscard]] static bool allows(DownloadState state, QueueAction action);
    struct Buttons
    {
        std::optional<QueueAction> first;
        std::optional<QueueAction> second;
    };
    [[nodiscard]] static Buttons buttons(DownloadState state);
    // "pause", "resume", "retry", "cancel", "remove", "play": the command line's words and the
    // screen's button names.
    [[nodiscard]] static QString name(QueueAction action);
    [[nodiscard]] static std::optional<QueueAction> named(const QString& name);
    // It takes something away (the row, the file): a button drawn as such.
    [[nodiscard]] static bool destructive(QueueAction action) { return action == QueueAction::Cancel || action == QueueAction::Remove; }
};

} // namespace orvelle
