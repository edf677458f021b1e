#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

Q_MOC_INCLUDE("downloads/DownloadManager.h")
Q_MOC_INCLUDE("app/DeleteUndo.h")
Q_MOC_INCLUDE("library/LibraryStore.h")
Q_MOC_INCLUDE("media/LessonExport.h")
Q_MOC_INCLUDE("playback/PlayerCoordinator.h")
Q_MOC_INCLUDE("playback/ProgressStore.h")
Q_MOC_INCLUDE("screens/LessonListModel.h")
Q_MOC_INCLUDE("app/ShareDialog.h")

namespace orvelle {

class DeleteUndo;
class DownloadManager;
class LessonExport;
class LessonListModel;
class LibraryStore;
class PlayerCoordinator;
class ProgressStore;
class ShareDialog;

// What the library screens share: the stores they act on, their own exporter, and the one alert
// where a failed delete or export reaches the user.
class LibraryViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("the base of the library screens' models")
    Q_PROPERTY(orvelle::LibraryStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(orvelle::ProgressStore* progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(orvelle::PlayerCoordinator* player MEMBER playerCoordinator NOTIFY playerChanged)
    // Absent while another process runs the download queue.
    Q_PROPERTY(orvelle::DownloadManager* downloads MEMBER manager NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::ShareDialog* shareDialog READ shareDialog WRITE setShareDialog NOTIFY exporterChanged)
    // Where a delete is offered for undoing.
    Q_PROPERTY(orvelle::DeleteUndo* undo READ undo WRITE setUndo NOTIFY undoChanged)
    Q_PROPERTY(orvelle::LessonExport* exporter READ exporter NOTIFY exporterChanged)
    // "Could not finish": the notice of the last delete, else the exporter's failure.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    // Export and Delete are off while the library moves: the rows still name the old folder's files,
    // which the move is taking away.
    Q_PROPERTY(bool changesAllowed READ changesAllowed NOTIFY changesAllowedChanged)
public:
    explicit LibraryViewModel(QObject* parent = nullptr);
    ~LibraryViewModel() override;

    [[nodiscard]] LibraryStore* store() const { return libraryStore; }
    void setStore(LibraryStore* store);
    [[nodiscard]] ProgressStore* progress() const { return progressStore; }
    void setProgress(ProgressStore* progress);
    [[nodiscard]] DeleteUndo* undo() const;
    void setUndo(DeleteUndo* undo);
    [[nodiscard]] ShareDialog* shareDialog() const { return sheet; }
    void setShareDialog(ShareDialog* dialog);
    [[nodiscard]] LessonExport* exporter() const { return exporting.get(); }
    [[nodiscard]] QString failure() const;
    Q_INVOKABLE void dismissFailure();
    [[nodiscard]] bool changesAllowed() const;
    // "Mark as watched" / "Mark as unwatched" on a lesson row's menu: whether the row's file counts
    // as watched, and marking it.
    Q_INVOKABLE bool isWatched(orvelle::LessonListModel* list, int row) const;
    Q_INVOKABLE void markWatched(orvelle::LessonListModel* list, int row, bool watched);

    // Made by QML: the rows are built once, when every property is set.
    void classBegin() override { building = true; }
    void componentComplete() override
    {
        building = false;
        changed();
    }

signals:
    void storeChanged();
    void progressChanged();
    void playerChanged();
    void downloadsChanged();
    void undoChanged();
    void exporterChanged();
    void failureChanged();
    void changesAllowedChanged();

protected:
    // A delete or export confirmed in a dialog that was open when a move began: refused, and said so.
    [[nodiscard]] bool refusedWhileMoving();
    // The stores changed or one of them announced a change: the screen builds its rows again.
    virtual void refresh() {}
    void changed()
    {
        if (!building)
            refresh();
    }
    // The store published a new scan (before refresh): what bridged the old one ends.
    virtual void newScan() {}
    // A delete was undone: lessons hidden as deleted are shown again.
    virtual void restored() {}
    void setNotice(std::optional<QString> text);

    QPointer<LibraryStore> libraryStore;
    QPointer<ProgressStore> progressStore;
    QPointer<PlayerCoordinator> playerCoordinator;
    QPointer<DownloadManager> manager;
    QPointer<ShareDialog> sheet;
    QPointer<DeleteUndo> undoer;
    std::unique_ptr<LessonExport> exporting;
    std::optional<QString> notice;
    bool building = false;
};

} // namespace orvelle
