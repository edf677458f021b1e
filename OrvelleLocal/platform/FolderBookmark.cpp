/*
 * Turns a folder into a token, a fixed prefix followed by its absolute path in UTF-8, and back.
 * make() and resolve() require the folder to exist; folderOf() only parses.
 */
#include "FolderBookmark.h"

#include <QDir>
#include <QFileInfo>

namespace orvelle {

namespace {
const QByteArray prefix = QByteArrayLiteral("orvelle-folder:1:");
}

std::optional<QByteArray> FolderBookmark::make(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return std::nullopt;
    // cleanPath removes "..", doubled and trailing slashes: "/media/usb/../books/" is stored as
    // "/media/books". Symbolic links are not resolved.
    return prefix + QDir::cleanPath(info.absoluteFilePath()).toUtf8();
}

std::optional<FolderBookmark::Resolved> FolderBookmark::resolve(const QByteArray& bookmark)
{
    if (!bookmark.startsWith(prefix))
        return std::nullopt;
    const QString folder = QString::fromUtf8(bookmark.mid(prefix.size()));
    // A relative path is refused because its meaning would change with the working directory.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        return std::nullopt;
    return Resolved{folder, false};
}

std::optional<QString> FolderBookmark::folderOf(const QByteArray& bookmark)
{
    if (!bookmark.startsWith(prefix))
        return std::nullopt;
    const QString folder = QString::fromUtf8(bookmark.mid(prefix.size()));
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return std::nullopt;
    return folder;
}

bool FolderBookmark::startAccess(const QString&)
{
    return true;
}

void FolderBookmark::stopAccess(const QString&) {}

} // namespace orvelle
