#include "FileTrash.h"

#include "Logging.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

std::optional<dev_t> deviceOf(QString path)
{
    // The nearest folder that exists: the home Trash may not have been made yet.
    for (struct stat st{};; path = QFileInfo(path).path()) {
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            return st.st_dev;
        if (path == QLatin1String("/") || path.isEmpty() || path == QLatin1String("."))
            return std::nullopt;
    }
}

// A Trash folder with its two halves, made if need be; false when it cannot be had.
bool ready(const QString& trash, bool privateToUser)
{
    for (const QString& half : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (!QDir().mkpath(half))
            return false;
    }
    if (privateToUser) {
        // A volume's own Trash is the user's alone, and never a link to elsewhere.
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(trash).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return false;
        ::chmod(QFile::encodeName(trash).constData(), 0700);
    }
    return true;
}

// The folder where a file of this volume is trashed, and the root its record's path is relative
// to (empty for the home Trash, whose records hold absolute paths).
std::optional<std::pair<QString, QString>> trashFor(const QString& file)
{
    const QString homeTrash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const auto fileDevice = deviceOf(QFileInfo(file).path());
    if (!fileDevice)
        return std::nullopt;
    if (deviceOf(homeTrash) == fileDevice && ready(homeTrash, false))
        return std::pair(homeTrash, QString());
    // The volume's top folder: the last folder up the path on the file's device.
    QString top = QFileInfo(file).absolutePath();
    while (top != QLatin1String("/") && deviceOf(QFileInfo(top).path()) == fileDevice)
        top = QFileInfo(top).path();
    const QString trash = (top == QLatin1String("/") ? QString() : top) + QStringLiteral("/.Trash-%1").arg(::getuid());
    if (ready(trash, true))
        return std::pair(trash, top);
    return std::nullopt;
}

} // namespace

FileTrash::Outcome FileTrash::discard(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {std::nullopt, QStringLiteral("No such file")};
    const QString absolute = info.absoluteFilePath();
    const auto trash = trashFor(absolute);
    if (!trash) {
        qCInfo(lcPlatform) << "no Trash for" << absolute << "on its volume: removed instead";
        QFile file(absolute);
        if (file.remove())
            return {std::nullopt, std::nullopt};
        return {std::nullopt, file.errorString()};
    }
    const auto& [folder, root] = *trash;
    const QString shown = root.isEmpty() ? absolute : absolute.mid(root.size() + 1);
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(shown, "/") +
                              "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() +
                              '\n';
    // The record is made first, and only if its name is free: it reserves the name in the Trash.
    const QString base = info.fileName();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(n);
        const QString infoPath = folder + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        const QString target = folder + QStringLiteral("/files/") + name;
        if (QFileInfo::exists(target))
            continue;
        UniqueFd fd(::open(QFile::encodeName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return {std::nullopt, QString::fromLocal8Bit(std::strerror(errno))};
        }
        const bool written = ::write(fd.get(), record.constData(), size_t(record.size())) == record.size();
        fd.reset();
        if (written && ::rename(QFile::encodeName(absolute).constData(), QFile::encodeName(target).constData()) == 0)
            return {target, std::nullopt};
        const int error = errno;
        QFile::remove(infoPath);
        return {std::nullopt, QString::fromLocal8Bit(std::strerror(written ? error : EIO))};
    }
    return {std::nullopt, QStringLiteral("the Trash holds too many files of that name")};
}

std::optional<QString> FileTrash::restore(const QString& trashed, const QString& original)
{
    const QFileInfo there(trashed);
    // Only a file of a Trash's files folder, whose record sits beside it in info/.
    const QDir files = there.dir();
    if (files.dirName() != QLatin1String("files"))
        return QCoreApplication::translate("orvelle::FileTrash", "That file is not in a Trash");
    if (!there.exists())
        return QCoreApplication::translate("orvelle::FileTrash", "It is no longer in the Trash");
    if (QFileInfo::exists(original) || QFileInfo(original).isSymLink())
        return QCoreApplication::translate("orvelle::FileTrash", "Another file has taken its place");
    if (!QDir().mkpath(QFileInfo(original).absolutePath()))
        return QCoreApplication::translate("orvelle::FileTrash", "Its folder could not be made again");
    // Never over a file that appeared meanwhile: no replacing, or a hard link where the file
    // system cannot rename that way.
    const QByteArray from = QFile::encodeName(trashed), to = QFile::encodeName(original);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return QString::fromLocal8Bit(std::strerror(errno));
        if (::link(from.constData(), to.constData()) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(from.constData());
    }
    QFile::remove(QFileInfo(files.absolutePath()).path() + QStringLiteral("/info/") + there.fileName() + QStringLiteral(".trashinfo"));
    return std::nullopt;
}

} // namespace orvelle
