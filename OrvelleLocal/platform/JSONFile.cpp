/*
 * Writes a file by filling a temporary one beside the target and renaming it over the target, and
 * reads files whole. Both ways of writing log a failure and return false.
 */
#include "JSONFile.h"

#include "AppFolders.h"
#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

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
    if (durability == Durability::Replaced) {
        QTemporaryFile next(path + QStringLiteral(".XXXXXX"));
        // After the rename the temporary name no longer exists, so removal is left to the failure
        // branches.
        next.setAutoRemove(false);
        if (!next.open() || next.write(json) != json.size() || !next.flush()) {
            qCWarning(lcPlatform) << "could not write" << path << next.errorString();
            next.remove();
            return false;
        }
        next.close();
        // std::rename replaces an existing target, which QFile::rename refuses to do.
        if (std::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
            qCWarning(lcPlatform) << "could not replace" << path;
            next.remove();
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        qCWarning(lcPlatform) << "could not write" << path << file.errorString();
        return false;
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
