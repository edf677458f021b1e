/*
 * Builds a folder's display name from the place it lives on and its last path component.
 */
#include "FilesPlace.h"

#include "platform/PlatformWords.h"

#include <QFileInfo>

namespace orvelle {

QString FilesPlace::ownFolder()
{
    return PlatformWords::ownFolder();
}

QString FilesPlace::describe(const QString& folder, bool isCloud)
{
    QString trimmed = folder;
    // QFileInfo gives an empty name for a path ending in a slash; a lone "/" is kept and shows the
    // place alone.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString name = trimmed == QLatin1String("/") ? QString() : QFileInfo(trimmed).fileName();
    const QString place = isCloud ? PlatformWords::cloudDrive() : PlatformWords::device();
    return name.isEmpty() ? place : place + QStringLiteral(" \u203a ") + name;
}

} // namespace orvelle
