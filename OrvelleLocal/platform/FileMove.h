#pragma once

#include <QString>

namespace orvelle {

// Moves (or copies) a file into place so that a crash or a full disk never leaves half a file under the
// destination's name: a rename on one file system; across file systems a copy to a hidden name
// beside the destination, flushed to the disk, given the source's permissions and modification
// time, then renamed into place, and only then the source removed.
class FileMove
{
public:
    enum class Existing
    {
        Replace, // an earlier file at the destination goes, but only once the new one is in place
        Keep,    // an existing destination is never overwritten: the move fails
    };
    enum class Durability
    {
        Flushed, // on the disk before the call returns (a lesson)
        Cached,  // left to the page cache (a lesson part, fetched again if a crash loses it)
    };
    // False when the file could not be moved; the source and any earlier destination are then
    // as they were.
    static bool move(const QString& source, const QString& destination, Existing existing, Durability durability = Durability::Flushed);
    // The same for a copy: the source stays.
    static bool copy(const QString& source, const QString& destination, Existing existing);
    // The name a copy across file systems is written under while it is incomplete.
    static bool isTemporary(const QString& fileName);
};

} // namespace orvelle
