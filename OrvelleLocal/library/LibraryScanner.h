#pragma once

#include "catalogue/CatalogIndex.h"
#include "LibraryScan.h"
#include "platform/Clock.h"

namespace orvelle {

// Walks a library folder once and turns its lesson files into courses, videos and commentaries,
// titled and ordered from the catalogue where it knows a file and from names alone where not.
class LibraryScanner
{
public:
    // Never fails: an unreadable root gives an empty scan. Safe to call off the main thread.
    [[nodiscard]] static LibraryScan scan(const QString& root, const CatalogIndex& catalog, const Clock& clock = SystemClock::shared());

    enum class BucketKind
    {
        Course,
        Video,
        Commentary
    };
    struct Bucket
    {
        BucketKind kind = BucketKind::Video;
        QString folder;   // course
        QString role;     // all
        QString category; // video
        friend bool operator==(const Bucket&, const Bucket&) = default;
    };
    // Which list a file goes to, from its path components below the root (file name last).
    [[nodiscard]] static Bucket bucket(const QStringList& components);
    // The file a cloud-drive placeholder ".name.icloud" stands for, or empty when it is none.
    [[nodiscard]] static QString placeholderTarget(const QString& name);
};

} // namespace orvelle
