/*
 * Computes folder paths from the environment and Qt's standard locations; only ensureDocuments
 * touches the disk. The data and cache paths contain the application name, so nameApplication has
 * to run before they are asked for.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace orvelle {

QString AppFolders::documents()
{
    // QStandardPaths reads XDG_VIDEOS_DIR only from user-dirs.dirs; the variable itself wins here.
    QString videos = qEnvironmentVariable("XDG_VIDEOS_DIR");
    // A relative value is ignored, since its meaning would change with the current directory.
    if (videos.isEmpty() || !QDir::isAbsolutePath(videos))
        videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QDir::homePath() + QStringLiteral("/Videos");
    return QDir::cleanPath(videos + QStringLiteral("/Orvelle Local"));
}

QString AppFolders::appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppFolders::userDefaults()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvelle-local/defaults.ini");
}

QString AppFolders::caches()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void AppFolders::nameApplication()
{
    // An empty organisation adds no path segment, so the data and cache folders end in
    // "orvelle-local" alone.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-local"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

QString AppFolders::ensureDocuments()
{
    const QString root = documents();
    QDir dir;
    // mkpath also creates missing parents, the root included, and accepts folders that exist.
    for (const char* bucket : {"Courses", "Videos", "Commentaries"})
        dir.mkpath(root + QLatin1Char('/') + QLatin1String(bucket));
    return root;
}

} // namespace orvelle
