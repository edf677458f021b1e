#include "DeleteUndo.h"

#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/FileTrash.h"
#include "playback/ProgressStore.h"

namespace orvelle {

DeleteUndo::DeleteUndo(ProgressStore* progress, LibraryStore* library, QObject* parent)
    : QObject(parent), progressStore(progress), libraryStore(library)
{
}

QString DeleteUndo::text() const
{
    if (!failure.isEmpty())
        return failure;
    if (last.isEmpty())
        return {};
    if (last.size() == 1)
        return tr("\u201c%1\u201d is in the Trash.").arg(last.first().title);
    return tr("%1 lessons are in the Trash.").arg(last.size());
}

void DeleteUndo::offer(QList<Item> items)
{
    last = std::move(items);
    failure.clear();
    emit changed();
}

bool DeleteUndo::undo()
{
    if (last.isEmpty())
        return false;
    QStringList stuck;
    for (const Item& item : std::as_const(last)) {
        if (const auto why = FileTrash::restore(item.trashed, item.original)) {
            stuck << tr("\u201c%1\u201d (%2)").arg(item.title, *why);
            continue;
        }
        if (item.progress && progressStore)
            progressStore->restore(item.progressKey, *item.progress);
        if (manager)
            manager->restoreRecords(item.records);
    }
    const bool whole = stuck.isEmpty();
    const bool some = stuck.size() < last.size();
    last.clear();
    failure = whole ? QString() : tr("Could not bring back %1. The file manager's Trash may still have it.").arg(stuck.join(tr(", ")));
    emit changed();
    if (some) {
        if (libraryStore)
            libraryStore->rescan();
        emit restored();
    }
    return whole;
}

void DeleteUndo::dismiss()
{
    if (last.isEmpty() && failure.isEmpty())
        return;
    last.clear();
    failure.clear();
    emit changed();
}

} // namespace orvelle
