#pragma once

#include "downloads/DownloadTask.h"
#include "playback/WatchProgress.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvelle {

class DownloadManager;
class LibraryStore;
class ProgressStore;

// The last delete, for the short notice that offers to undo it: the lessons' files come back from
// the Trash to where they were, with their watch progress.
class DeleteUndo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // What the notice says ("“Intro” is in the Trash."); empty when there is nothing to undo.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // How many files an undo would bring back (0 while the notice reports a failed undo).
    Q_PROPERTY(int items READ count NOTIFY changed)
public:
    struct Item
    {
        QString trashed;  // where the file is in the Trash
        QString original; // where it was
        QString title;
        QString progressKey;
        std::optional<WatchProgress> progress;
        QList<DownloadTask> records; // its lines in Downloads that went with it
    };

    DeleteUndo(ProgressStore* progress, LibraryStore* library, QObject* parent = nullptr);
    // The queue this process runs, whose records an undo brings back; none while another
    // process runs it.
    void setDownloads(DownloadManager* downloads) { manager = downloads; }

    [[nodiscard]] QString text() const;
    [[nodiscard]] const QList<Item>& items() const { return last; }
    [[nodiscard]] int count() const { return int(last.size()); }
    // A new delete replaces the one offered before (that one stays in the Trash).
    void offer(QList<Item> items);
    // Brings the files back; false (and the notice says why) when one of them could not come back.
    Q_INVOKABLE bool undo();
    // The notice went away: what was deleted stays in the Trash.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    // Files came back: the screens that hid them show them again.
    void restored();

private:
    QPointer<ProgressStore> progressStore;
    QPointer<LibraryStore> libraryStore;
    DownloadManager* manager = nullptr;
    QList<Item> last;
    QString failure;
};

} // namespace orvelle
