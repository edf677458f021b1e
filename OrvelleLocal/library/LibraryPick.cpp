#include "LibraryPick.h"

#include "LibraryLocator.h"
#include "LibraryStore.h"
#include "platform/FolderBookmark.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace orvelle {

QString LibraryPick::standardised(const QString& path)
{
    // Makes the path absolute against the current directory and removes "." and ".." parts and
    // doubled slashes. Symbolic links are not resolved, so two routes to one folder compare as
    // different.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool LibraryPick::isInside(const QString& target, const QString& documents)
{
    const QString p = standardised(documents);
    const QString q = standardised(target);
    // The slash keeps /docs2 from counting as inside /docs.
    return q == p || q.startsWith(p + QLatin1Char('/'));
}

QString LibraryPick::relativePath(const QString& target, const QString& documents)
{
    const QString p = standardised(documents);
    const QString q = standardised(target);
    return q.startsWith(p + QLatin1Char('/')) ? q.mid(p.size() + 1) : QString();
}

LibraryPick LibraryPick::prepare(const QString& url, const QString& documents)
{
    QElapsedTimer timer;
    timer.start();
    LibraryPick pick;
    pick.folder = standardised(url);
    pick.ownFolder = pick.folder == standardised(documents);
    pick.target = pick.ownFolder ? standardised(documents) : pick.folder;

    bool folderAccess = false;
    if (!pick.ownFolder) {
        folderAccess = FolderBookmark::startAccess(pick.folder);
        const LibraryLocator::Result search = LibraryLocator::walk(pick.folder, searchDepth, searchBudget);
        pick.visited = search.visited;
        pick.capped = search.capped;
        // One hit is unambiguous and replaces the chosen folder; with none or several the choice
        // stands as made.
        if (search.found.size() == 1)
            pick.target = standardised(search.found.first());
    }
    pick.insideDocuments = isInside(pick.target, documents);
    // Targets within the documents folder need no bookmark, as their place relative to it is
    // enough to find them.
    if (!pick.ownFolder && !pick.insideDocuments) {
        pick.bookmark = FolderBookmark::make(pick.target);
        if (!pick.bookmark)
            pick.problem = LibraryStore::cannotRememberText();
    }
    // No cloud drive on this platform.
    pick.isCloud = false;
    if (folderAccess) {
        if (pick.target == pick.folder) {
            pick.scopeStarted = true;
        } else {
            // Access to the target is started before access to the chosen folder is given up.
            // scopeStarted then speaks for the target alone, whichever branch was taken.
            pick.scopeStarted = FolderBookmark::startAccess(pick.target);
            FolderBookmark::stopAccess(pick.folder);
        }
    }
    pick.milliseconds = timer.elapsed();
    return pick;
}

QString LibraryPick::summary() const
{
    QStringList parts{QFileInfo(folder).fileName()};
    if (target != folder)
        parts << QStringLiteral("\u2192 ") + QFileInfo(target).fileName();
    parts << (visited == 1 ? QCoreApplication::translate("orvelle::LibraryPick", "1 folder read")
                           : QCoreApplication::translate("orvelle::LibraryPick", "%1 folders read").arg(visited));
    parts << QCoreApplication::translate("orvelle::LibraryPick", "%1 ms").arg(milliseconds);
    if (capped)
        parts << QCoreApplication::translate("orvelle::LibraryPick", "stopped early, the folder was too big to look through");
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace orvelle
