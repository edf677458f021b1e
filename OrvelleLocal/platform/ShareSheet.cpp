#include "ShareSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvelle {

bool FolderShareSheet::present(const QStringList& files, std::function<void()> done)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& file : files) {
        const QString target = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        // Replace an earlier copy of the same name, never the source itself.
        if (QFileInfo(target).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
            QFile::remove(target);
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(file).canonicalFilePath() || QFile::copy(file, target))
            written << target;
        else
            refused << file;
    }
    if (done)
        done();
    return true;
}

} // namespace orvelle
