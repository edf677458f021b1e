#include "LibraryMigration.h"

#include "LibraryPick.h"
#include "planning/DownloadName.h"
#include "platform/ByteCount.h"
#include "platform/FileMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

QStringList components(const QString& standardisedPath)
{
    return standardisedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Every entry below `root`, hidden ones included, without following folder links; sorted so a
// run repeats exactly.
QStringList everything(const QString& root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    std::sort(paths.begin(), paths.end());
    return paths;
}

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// What a path names, links followed: two paths of one folder (a link, a bind mount) are one identity.
std::optional<Identity> identityOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// Whether `inner` is `outer` or lies inside it by any path: the folders on the way from `inner`'s
// real path to the file system's root are compared with `outer` itself. `inner` may not exist yet
// (a move target is made later): its nearest existing ancestor stands for it.
bool isWithin(const QString& inner, const QString& outer)
{
    const std::optional<Identity> target = identityOf(outer);
    if (!target)
        return false;
    QString path = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    while (!QFileInfo::exists(path) && path != QLatin1String("/"))
        path = QFileInfo(path).path();
    path = QFileInfo(path).canonicalFilePath();
    while (!path.isEmpty()) {
        if (identityOf(path) == target)
            return true;
        if (path == QLatin1String("/"))
            break;
        path = QFileInfo(path).path();
    }
    return false;
}

} // namespace

const QSet<QString>& LibraryMigration::carried()
{
    // Lookups lower-case the folder name first, so entries here must be lower case to match.
    static const QSet<QString> names{QStringLiteral("courses"), QStringLiteral("videos"), QStringLiteral("commentaries"),
                                     QStringLiteral(".orvelle")};
    return names;
}

const QSet<QString>& LibraryMigration::looseFiles()
{
    return DownloadName::playableExtensions();
}

QString LibraryMigration::Progress::label() const
{
    if (waiting)
        return QCoreApplication::translate("orvelle::LibraryMigration", "Waiting for the current download\u2026");
    if (total < 1)
        return QCoreApplication::translate("orvelle::LibraryMigration", "Moving your downloads\u2026");
    return QCoreApplication::translate("orvelle::LibraryMigration", "Moving %1 of %2\u2026").arg(done).arg(total);
}

QString LibraryMigration::Report::note() const
{
    QStringList parts;
    if (moved > 0)
        parts << QCoreApplication::translate("orvelle::LibraryMigration", "Moved %1 %2 (%3)")
                     .arg(moved)
                     .arg(moved == 1 ? QCoreApplication::translate("orvelle::LibraryMigration", "file")
                                     : QCoreApplication::translate("orvelle::LibraryMigration", "files"))
                     .arg(ByteCount::megabytesOrGigabytes(bytes));
    if (merged > 0)
        parts << QCoreApplication::translate("orvelle::LibraryMigration", "%1 were already there").arg(merged);
    if (!failed.isEmpty())
        parts << QCoreApplication::translate("orvelle::LibraryMigration", "%1 %2 could not be moved")
                     .arg(failed.size())
                     .arg(failed.size() == 1 ? QCoreApplication::translate("orvelle::LibraryMigration", "file")
                                             : QCoreApplication::translate("orvelle::LibraryMigration", "files"));
    if (!kept.isEmpty())
        parts << QCoreApplication::translate("orvelle::LibraryMigration", "%1 left in the old folder").arg(kept.size());
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral(" \u00b7 ")) + QLatin1Char('.');
}

bool LibraryMigration::canMove(const QString& from, const QString& to)
{
    const QString p = LibraryPick::standardised(from), q = LibraryPick::standardised(to);
    if (p == q || p.startsWith(withSlash(q)) || q.startsWith(withSlash(p)))
        return false;
    // Compared as folders too: moving a library onto itself by another path would take every file
    // there for "already there" and delete it.
    return !isWithin(to, from) && !isWithin(from, to);
}

QList<LibraryMigration::Move> LibraryMigration::plan(const QString& from, const QString& to)
{
    const QString source = LibraryPick::standardised(from);
    const QString destination = LibraryPick::standardised(to);
    // Dropping this many leading components leaves the path below the root. With /home/u/old, n is
    // 3, and /home/u/old/videos/a.mp4 becomes videos/a.mp4.
    const qsizetype n = components(source).size();
    QList<Move> moves;
    if (!QFileInfo(source).isDir())
        return moves;
    for (const QString& entry : everything(source)) {
        const QStringList rel = components(LibraryPick::standardised(entry)).mid(n);
        if (rel.isEmpty())
            continue;
        const QFileInfo info(entry);
        // A playable file counts as loose only directly in the root; deeper down, its top folder
        // must be one of carried().
        const bool loose = rel.size() == 1 && looseFiles().contains(info.suffix().toLower());
        if (!carried().contains(rel.first().toLower()) && !loose)
            continue;
        // The first component is exempt because .orvelle is itself carried; a dot name at any
        // lower level rules the entry out.
        if (std::any_of(rel.begin() + 1, rel.end(), [](const QString& c) { return c.startsWith(QLatin1Char('.')); }))
            continue;
        // Folders are not planned: run() makes the ones a file needs, so an empty folder is not
        // recreated in the new library.
        if (info.isSymLink() || !info.isFile())
            continue;
        moves << Move{entry, withSlash(destination) + rel.join(QLatin1Char('/')), info.size()};
    }
    return moves;
}

