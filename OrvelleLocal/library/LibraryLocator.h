#pragma once

#include <QStringList>

namespace orvelle {

// Bounded breadth-first search for library folders (folders holding a non-empty Courses, Videos or
// Commentaries folder) below a folder the user chose.
struct LibraryLocator
{
    struct Result
    {
        QStringList found;
        qint64 visited = 0;
        bool capped = false;
    };
    [[nodiscard]] static Result walk(const QString& root, int depth, qint64 budget);
    [[nodiscard]] static bool isLibrary(const QString& folder);
    // Non-hidden sub-folders, in file-browser order; empty when the folder cannot be listed.
    [[nodiscard]] static QStringList directoryChildren(const QString& folder);
};

} // namespace orvelle
