#include "ShareSheet.h"

#include "FileMove.h"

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
        // An earlier copy of the same name is replaced once the new one is whole; never the source.
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(file).canonicalFilePath() ||
            FileMove::copy(file, target, FileMove::Existing::Replace))
            written << target;
        else
            refused << file;
    }
    if (done)
        done();
    return true;
}

} // namespace orvelle
