#pragma once

#include <QByteArray>
#include <QString>

namespace orvelle {

// The app's private data folder and the one way its stores write their JSON files.
struct JSONFile
{
    // The data folder, created on every call (a failure to create it is left to the write).
    [[nodiscard]] static QString directory();
    // Flushed: on the disk before the rename (the stores' records). Replaced: atomic for a crashed
    // process but not for a power cut, for files rewritten many times a second (journal, tables).
    enum class Durability
    {
        Flushed,
        Replaced
    };
    // Replaces `path` with `json` atomically: a crash leaves the old file or the new one, never a
    // mix. Creates the containing folder. Returns false when the write failed; callers that retry
    // on the next change may ignore it.
    static bool save(const QByteArray& json, const QString& path, Durability durability = Durability::Flushed);
    // The whole file, or an empty array when it cannot be read.
    [[nodiscard]] static QByteArray read(const QString& path);
};

} // namespace orvelle
