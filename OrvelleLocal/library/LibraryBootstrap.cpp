/*
 * Makes the fixed top-level folders under a library root and hands back their paths.
 */
#include "LibraryBootstrap.h"

#include <QDir>

namespace orvelle {

const QStringList& LibraryBootstrap::bucketNames()
{
    static const QStringList names{QStringLiteral("Courses"), QStringLiteral("Videos"), QStringLiteral("Commentaries")};
    return names;
}

QStringList LibraryBootstrap::createBuckets(const QString& root)
{
    QStringList paths;
    for (const QString& name : bucketNames()) {
        const QString path = root + QLatin1Char('/') + name;
        // Creates missing parents too and accepts an existing folder, so the call can be repeated.
        QDir().mkpath(path);
        paths << path;
    }
    return paths;
}

} // namespace orvelle
