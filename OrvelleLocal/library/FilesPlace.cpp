#include "FilesPlace.h"

#include "platform/PlatformWords.h"

#include <QDir>
#include <QFileInfo>

namespace orvelle {

QString FilesPlace::ownFolder()
{
    return PlatformWords::ownFolder();
}

QString FilesPlace::describe(const QString& folder, bool isCloud)
{
    QString trimmed = folder;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (isCloud) {
        const QString name = trimmed == QLatin1String("/") ? QString() : QFileInfo(trimmed).fileName();
        return name.isEmpty() ? PlatformWords::cloudDrive() : PlatformWords::cloudDrive() + QStringLiteral(" \u203a ") + name;
    }
    // A desktop's file manager shows a folder by its path, the home folder as "~".
    const QString home = QDir::homePath();
    if (trimmed == home)
        return QStringLiteral("~");
    if (home != QLatin1String("/") && trimmed.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + trimmed.mid(home.size());
    return trimmed;
}

} // namespace orvelle
