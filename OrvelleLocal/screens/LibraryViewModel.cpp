#include "LibraryViewModel.h"

#include "app/DeleteUndo.h"

#include "app/ShareDialog.h"
#include "downloads/DownloadManager.h"
#include "LessonListModel.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"

namespace orvelle {

LibraryViewModel::LibraryViewModel(QObject* parent) : QObject(parent) {}

LibraryViewModel::~LibraryViewModel() = default;

void LibraryViewModel::setStore(LibraryStore* store)
{
    if (libraryStore == store)
        return;
    if (libraryStore)
        disconnect(libraryStore, nullptr, this, nullptr);
    libraryStore = store;
    if (store) {
        connect(store, &LibraryStore::scanChanged, this, [this] {
            newScan();
            changed();
        });
        connect(store, &LibraryStore::movingChanged, this, &LibraryViewModel::changesAllowedChanged);
    }
    emit storeChanged();
    emit changesAllowedChanged();
    changed();
}

DeleteUndo* LibraryViewModel::undo() const
{
    return undoer;
}

void LibraryViewModel::setUndo(DeleteUndo* undo)
{
    if (undoer == undo)
        return;
    if (undoer)
        disconnect(undoer, nullptr, this, nullptr);
    undoer = undo;
    if (undo)
        connect(undo, &DeleteUndo::restored, this, [this] { restored(); });
    emit undoChanged();
}

void LibraryViewModel::setProgress(ProgressStore* progress)
{
    if (progressStore == progress)
        return;
    if (progressStore)
        disconnect(progressStore, nullptr, this, nullptr);
    progressStore = progress;
    if (progress)
        connect(progress, &ProgressStore::entriesChanged, this, [this] { changed(); });
    emit progressChanged();
    changed();
}

void LibraryViewModel::setShareDialog(ShareDialog* dialog)
{
    if (sheet == dialog)
        return;
    sheet = dialog;
    // An exporter is bound to the dialog it was built with, so it goes when the dialog changes;
    // destroying it also ends its failureChanged connection.
    exporting.reset();
    if (dialog) {
        exporting = std::make_unique<LessonExport>(*dialog, LessonExport::defaultExportsFolder());
        connect(exporting.get(), &LessonExport::failureChanged, this, &LibraryViewModel::failureChanged);
    }
    emit exporterChanged();
    emit failureChanged();
}

QString LibraryViewModel::failure() const
{
    // A notice hides the exporter's text for as long as it is set, which is why dismissFailure()
    // clears both.
    if (notice)
        return *notice;
    return exporting ? exporting->failureText() : QString();
}

void LibraryViewModel::dismissFailure()
{
    setNotice(std::nullopt);
    if (exporting)
        exporting->clearFailure();
}

bool LibraryViewModel::changesAllowed() const
{
    return !libraryStore || !libraryStore->isMoving();
}

bool LibraryViewModel::refusedWhileMoving()
{
    if (changesAllowed())
        return false;
    setNotice(LibraryStore::busyMovingText());
    return true;
}

void LibraryViewModel::setNotice(std::optional<QString> text)
{
    if (notice == text)
        return;
    notice = std::move(text);
    emit failureChanged();
}

bool LibraryViewModel::isWatched(LessonListModel* list, int row) const
{
    const CourseLesson* chosen = list ? list->at(row) : nullptr;
    return chosen && chosen->local && progressStore && progressStore->watched(*chosen->local);
}

void LibraryViewModel::markWatched(LessonListModel* list, int row, bool watched)
{
    const CourseLesson* chosen = list ? list->at(row) : nullptr;
    if (chosen && LessonListModel::hasActions(*chosen) && progressStore)
        progressStore->setWatched(*chosen->local, watched);
}

} // namespace orvelle
