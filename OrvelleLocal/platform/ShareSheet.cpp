#include "ShareSheet.h"

#include "FileMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace orvelle {

namespace {

// "{base} {k}.{ext}" for k from 2: the name a copy takes when the first is in use.
QString numbered(const QString& name, int k)
{
    if (k < 2)
        return name;
    const QFileInfo info(name);
    const QString ext = info.suffix();
    return info.completeBaseName() + QLatin1Char(' ') + QString::number(k) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
}

bool occupied(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool FolderShareSheet::present(const QStringList& files, std::function<void()> done)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        const QString own = QFileInfo(file).canonicalFilePath();
        // Never over a file that is there (the user's, or another lesson of this batch with the same
        // name): the copy takes the first free numbered name instead.
        std::optional<QString> placed;
        for (int k = 1; k < 10000 && !placed; ++k) {
            const QString target = folder + QLatin1Char('/') + numbered(name, k);
            if (QFileInfo(target).canonicalFilePath() == own && !written.contains(target)) {
                placed = target; // shared into its own folder: it is there already
                break;
            }
            if (occupied(target) || written.contains(target))
                continue;
            if (FileMove::copy(file, target, FileMove::Existing::Keep))
                placed = target;
            else if (!occupied(target))
                break; // not a clash: the copy itself failed
        }
        if (placed)
            written << *placed;
        else
            refused << file;
    }
    if (done)
        done();
    return true;
}

} // namespace orvelle
