#include "JSONFile.h"

#include "AppFolders.h"
#include "Logging.h"
#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

QString JSONFile::directory()
{
    const QString dir = AppFolders::appData();
    QDir().mkpath(dir);
    return dir;
}

bool JSONFile::save(const QByteArray& json, const QString& path, Durability durability)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Plain system calls, each checked: Qt's QSaveFile commits (renames into place) a file whose
    // write failed on a full disk, replacing a good file with an empty one.
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    const int fd = file.get();
    if (!file) {
        qCWarning(lcPlatform) << "could not write" << path << std::strerror(errno);
        return false;
    }
    // The mode of the file it replaces, else what a new file of the user's gets.
    struct stat existing
    {
    };
    bool ok = ::fchmod(fd, ::stat(target.constData(), &existing) == 0 ? existing.st_mode & 07777 : 0644) == 0;
    for (qsizetype put = 0; ok && put < json.size();) {
        const ssize_t n = ::write(fd, json.constData() + put, std::size_t(json.size() - put));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        put += std::max<ssize_t>(n, 0);
    }
    ok = ok && (durability != Durability::Flushed || ::fsync(fd) == 0);
    ok = file.reset() && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        const int error = errno ? errno : EIO;
        ::unlink(temporary.constData());
        qCWarning(lcPlatform) << "could not write" << path << std::strerror(error);
        return false;
    }
    if (durability == Durability::Flushed) {
        // The new name reaches the disk too.
        if (const UniqueFd folder(
                ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            folder)
            ::fsync(folder.get());
    }
    return true;
}

QByteArray JSONFile::read(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one look the same to the caller.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace orvelle
