#include "AppFolders.h"

#include "UniqueFd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

void AppFolders::releaseAbandonedLock()
{
    // A process that ended while it wrote the user defaults leaves their lock file empty or torn,
    // and Qt, unable to read whose it is, waits half a minute before it takes the lock over. The
    // owner holds an exclusive flock on the file from just after making it until it is done, so a
    // file that nobody holds and that does not name its owner whole was abandoned. (Qt itself
    // takes over a whole one whose process is gone at once.)
    const QByteArray lock = QFile::encodeName(userDefaults() + QStringLiteral(".lock"));
    const UniqueFd fd(::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd)
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        char text[1024];
        const ssize_t n = ::read(fd.get(), text, sizeof text);
        const QByteArrayView read(text, n > 0 ? n : 0);
        if (n < qsizetype(sizeof text) && (read.count('\n') < 3 || !read.endsWith('\n')))
            ::unlink(lock.constData());
    }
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