LibraryMigration::Report LibraryMigration::run(const QString& from, const QString& to,
                                               const std::function<void(const Progress&)>& onProgress, const FileMover& mover,
                                               std::stop_token stop)
{
    const QString oldRoot = withSlash(LibraryPick::standardised(from));
    // Half copies left under their hidden names by a move that was killed: never a lesson.
    for (QDirIterator it(to, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (FileMove::isTemporary(it.fileName()))
            QFile::remove(path);
    }
    const QList<Move> moves = plan(from, to);
    const qint64 total = moves.size();
    // Progress counts lessons, as the question before the move did; the catalogue and posters
    // move along uncounted.
    QList<bool> counted;
    counted.reserve(total);
    for (const Move& m : moves)
        counted << isLesson(m.source);
    const qint64 lessons = counted.count(true);
    qint64 lessonsDone = 0;
    Report report;
    auto relative = [&oldRoot](const QString& path) {
        const QString p = LibraryPick::standardised(path);
        return p.startsWith(oldRoot) ? p.mid(oldRoot.size()) : p;
    };
    if (total > 0 && onProgress)
        onProgress({0, lessons, 0, false});
    for (qint64 i = 0; i < total; ++i) {
        if (stop.stop_requested()) {
            report.stopped = true;
            return report;
        }
        const Move& m = moves[i];
        if (counted[i])
            ++lessonsDone;
        const QFileInfo there(m.destination);
        if (there.exists() || there.isSymLink()) {
            // The same file by another path is already in place: removing "the source" would remove it.
            const std::optional<Identity> source = identityOf(m.source);
            if (there.isFile() && !there.isSymLink() && there.size() == m.bytes &&
                ((source && source == identityOf(m.destination)) || QFile::remove(m.source)))
                ++report.merged;
            else
                report.kept << relative(m.source);
        } else if (QDir().mkpath(there.absolutePath()) && mover(m.source, m.destination)) {
            ++report.moved;
            report.bytes += m.bytes;
        } else {
            report.failed << relative(m.source);
        }
        if ((i == total - 1 || (i + 1) % 25 == 0) && onProgress)
            onProgress({lessonsDone, lessons, report.bytes, false});
    }
    pruneEmptyFolders(from);
    return report;
}

void LibraryMigration::pruneEmptyFolders(const QString& root)
{
    const QString base = LibraryPick::standardised(root);
    const qsizetype n = components(base).size();
    QList<QStringList> folders;
    for (const QString& entry : everything(base)) {
        const QFileInfo info(entry);
        if (!info.isDir() || info.isSymLink())
            continue;
        const QStringList parts = components(LibraryPick::standardised(entry));
        // parts[n] is the top folder below the root, so folders outside the carried ones stay even
        // when empty. The root itself is not in the listing and stays as well.
        if (parts.size() > n && carried().contains(parts[n].toLower()))
            folders << parts;
    }
    // Deepest first, so that a parent holding nothing but empty folders is empty by its own turn.
    std::stable_sort(folders.begin(), folders.end(), [](const QStringList& a, const QStringList& b) { return a.size() > b.size(); });
    for (const QStringList& parts : folders) {
        const QString path = QLatin1Char('/') + parts.join(QLatin1Char('/'));
        QDir dir(path);
        // Hidden and system entries count as content, so a folder with just a dot file in it
        // survives.
        if (dir.exists() && dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            QDir().rmdir(path);
    }
}

qint64 LibraryMigration::lessonsToCarry(const QString& from, const QString& to)
{
    if (!canMove(from, to) || !QFileInfo(from).isDir())
        return 0;
    const QList<Move> moves = plan(from, to);
    return std::count_if(moves.begin(), moves.end(), [](const Move& m) { return isLesson(m.source); });
}

bool LibraryMigration::isLesson(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return !name.startsWith(QLatin1Char('.')) && DownloadName::isPlayable(name);
}

bool LibraryMigration::moveFile(const QString& source, const QString& destination)
{
    return FileMove::move(source, destination, FileMove::Existing::Keep);
}

} // namespace orvelle
