/*
 * Finds the library folder from saved settings, trying the relative path first, then the bookmark,
 * then falling back to the documents folder. A saved entry that no longer leads to a readable
 * folder gives no result instead of the fallback, so the caller can tell a lost library from one
 * that was never chosen.
 */
#include "LibraryRoot.h"

#include "LibraryStore.h"
#include "platform/FolderBookmark.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace orvelle {

std::optional<LibraryRoot> LibraryRoot::resolve(QSettings& defaults, const QString& documents)
{
    const QVariant relative = defaults.value(LibraryStore::relativePathKey());
    if (relative.isValid() && relative.typeId() == QMetaType::QString) {
        const QString path = relative.toString();
        // A saved but empty path stands for the documents folder itself, returned without checking
        // that it is readable.
        if (path.isEmpty())
            return LibraryRoot{documents, false};
        const QString url = QDir::cleanPath(documents + QLatin1Char('/') + path);
        const QFileInfo info(url);
        if (info.isDir() && info.isReadable())
            return LibraryRoot{url, false};
        return std::nullopt;
    }
    const QVariant bookmark = defaults.value(LibraryStore::bookmarkKey());
    if (bookmark.isValid()) {
        const auto resolved = FolderBookmark::resolve(bookmark.toByteArray());
        if (!resolved)
            return std::nullopt;
        const bool started = FolderBookmark::startAccess(resolved->folder);
        const QFileInfo info(resolved->folder);
        // On success any access started above stays open and is passed on through the scoped flag;
        // on failure it is ended here, since the caller gets nothing to end it with.
        if (info.isDir() && info.isReadable())
            return LibraryRoot{resolved->folder, started};
        if (started)
            FolderBookmark::stopAccess(resolved->folder);
        return std::nullopt;
    }
    return LibraryRoot{documents, false};
}

} // namespace orvelle
