#include "JSONFile.h"

#include "AppFolders.h"
#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvelle {

QString JSONFile::directory()
{
    const QString dir = AppFolders::appData();
    QDir().mkpath(dir);
    return dir;
}

bool JSONFile::save(const QByteArray& json, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace orvelle
